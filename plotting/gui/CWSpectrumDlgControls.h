#pragma once

#include <functional>
#include <optional>
#include <string>

class QDialog;
class CWUnitsButton;

// What the spectrum, ACPR and power-in-band dialogs share, on controls found
// by their ids in a dialog built from its template: the units buttons that
// take the places of hidden statics, frequencies shown and read through their
// buttons, counts, check boxes, and the reactions to the user's edits.
// Numbers are read as C's "%lf" and "%d" read them (the leading number, the
// rest ignored), whatever the locale.
class CWSpectrumDlgControls
{
public:
    CWSpectrumDlgControls() = delete;

    // The button picks the unit that suits the value; the edit shows
    // value / factor with three decimals.
    static void ShowFrequency(QDialog* dialog, int editId, CWUnitsButton* button, double value);
    static void ShowCount(QDialog* dialog, int editId, int value);
    static void SetChecked(QDialog* dialog, int id, bool checked);
    static bool IsChecked(const QDialog* dialog, int id);

    // The edit's leading number times the button's factor; false, leaving
    // value as it was, when the text does not start with a number.
    static bool ReadFrequency(const QDialog* dialog, int editId, const CWUnitsButton* button, double& value);
    // The edit's leading whole number; false, leaving value as it was, when
    // the text does not start with a number. A number beyond the range of an
    // int is refused with a CKError naming it (CKDlgInteger::Read) and the
    // field, by its label and the dialog's title.
    static bool ReadCount(const QDialog* dialog, int editId, int& value);
    // Averaging switched by a check box, with its count: none when the box
    // is unchecked or the count does not read as a whole number; otherwise
    // the count, 1 for one of 0 or less. A count beyond an int is refused
    // as ReadCount refuses it.
    static std::optional<int> ReadAverages(const QDialog* dialog, int checkId, int countId);

    // What an accept's reading of the fields refuses: the message of the
    // CKError that read throws, or empty.
    static std::string Refusal(const std::function<void()>& read);
    // Shows a refusal in a message box, so the dialog stays open with the
    // user's text: true; false, showing nothing, for an empty one.
    static bool Refuse(const std::string& refusal);

    // Runs action when the user edits the field or clicks its units button
    // (a unit picked from its menu counts as a click); filling the dialog
    // from code does not.
    static void OnUserEdit(QDialog* dialog, int editId, CWUnitsButton* button, const std::function<void()>& action);
    // Runs action when the user clicks the check box.
    static void OnUserClick(QDialog* dialog, int checkId, const std::function<void()>& action);
};
