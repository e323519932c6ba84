#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;

// What a file dialog asks: a save or an open dialog, its filters as pairs of
// a description and a pattern ("PNG Files (*.png)", "*.png"), the filter
// shown first (0-based), the name proposed and the folder it opens in.
struct CWFileDialogRequest {
    enum class Mode { Save, Open };
    struct Filter {
        std::wstring description;
        std::wstring pattern;
    };

    Mode mode = Mode::Save;
    std::wstring caption;
    std::vector<Filter> filters;  // none: every file
    int selectedFilter = 0;
    std::wstring defaultName;
    std::wstring directory;       // empty: the current folder
    // Called on the GUI thread when the user picks another filter, with the
    // new filter and the name shown; the name it returns replaces the shown
    // one (a dialog that swaps the extension with the file type).
    std::function<std::wstring(int filter, const std::wstring& shownName)> onFilterChanged;
};

// The user's answer: accepted or cancelled, the full name chosen and the
// filter in use when the dialog closed.
struct CWFileDialogResult {
    bool accepted = false;
    std::wstring fileName;
    int filter = 0;
};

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
