#include "app/gui/CWRovanSettingsFileChooser.h"

#include <QFileDialog>

const char* const CWRovanSettingsFileChooser::kFilter = "Settings Files (*.config);;All Files (*.*)";

CWRovanSettingsFileChooser::CWRovanSettingsFileChooser() = default;

void CWRovanSettingsFileChooser::AskSaveFileName(const std::string& defaultName, Answer answer)
{
    toGui.Post([defaultName, answer = std::move(answer)] { Open(true, defaultName, answer); });
}

void CWRovanSettingsFileChooser::AskRecallFileName(const std::string& defaultName, Answer answer)
{
    toGui.Post([defaultName, answer = std::move(answer)] { Open(false, defaultName, answer); });
}

QFileDialog* CWRovanSettingsFileChooser::Open(bool save, const std::string& defaultName, Answer answer)
{
    auto* dialog = new QFileDialog(nullptr, save ? "Save Settings" : "Recall Settings", QString(), kFilter);
    dialog->setObjectName(save ? "SaveSettingsDialog" : "RecallSettingsDialog");
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog->selectFile(QString::fromStdString(defaultName));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, answer](int result) {
        const QStringList files = dialog->selectedFiles();
        if (result == QDialog::Accepted && !files.isEmpty())
            answer(files.front().toStdString());
        else
            answer(std::nullopt);
    });
    dialog->show();
    return dialog;
}
