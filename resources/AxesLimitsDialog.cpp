/*
 * Defines the two axes-limits dialogs, one for both axes and one for the vertical axis only, each
 * built once on first call. They share the same control ids, so code handling the Y controls works
 * with either template.
 */
#include "resources/CKDialogTemplates.h"

// The vertical axis on the left, the horizontal axis under a frame that
// stands for the plot. "/Div" and "Min" share a place: a dialog shows one of them.
const CKDialogTemplate& CKDialogTemplates::AxesLimitsDialog()
{
    // Order matters to LabelOf: each edit follows the static that names it, so IDC_LIMITS_X_MAX is
    // labelled "Max" and IDC_LIMITS_Y_MIN is labelled "Min". The two captions are statics with
    // empty text, so they are skipped as labels. The untitled group box is the frame that stands
    // for the plot, 156 by 118 units starting at x 100.
    static const CKDialogTemplate dialog {
        "AxesLimitsDialog",
        L"Axes Limits",
        263,
        194,
        L"MS Shell Dlg",
        8,
        CKDLG_NONE,
        {
            { CKControlKind::Static, IDC_LIMITS_Y_CAPTION, L"", 7, 7, 120, 8 },
            { CKControlKind::Static, -1, L"Max", 7, 22, 22, 8 },
            { CKControlKind::Edit, IDC_LIMITS_Y_MAX, L"", 30, 20, 64, 12, CKSTYLE_BORDER },
            { CKControlKind::RadioButton, IDC_LIMITS_Y_AUTO, L"Auto Scale", 7, 42, 80, 10 },
            { CKControlKind::RadioButton, IDC_LIMITS_Y_MANUAL, L"Manual Scale", 7, 56, 80, 10 },
            { CKControlKind::Static, IDC_LIMITS_Y_PER_DIV_LABEL, L"/Div", 7, 120, 22, 8 },
            { CKControlKind::Edit, IDC_LIMITS_Y_PER_DIV, L"", 30, 118, 64, 12, CKSTYLE_BORDER },
            { CKControlKind::Static, IDC_LIMITS_Y_MIN_LABEL, L"Min", 7, 120, 22, 8 },
            { CKControlKind::Edit, IDC_LIMITS_Y_MIN, L"", 30, 118, 64, 12, CKSTYLE_BORDER },
            { CKControlKind::GroupBox, -1, L"", 100, 16, 156, 118 },
            { CKControlKind::Static, IDC_LIMITS_X_CAPTION, L"", 130, 138, 110, 8 },
            { CKControlKind::Static, -1, L"Min", 100, 152, 20, 8 },
            { CKControlKind::Edit, IDC_LIMITS_X_MIN, L"", 100, 162, 48, 12, CKSTYLE_BORDER },
            { CKControlKind::RadioButton, IDC_LIMITS_X_AUTO, L"Auto Scale", 150, 150, 56, 10 },
            { CKControlKind::RadioButton, IDC_LIMITS_X_MANUAL, L"Manual Scale", 150, 162, 56, 10 },
            { CKControlKind::Static, -1, L"Max", 208, 152, 20, 8 },
            { CKControlKind::Edit, IDC_LIMITS_X_MAX, L"", 208, 162, 48, 12, CKSTYLE_BORDER },
            { CKControlKind::DefPushButton, IDC_LIMITS_ACCEPT, L"Accept", 7, 158, 40, 14 },
            { CKControlKind::PushButton, IDC_LIMITS_CANCEL, L"Cancel", 52, 158, 40, 14 },
        },
    };
    return dialog;
}

// The vertical-only dialog drops the X row and is 42 units shorter, 152 instead of 194. The shared
// /Div and Min place moves up from y 120 to 110, and the frame shrinks from 118 to 104 units high.
// Accept and Cancel move from y 158 to 130.
const CKDialogTemplate& CKDialogTemplates::AxesVertLimitsDialog()
{
    static const CKDialogTemplate dialog {
        "AxesVertLimitsDialog",
        L"Y Axis Limits",
        263,
        152,
        L"MS Shell Dlg",
        8,
        CKDLG_NONE,
        {
            { CKControlKind::Static, IDC_LIMITS_Y_CAPTION, L"", 7, 7, 120, 8 },
            { CKControlKind::Static, -1, L"Max", 7, 22, 22, 8 },
            { CKControlKind::Edit, IDC_LIMITS_Y_MAX, L"", 30, 20, 64, 12, CKSTYLE_BORDER },
            { CKControlKind::RadioButton, IDC_LIMITS_Y_AUTO, L"Auto Scale", 7, 42, 80, 10 },
            { CKControlKind::RadioButton, IDC_LIMITS_Y_MANUAL, L"Manual Scale", 7, 56, 80, 10 },
            { CKControlKind::Static, IDC_LIMITS_Y_PER_DIV_LABEL, L"/Div", 7, 110, 22, 8 },
            { CKControlKind::Edit, IDC_LIMITS_Y_PER_DIV, L"", 30, 108, 64, 12, CKSTYLE_BORDER },
            { CKControlKind::Static, IDC_LIMITS_Y_MIN_LABEL, L"Min", 7, 110, 22, 8 },
            { CKControlKind::Edit, IDC_LIMITS_Y_MIN, L"", 30, 108, 64, 12, CKSTYLE_BORDER },
            { CKControlKind::GroupBox, -1, L"", 100, 16, 156, 104 },
            { CKControlKind::DefPushButton, IDC_LIMITS_ACCEPT, L"Accept", 7, 130, 40, 14 },
            { CKControlKind::PushButton, IDC_LIMITS_CANCEL, L"Cancel", 52, 130, 40, 14 },
        },
    };
    return dialog;
}
