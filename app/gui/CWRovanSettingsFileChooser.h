#pragma once

#include "app/CWRovanUIMgrWindow.h"
#include "core/gui/CWQtGuiDispatcher.h"

// The Save Settings and Recall Settings file dialogs, through the program's
// file-dialog provider: without an owner window, so the main window stays
// usable while one is open. Called from the user-interface manager thread;
// the dialog opens on the GUI thread and answers there.
class CWRovanSettingsFileChooser : public IRovanSettingsFileView
{
public:
    // Create on the GUI thread.
    CWRovanSettingsFileChooser();

    void AskSaveFileName(const std::string& defaultName, Answer answer) override;
    void AskRecallFileName(const std::string& defaultName, Answer answer) override;

private:
    // Asks on the GUI thread; answer is called once when the dialog closes.
    static void Ask(bool save, const std::string& defaultName, Answer answer);

    CWQtGuiDispatcher toGui;
};
