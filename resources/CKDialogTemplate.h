#pragma once

#include <string>
#include <vector>

// A dialog described as the resource compiler would: controls placed in
// dialog units, each with its numeric id. The Qt dialog builder turns it into
// widgets whose objectName is the id, so code and tests find controls by id.
enum class CKControlKind {
    PushButton,
    DefPushButton,
    ListBox,
    Edit,
    Static,
    CheckBox,
    RadioButton,
    GroupBox,
    ComboBox,     // a drop-down list; cy is the height with the list dropped down
    IPAddress,    // four fields of 0-255
};

// Control style flags the builder honours.
enum : unsigned {
    CKSTYLE_NONE = 0,
    CKSTYLE_BORDER = 1u << 0,
    CKSTYLE_VSCROLL = 1u << 1,
    CKSTYLE_HSCROLL = 1u << 2,
    CKSTYLE_NO_SELECTION = 1u << 3,
    CKSTYLE_READ_ONLY = 1u << 4,
    CKSTYLE_DISABLED = 1u << 5,
    CKSTYLE_HIDDEN = 1u << 6,
    CKSTYLE_RIGHT = 1u << 7,   // right-aligned text (static controls)
    CKSTYLE_CENTER = 1u << 8,  // centred text (edit controls)
};

// Dialog style flags the builder honours.
enum : unsigned {
    CKDLG_NONE = 0,
    CKDLG_TOPMOST = 1u << 0,
    CKDLG_NO_SYSTEM_MENU = 1u << 1,
    CKDLG_CENTER = 1u << 2,
};

struct CKDialogControl {
    CKControlKind kind;
    int id; // -1 for controls that code never addresses
    std::wstring text;
    int x, y, cx, cy; // dialog units
    unsigned style = CKSTYLE_NONE;
};

struct CKDialogTemplate {
    std::string name;
    std::wstring caption;
    int cx, cy; // dialog units
    std::wstring fontName;
    int pointSize;
    unsigned style;
    std::vector<CKDialogControl> controls;

    // The label of control id as the user reads the form: the text of the
    // nearest visible static text before it; empty when there is none.
    std::wstring LabelOf(int id) const;
};
