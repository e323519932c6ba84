#pragma once

#include "app/CWRovanUIMgrWindow.h"
#include "core/gui/CWQtGuiDispatcher.h"

class QFileDialog;

// The Save Settings and Recall Settings file dialogs: non-native file
// dialogs without an owner window, opened without blocking anything, so the
// main window stays usable while one is open. Called from the user-interface
// manager thread; the dialog opens on the GUI thread and answers there.
class CWRovanSettingsFileChooser : public IRovanSettingsFileView
{
public:
    // Create on the GUI thread.
    CWRovanSettingsFileChooser();

    void AskSaveFileName(const std::string& defaultName, Answer answer) override;
    void AskRecallFileName(const std::string& defaultName, Answer answer) override;

    static const char* const kFilter;

private:
    // The dialog of the given mode, answering once when it closes.
    static QFileDialog* Open(bool save, const std::string& defaultName, Answer answer);

    CWQtGuiDispatcher toGui;
};
