/*
 * Makes a plot thread whose window is a spectrogram window at its first rectangle.
 */
#include "plotting/CWUIPlotSpgmThread.h"

#include "plotting/CWUIPlotSpgm.h"

CWUIPlotSpgmThread::CWUIPlotSpgmThread(std::wstring title, std::shared_ptr<IPlotView> view)
    : CWUIPlotThread("CWUIPlotSpgmThread", std::move(title), std::move(view))
{
}

std::unique_ptr<CWUIPlot> CWUIPlotSpgmThread::MakeWindow(std::shared_ptr<IPlotView> view)
{
    // Unlike the spectrum window, this window takes no title.
    auto window = std::make_unique<CWUIPlotSpgm>();
    window->Create(std::move(view), { 150, 150, 550, 550 });
    return window;
}
