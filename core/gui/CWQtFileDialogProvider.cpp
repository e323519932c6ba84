/*
 * Turns a CWFileDialogRequest into a QFileDialog and reports the choice through a callback.
 * NameFilters builds the filter lines; MakeDialog sets the mode, filters, default name and
 * renaming on a filter change; Ask connects finished to the Done callback and opens the dialog
 * without blocking. Filter indexes passed in and out are positions in the NameFilters list.
 */
#include "core/gui/CWQtFileDialogProvider.h"

#include <QFileDialog>
#include <QFileInfo>

#include <algorithm>

namespace {

QString ToQString(const std::wstring& text)
{
    return QString::fromStdWString(text);
}

} // namespace

QStringList CWQtFileDialogProvider::NameFilters(const CWFileDialogRequest& request)
{
    QStringList filters;
    for (const CWFileDialogRequest::Filter& filter : request.filters) {
        // QFileDialog reads the patterns from the parentheses; a description
        // that already ends with them is used as it is.
        QString line = ToQString(filter.description);
        const QString pattern = ToQString(filter.pattern);
        // "Text files" with "*.txt" becomes "Text files (*.txt)"; "Text files (*.txt)" stays as it
        // is.
        if (!line.endsWith(QLatin1Char(')')))
            line += QStringLiteral(" (") + pattern + QLatin1Char(')');
        filters << line;
    }
    return filters;
}

QFileDialog* CWQtFileDialogProvider::MakeDialog(QWidget* parent, const CWFileDialogRequest& request)
{
    auto* dialog = new QFileDialog(parent, ToQString(request.caption), ToQString(request.directory));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    // The dialog deletes itself once closed; the lambdas use it as their context object, so they
    // go with it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // With a parent only that window is blocked; without one the whole application is.
    dialog->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    const bool save = request.mode == CWFileDialogRequest::Mode::Save;
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QStringList filters = NameFilters(request);
    if (!filters.isEmpty()) {
        dialog->setNameFilters(filters);
        // An out-of-range selectedFilter is ignored and the dialog keeps its first filter.
        if (request.selectedFilter >= 0 && request.selectedFilter < filters.size())
            dialog->selectNameFilter(filters.at(request.selectedFilter));
    }
    if (!request.defaultName.empty())
        dialog->selectFile(ToQString(request.defaultName));
    if (request.onFilterChanged) {
        QObject::connect(dialog, &QFileDialog::filterSelected, dialog,
            [dialog, filters, rename = request.onFilterChanged](const QString& filter) {
                // The name field holds what the user typed; the dialog offers no
                // getter for it other than the selected files.
                const QStringList shown = dialog->selectedFiles();
                const std::wstring name = shown.isEmpty() ? std::wstring() : QFileInfo(shown.first()).fileName().toStdWString();
                // A filter missing from the list gives index -1, which rename receives as is; its
                // result replaces the name in the field.
                dialog->selectFile(ToQString(rename(static_cast<int>(filters.indexOf(filter)), name)));
            });
    }
    return dialog;
}

void CWQtFileDialogProvider::Ask(QWidget* parent, const CWFileDialogRequest& request, Done done)
{
    QFileDialog* dialog = MakeDialog(parent, request);
    // The same list as MakeDialog's, so the selected filter maps back to the index the request
    // used.
    const QStringList filters = NameFilters(request);
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, filters, done = std::move(done)](int code) {
        CWFileDialogResult result;
        // Accepted with nothing selected counts as not accepted.
        result.accepted = code == QDialog::Accepted && !dialog->selectedFiles().isEmpty();
        if (result.accepted) {
            result.fileName = dialog->selectedFiles().first().toStdWString();
            // A selected filter not in the list (-1) is reported as 0.
            result.filter = std::max(0, static_cast<int>(filters.indexOf(dialog->selectedNameFilter())));
        }
        done(result);
    });
    // open() returns at once; done runs later, when finished is emitted.
    dialog->open();
}
