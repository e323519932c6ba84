/*
 * Lays out the Find a Signal dialog. A check box turns the search on, a Signal to Find group holds
 * a file name field with a Browse button beside it, and Apply and Cancel buttons sit below.
 */
#include "resources/CKDialogTemplates.h"

const CKDialogTemplate& CKDialogTemplates::ProcFindDialog()
{
    // Named by the text "114" rather than a word. The file name field runs from 56 to 224, and
    // Browse starts 6 past it at 230.
    static const CKDialogTemplate dialog {
        "114",
        L"Find a Signal",
        291,
        98,
        L"MS Shell Dlg",
        8,
        CKDLG_NONE,
        {
            { CKControlKind::CheckBox, IDC_FIND_ON, L"Find a signal on", 12, 8, 120, 10 },
            { CKControlKind::GroupBox, -1, L"Signal to Find", 6, 24, 278, 40 },
            { CKControlKind::Static, -1, L"File Name", 12, 40, 40, 12, CKSTYLE_RIGHT },
            { CKControlKind::Edit, IDC_FIND_FILE_NAME, L"", 56, 38, 168, 14, CKSTYLE_BORDER | CKSTYLE_HSCROLL },
            { CKControlKind::PushButton, IDC_FIND_BROWSE, L"Browse", 230, 38, 48, 14 },
            { CKControlKind::DefPushButton, IDC_FIND_APPLY, L"Apply", 80, 74, 56, 17 },
            { CKControlKind::PushButton, IDC_FIND_CANCEL, L"Cancel", 154, 74, 56, 17 },
        },
    };
    return dialog;
}
