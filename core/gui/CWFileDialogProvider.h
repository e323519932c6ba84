#pragma once

#include <functional>
#include <memory>

#include "core/CWFileDialogRequest.h"

class QWidget;

// Asks the user for a file name. Windows never call QFileDialog themselves:
// they go through the installed provider, which the program sets to the
// non-native Qt dialog and tests replace with scripted answers.
//
// Ask runs on the GUI thread and returns at once; done is called on the GUI
// thread once the user has answered (a window-modal dialog over parent).
class CWFileDialogProvider
{
public:
    using Done = std::function<void(const CWFileDialogResult&)>;

    virtual ~CWFileDialogProvider() = default;
    virtual void Ask(QWidget* parent, const CWFileDialogRequest& request, Done done) = 0;

    // The provider windows use: the Qt dialog unless another one is installed.
    static CWFileDialogProvider& Get();
    // Installs a provider (nullptr restores the Qt dialog). GUI thread only.
    static void Install(std::shared_ptr<CWFileDialogProvider> provider);
};
