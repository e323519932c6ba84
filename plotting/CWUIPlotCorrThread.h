#pragma once

#include "plotting/CWUIPlotThread.h"

// The thread of a find-signal window ("Find Signal %d"): linear magnitude on
// a fixed y axis from 0 to 1.
class CWUIPlotCorrThread : public CWUIPlotThread
{
public:
    CWUIPlotCorrThread(std::wstring title, std::shared_ptr<IPlotView> view);

protected:
    std::unique_ptr<CWUIPlot> MakeWindow(std::shared_ptr<IPlotView> view) override;
};
