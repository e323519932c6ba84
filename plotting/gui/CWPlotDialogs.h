#pragma once

#include <any>
#include <functional>

class QDialog;
class QWidget;

// The modal dialogs a plot view opens for its owner, by kind. Each kind makes
// its dialog from the owner's record; when the user accepts, the view sends
// the result back to the owner. The axis-limits dialogs are known from the
// start; window kinds with dialogs of their own register them once, on the
// GUI thread, before their windows are shown.
class CWPlotDialogs
{
public:
    // Makes the dialog (not shown yet) over parent from the record; result
    // gives what the owner is sent after Accept.
    struct Kind {
        std::function<QDialog*(QWidget* parent, const std::any& record)> make;
        std::function<std::any(const QDialog* dialog)> result;
    };

    // The kind of a Dialog made from a Record, whose Result() the owner is sent.
    template <class Dialog, class Record>
    static Kind KindOf()
    {
        return {
            [](QWidget* parent, const std::any& record) -> QDialog* {
                return new Dialog(parent, std::any_cast<const Record&>(record));
            },
            [](const QDialog* dialog) -> std::any { return static_cast<const Dialog*>(dialog)->Result(); },
        };
    }

    static void Register(int dialogKind, Kind kind);
    // The kind, or null when none is registered.
    static const Kind* Find(int dialogKind);
};
