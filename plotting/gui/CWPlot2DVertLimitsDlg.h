#pragma once

#include "plotting/gui/CWAxisLimitsDlg.h"

// "Y Axis Limits": the vertical axis only. Typing the minimum does not
// select Manual Scale.
class CWPlot2DVertLimitsDlg : public CWAxisLimitsDlg
{
    Q_OBJECT

public:
    CWPlot2DVertLimitsDlg(QWidget* parent, const CWPlot2DLimitsRecord& record);
};
