#pragma once

#include "plotting/CWUIPlotThread.h"

// The thread of a spectrum window ("Spectrum %d"), whose title names its ACPR set-up.
class CWUIPlotSpectrumThread : public CWUIPlotThread
{
public:
    CWUIPlotSpectrumThread(std::wstring title, std::shared_ptr<IPlotView> view);

protected:
    std::unique_ptr<CWUIPlot> MakeWindow(std::shared_ptr<IPlotView> view) override;
};
