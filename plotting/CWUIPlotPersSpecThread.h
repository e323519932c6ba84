#pragma once

#include "plotting/CWUIPlotThread.h"

// The thread of a persistence-spectrum window ("Persistence Spectrum %d").
class CWUIPlotPersSpecThread : public CWUIPlotThread
{
public:
    CWUIPlotPersSpecThread(std::wstring title, std::shared_ptr<IPlotView> view);

protected:
    std::unique_ptr<CWUIPlot> MakeWindow(std::shared_ptr<IPlotView> view) override;
};
