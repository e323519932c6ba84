#pragma once

#include <functional>
#include <string>
#include <vector>

// What a file dialog asks: a save or an open dialog, its filters as pairs of
// a description and a pattern ("PNG Files (*.png)", "*.png"), the filter
// shown first (0-based), the name proposed and the folder it opens in.
// A worker may build it and hand it to the GUI thread, which shows the dialog.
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
