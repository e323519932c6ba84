#include "resources/CKDialogTemplates.h"

// Dialog 100; the icon is placed by the dialog itself, left of the text.
const CKDialogTemplate& CKDialogTemplates::AboutDialog()
{
    static const CKDialogTemplate dialog {
        "100",
        L"About Velcor Halvery",
        202,
        93,
        L"MS Shell Dlg",
        8,
        CKDLG_NONE,
        {
            { CKControlKind::Static, IDC_ABOUT_TEXT, L"", 40, 16, 150, 30 },
            { CKControlKind::DefPushButton, IDC_ABOUT_OK, L"OK", 73, 66, 56, 17 },
        },
    };
    return dialog;
}
