#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/CKDlgPageState.h"

// One page of a property sheet as its view builds it: the template, the tab
// text, what its initialisation puts into the controls, and which user
// actions mark the page modified or tick a step's box. The functions run on
// the GUI thread and must use nothing but their arguments and constant
// tables.
struct CKSheetPageLayout {
    int dialogId = 0;
    std::wstring tabText;                          // empty: the template's caption
    std::vector<std::pair<int, int>> unitsButtons; // placeholder id, initial UNITS_ code
    std::vector<std::pair<int, std::vector<std::wstring>>> lists;  // list id, entries in order
    CKDlgPageState initial;                        // texts and list selections after the lists are filled

    // Controls whose change by the user (typing, a click, a unit chosen)
    // marks the page modified; a box id other than 0 is ticked as well.
    std::map<int, int> modifiers;
    // Lists whose selection change ticks a box without marking the page.
    std::map<int, int> listTicks;
    // A selection change of a list (id, entry): marks the page modified and
    // shows what the function answers.
    std::function<CKDlgPageState(int id, int index)> onSelection;

    // A Browse button: the chosen name goes into fileNameId, marks the page
    // modified and shows what onFileChosen answers (which shows its errors).
    int browseId = 0;
    int fileNameId = 0;
    std::wstring fileFilter;                       // "Name|*.a;*.b|Name|*.c||"
    std::function<CKDlgPageState(const std::wstring& name)> onFileChosen;
};

// A modeless property sheet: its caption and its pages in tab order.
struct CKSheetLayout {
    std::wstring caption;
    std::vector<CKSheetPageLayout> pages;

    // Tells the state of each page where it is shown (CKDlgPageState::place).
    void Locate(std::vector<CKDlgPageState>& states) const;
};
