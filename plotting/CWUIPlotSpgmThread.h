#pragma once

#include "plotting/CWUIPlotThread.h"

// The thread of a spectrogram window ("Spectrogram %d").
class CWUIPlotSpgmThread : public CWUIPlotThread
{
public:
    CWUIPlotSpgmThread(std::wstring title, std::shared_ptr<IPlotView> view);

protected:
    std::unique_ptr<CWUIPlot> MakeWindow(std::shared_ptr<IPlotView> view) override;
};
