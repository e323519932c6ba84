#include "plotting/gui/CWPlot2DVertLimitsDlg.h"

#include "resources/CKDialogTemplates.h"

CWPlot2DVertLimitsDlg::CWPlot2DVertLimitsDlg(QWidget* parent, const CWPlot2DLimitsRecord& record)
    : CWAxisLimitsDlg(parent, CKDialogTemplates::AxesVertLimitsDialog(), record, false, false)
{
}
