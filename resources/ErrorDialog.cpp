/*
 * Defines the error dialog, built once on first call: topmost, centred and without a system menu.
 * Its bordered list box scrolls both ways but allows no selection, so it only displays messages.
 */
#include "resources/CKDialogTemplates.h"

const CKDialogTemplate& CKDialogTemplates::ErrorDialog()
{
    static const CKDialogTemplate dialog {
        "ErrorDialog",
        L"An Error Occurred",
        316,
        165,
        L"Microsoft Sans Serif",
        8,
        CKDLG_TOPMOST | CKDLG_NO_SYSTEM_MENU | CKDLG_CENTER,
        {
            { CKControlKind::ListBox, IDC_ERROR_LIST, L"", 6, 6, 300, 114,
                CKSTYLE_BORDER | CKSTYLE_VSCROLL | CKSTYLE_HSCROLL | CKSTYLE_NO_SELECTION },
            { CKControlKind::DefPushButton, IDC_ERROR_OK, L"OK", 126, 132, 60, 18 },
            { CKControlKind::PushButton, IDC_ERROR_SHOW_DETAILS, L"Show Details", 240, 126, 60, 12 },
            { CKControlKind::PushButton, IDC_ERROR_WRITE_TO_FILE, L"Write to File", 240, 144, 60, 12 },
        },
    };
    return dialog;
}
