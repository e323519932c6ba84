/*
 * Defines dialog 105, built once on first call. It has a combo box for the number of plots, five
 * plot check boxes in a group box, an auto-arrange check box, and Apply and Close buttons.
 */
#include "resources/CKDialogTemplates.h"

const CKDialogTemplate& CKDialogTemplates::ActivePlotsDialog()
{
    // The right-aligned label ends at x 82, just left of the combo at 88, and the combo's height
    // of 72 includes its dropped-down list. The check boxes step down 12 units from 40 to 88,
    // inside the group box spanning 28 to 104.
    static const CKDialogTemplate dialog {
        "105",
        L"Active Windows",
        191,
        152,
        L"MS Shell Dlg",
        8,
        CKDLG_NONE,
        {
            { CKControlKind::Static, -1, L"Number of Plots", 12, 10, 70, 12, CKSTYLE_RIGHT },
            { CKControlKind::ComboBox, IDC_ACTIVE_NUM_PLOTS, L"", 88, 8, 48, 72 },
            { CKControlKind::GroupBox, -1, L"Plots", 12, 28, 166, 76 },
            { CKControlKind::CheckBox, IDC_ACTIVE_IQ, L"IQ Waveforms", 22, 40, 140, 10 },
            { CKControlKind::CheckBox, IDC_ACTIVE_SPECTRUM, L"Spectrum", 22, 52, 140, 10 },
            { CKControlKind::CheckBox, IDC_ACTIVE_PERS_SPEC, L"Persistence Spectrum", 22, 64, 140, 10 },
            { CKControlKind::CheckBox, IDC_ACTIVE_SPGM, L"Spectrogram", 22, 76, 140, 10 },
            { CKControlKind::CheckBox, IDC_ACTIVE_FIND, L"Find signal result", 22, 88, 140, 10 },
            { CKControlKind::CheckBox, IDC_ACTIVE_ARRANGE_AUTO, L"Automatically arrange windows", 12, 110, 166, 10 },
            { CKControlKind::DefPushButton, IDC_ACTIVE_APPLY, L"Apply", 30, 128, 56, 17 },
            { CKControlKind::PushButton, IDC_ACTIVE_CLOSE, L"Close", 104, 128, 56, 17 },
        },
    };
    return dialog;
}
