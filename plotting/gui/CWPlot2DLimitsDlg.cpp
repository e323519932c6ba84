/*
 * Passes both flags true; the vertical-only dialog passes both false.
 */
#include "plotting/gui/CWPlot2DLimitsDlg.h"

#include "resources/CKDialogTemplates.h"

CWPlot2DLimitsDlg::CWPlot2DLimitsDlg(QWidget* parent, const CWPlot2DLimitsRecord& record)
    : CWAxisLimitsDlg(parent, CKDialogTemplates::AxesLimitsDialog(), record, true, true)
{
}
