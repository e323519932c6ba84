#pragma once

#include "plotting/gui/CWAxisLimitsDlg.h"

// "Axes Limits": both axes' limits and automatic scales.
class CWPlot2DLimitsDlg : public CWAxisLimitsDlg
{
    Q_OBJECT

public:
    CWPlot2DLimitsDlg(QWidget* parent, const CWPlot2DLimitsRecord& record);
};
