#pragma once

#include "plotting/CWUIPlotThread.h"

// The thread of a time-domain window ("Time Domain %d"): I and Q named so.
class CWUIPlotIQThread : public CWUIPlotThread
{
public:
    CWUIPlotIQThread(std::wstring title, std::shared_ptr<IPlotView> view);

protected:
    std::unique_ptr<CWUIPlot> MakeWindow(std::shared_ptr<IPlotView> view) override;
};
