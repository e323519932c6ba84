/*
 * Builds, on the first call, the Instrument Connection dialog and returns the same one after. It
 * has two right-aligned labels, each with a combo box, for the instrument and the connection type.
 * Below them are a LAN Parameters group holding an IP address field, then Apply and Close buttons.
 */
#include "resources/CKDialogTemplates.h"

const CKDialogTemplate& CKDialogTemplates::InstrMultiConnDialog()
{
    // The IP address row at y 54 sits inside the group, which spans 42–72. The buttons end at 95,
    // 9 above the 104-unit bottom.
    static const CKDialogTemplate dialog {
        "INSTR_MULTI_CONN_DIALOG",
        L"Instrument Connection",
        197,
        104,
        L"MS Shell Dlg",
        8,
        CKDLG_NONE,
        {
            { CKControlKind::Static, -1, L"Instrument", 12, 6, 66, 12, CKSTYLE_RIGHT },
            { CKControlKind::ComboBox, IDC_INSTR_MODEL, L"", 84, 6, 96, 72 },
            { CKControlKind::Static, -1, L"Connection type", 12, 24, 66, 12, CKSTYLE_RIGHT },
            { CKControlKind::ComboBox, IDC_INSTR_CONNECTION_TYPE, L"", 84, 24, 96, 72 },
            { CKControlKind::GroupBox, -1, L"LAN Parameters", 6, 42, 180, 30 },
            { CKControlKind::Static, -1, L"IP address", 12, 54, 66, 12, CKSTYLE_RIGHT },
            { CKControlKind::IPAddress, IDC_INSTR_IP_ADDRESS, L"", 84, 54, 78, 12 },
            { CKControlKind::DefPushButton, IDC_INSTR_APPLY, L"Apply", 24, 78, 56, 17 },
            { CKControlKind::PushButton, IDC_INSTR_CLOSE, L"Close", 114, 78, 56, 17 },
        },
    };
    return dialog;
}
