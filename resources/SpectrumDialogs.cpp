/*
 * Lays out the spectrum settings, adjacent channel power ratio and power in a band dialogs, each a
 * function-local static built on first call. Every value row is a right-aligned label ending 6
 * before its bordered edit. Frequency-like values add a hidden, empty frame with its own units id,
 * 6 past the edit's right edge. In all three dialogs the Accept and Cancel buttons end 8 above the
 * bottom edge.
 */
#include "resources/CKDialogTemplates.h"

namespace {

// Short names for the control kinds used in the rows below; the buttons still spell out
// CKControlKind.
constexpr auto Edit = CKControlKind::Edit;
constexpr auto Static = CKControlKind::Static;
constexpr auto Check = CKControlKind::CheckBox;
constexpr auto Group = CKControlKind::GroupBox;

} // namespace

// Returns the same reference on every call; the static is built once, on the first.
const CKDialogTemplate& CKDialogTemplates::SpectrumDialog()
{
    // Groups span 6–114, 120–168 and 174–222, 6 apart, and each opens with its check box 12 below
    // its top edge. Labels end at 102 before edits at 108, and units frames sit at 156 (108 + 42 +
    // 6). The Number of frequencies label is at 97, one unit below its edit.
    static const CKDialogTemplate dialog {
        "SpectrumDialog",
        L"Spectrum Analyzer",
        197,
        254,
        L"MS Shell Dlg",
        8,
        CKDLG_NONE,
        {
            { Group, -1, L"Frequencies", 6, 6, 180, 108 },
            { Check, IDC_SA_AUTO_FREQ, L"Automatically choose the frequency range", 18, 18, 150, 12 },
            { Static, -1, L"Start", 66, 36, 36, 12, CKSTYLE_RIGHT },
            { Edit, IDC_SA_START_FREQ, L"", 108, 36, 42, 12, CKSTYLE_BORDER },
            { Static, IDC_SA_START_UNITS, L"", 156, 36, 24, 12, CKSTYLE_HIDDEN },
            { Static, -1, L"Stop", 72, 54, 30, 12, CKSTYLE_RIGHT },
            { Edit, IDC_SA_STOP_FREQ, L"", 108, 54, 42, 12, CKSTYLE_BORDER },
            { Static, IDC_SA_STOP_UNITS, L"", 156, 54, 24, 12, CKSTYLE_HIDDEN },
            { Static, -1, L"Note: Frequencies are relative to the center of the band.", 30, 72, 138, 18 },
            { Static, -1, L"Number of frequencies", 18, 97, 84, 12, CKSTYLE_RIGHT },
            { Edit, IDC_SA_NUM_FREQS, L"", 108, 96, 42, 12, CKSTYLE_BORDER },
            { Group, -1, L"Resolution Bandwidth", 6, 120, 180, 48 },
            { Check, IDC_SA_AUTO_RBW, L"Automatically choose the RBW", 18, 132, 144, 12 },
            { Static, -1, L"RBW", 72, 150, 30, 12, CKSTYLE_RIGHT },
            { Edit, IDC_SA_RBW, L"", 108, 150, 42, 12, CKSTYLE_BORDER },
            { Static, IDC_SA_RBW_UNITS, L"", 156, 150, 24, 12, CKSTYLE_HIDDEN },
            { Group, -1, L"Averaging", 6, 174, 180, 48 },
            { Check, IDC_SA_AUTO_AVGS, L"Automatically choose the numer of averages", 18, 186, 162, 12 },
            { Static, -1, L"Number of averages", 12, 204, 90, 12, CKSTYLE_RIGHT },
            { Edit, IDC_SA_NUM_AVGS, L"", 108, 204, 42, 12, CKSTYLE_BORDER },
            { CKControlKind::DefPushButton, IDC_SA_ACCEPT, L"Accept", 30, 228, 54, 18 },
            { CKControlKind::PushButton, IDC_SA_CANCEL, L"Cancel", 108, 228, 54, 18 },
        },
    };
    return dialog;
}

const CKDialogTemplate& CKDialogTemplates::ACPRDialog()
{
    // Bands spans 24–234 and holds four offset and bandwidth pairs: center, adjacent, adjacent 2
    // and extra. The last two pairs each follow their own check box at x 12, as does the
    // relative-offsets check box between the center and adjacent rows. Labels end at 108 before
    // edits at 114, with units frames at 162. Averaging spans 240–282, its check box over the edit
    // column.
    static const CKDialogTemplate dialog {
        "ACPRDialog",
        L"Adjacent Channel Power Ratio",
        201,
        314,
        L"MS Shell Dlg",
        8,
        CKDLG_NONE,
        {
            { Check, IDC_ACPR_ON, L"ACPR measurement on", 12, 6, 102, 12 },
            { Group, -1, L"Bands", 6, 24, 186, 210 },
            { Static, -1, L"Center offset frequency", 18, 36, 90, 12, CKSTYLE_RIGHT },
            { Edit, IDC_ACPR_CENTER_OFFSET, L"", 114, 36, 42, 12, CKSTYLE_BORDER },
            { Static, IDC_ACPR_CENTER_OFFSET_UNITS, L"", 162, 36, 24, 12, CKSTYLE_HIDDEN },
            { Static, -1, L"Center bandwidth", 30, 54, 78, 12, CKSTYLE_RIGHT },
            { Edit, IDC_ACPR_CENTER_BW, L"", 114, 54, 42, 12, CKSTYLE_BORDER },
            { Static, IDC_ACPR_CENTER_BW_UNITS, L"", 162, 54, 24, 12, CKSTYLE_HIDDEN },
            { Check, IDC_ACPR_RELATIVE, L"Other offsets are relative to the center offset", 12, 72, 174, 12 },
            { Static, -1, L"Adjacent offset frequency", 18, 90, 90, 12, CKSTYLE_RIGHT },
            { Edit, IDC_ACPR_ADJ_OFFSET, L"", 114, 90, 42, 12, CKSTYLE_BORDER },
            { Static, IDC_ACPR_ADJ_OFFSET_UNITS, L"", 162, 90, 24, 12, CKSTYLE_HIDDEN },
            { Static, -1, L"Adjacent bandwidth", 18, 108, 90, 12, CKSTYLE_RIGHT },
            { Edit, IDC_ACPR_ADJ_BW, L"", 114, 108, 42, 12, CKSTYLE_BORDER },
            { Static, IDC_ACPR_ADJ_BW_UNITS, L"", 162, 108, 24, 12, CKSTYLE_HIDDEN },
            { Check, IDC_ACPR_ADJ2_ON, L"Use adjacent 2 bands", 12, 126, 90, 12 },
            { Static, -1, L"Adjacent 2 offset frequency", 12, 145, 96, 12, CKSTYLE_RIGHT },
            { Edit, IDC_ACPR_ADJ2_OFFSET, L"", 114, 145, 42, 12, CKSTYLE_BORDER },
            { Static, IDC_ACPR_ADJ2_OFFSET_UNITS, L"", 162, 145, 24, 12, CKSTYLE_HIDDEN },
            { Static, -1, L"Adjacent 2 bandwidth", 18, 162, 90, 12, CKSTYLE_RIGHT },
            { Edit, IDC_ACPR_ADJ2_BW, L"", 114, 162, 42, 12, CKSTYLE_BORDER },
            { Static, IDC_ACPR_ADJ2_BW_UNITS, L"", 162, 162, 24, 12, CKSTYLE_HIDDEN },
            { Check, IDC_ACPR_EXTRA_ON, L"Use extra band", 12, 180, 90, 12 },
            { Static, -1, L"Extra offset frequency", 12, 198, 96, 12, CKSTYLE_RIGHT },
            { Edit, IDC_ACPR_EXTRA_OFFSET, L"", 114, 198, 42, 12, CKSTYLE_BORDER },
            { Static, IDC_ACPR_EXTRA_OFFSET_UNITS, L"", 162, 198, 24, 12, CKSTYLE_HIDDEN },
            { Static, -1, L"Extra bandwidth", 18, 215, 90, 12, CKSTYLE_RIGHT },
            { Edit, IDC_ACPR_EXTRA_BW, L"", 114, 215, 42, 12, CKSTYLE_BORDER },
            { Static, IDC_ACPR_EXTRA_BW_UNITS, L"", 162, 215, 24, 12, CKSTYLE_HIDDEN },
            { Group, -1, L"Measurement Averaging", 6, 240, 186, 42 },
            { Check, IDC_ACPR_AVG_ON, L"Averaging on", 114, 246, 66, 14 },
            { Static, -1, L"Number of averages", 24, 264, 84, 12, CKSTYLE_RIGHT },
            { Edit, IDC_ACPR_NUM_AVGS, L"", 114, 264, 42, 12, CKSTYLE_BORDER },
            { CKControlKind::DefPushButton, IDC_ACPR_ACCEPT, L"Accept", 30, 288, 54, 18 },
            { CKControlKind::PushButton, IDC_ACPR_CANCEL, L"Cancel", 120, 288, 54, 18 },
        },
    };
    return dialog;
}

const CKDialogTemplate& CKDialogTemplates::PIBDialog()
{
    // Two 60-tall band groups span 24–84 and 90–150, each with a Band on check box over the edit
    // column at 114 and an offset and a bandwidth row below it. Averaging spans 156–198 and the
    // buttons 204–222. Some labels sit one unit off their edits, as at 67 against 66.
    static const CKDialogTemplate dialog {
        "PIBDialog",
        L"Power in A Band",
        201,
        230,
        L"MS Shell Dlg",
        8,
        CKDLG_NONE,
        {
            { Check, IDC_PIB_ON, L"Power in a band measurement on", 18, 6, 126, 12 },
            { Group, -1, L"Band 1", 6, 24, 186, 60 },
            { Check, IDC_PIB_BAND1_ON, L"Band on", 114, 30, 42, 12 },
            { Static, -1, L"Offset frequency", 42, 48, 66, 12, CKSTYLE_RIGHT },
            { Edit, IDC_PIB_BAND1_OFFSET, L"", 114, 48, 42, 12, CKSTYLE_BORDER },
            { Static, IDC_PIB_BAND1_OFFSET_UNITS, L"", 162, 48, 24, 12, CKSTYLE_HIDDEN },
            { Static, -1, L"Bandwidth", 54, 67, 54, 12, CKSTYLE_RIGHT },
            { Edit, IDC_PIB_BAND1_BW, L"", 114, 66, 42, 12, CKSTYLE_BORDER },
            { Static, IDC_PIB_BAND1_BW_UNITS, L"", 162, 66, 24, 12, CKSTYLE_HIDDEN },
            { Group, -1, L"Band 2", 6, 90, 186, 60 },
            { Check, IDC_PIB_BAND2_ON, L"Band on", 114, 96, 42, 12 },
            { Static, -1, L"Offset frequency", 42, 115, 66, 12, CKSTYLE_RIGHT },
            { Edit, IDC_PIB_BAND2_OFFSET, L"", 114, 114, 42, 12, CKSTYLE_BORDER },
            { Static, IDC_PIB_BAND2_OFFSET_UNITS, L"", 162, 114, 24, 12, CKSTYLE_HIDDEN },
            { Static, -1, L"Bandwidth", 54, 132, 54, 12, CKSTYLE_RIGHT },
            { Edit, IDC_PIB_BAND2_BW, L"", 114, 132, 42, 12, CKSTYLE_BORDER },
            { Static, IDC_PIB_BAND2_BW_UNITS, L"", 162, 132, 24, 12, CKSTYLE_HIDDEN },
            { Group, -1, L"Measurement Averaging", 6, 156, 186, 42 },
            { Check, IDC_PIB_AVG_ON, L"Averaging on", 114, 162, 60, 12 },
            { Static, -1, L"Number of averages", 24, 180, 84, 12, CKSTYLE_RIGHT },
            { Edit, IDC_PIB_NUM_AVGS, L"", 114, 180, 42, 12, CKSTYLE_BORDER },
            { CKControlKind::DefPushButton, IDC_PIB_ACCEPT, L"Accept", 30, 204, 54, 18 },
            { CKControlKind::PushButton, IDC_PIB_CANCEL, L"Cancel", 120, 204, 54, 18 },
        },
    };
    return dialog;
}
