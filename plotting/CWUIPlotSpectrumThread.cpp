/*
 * Makes a plot thread whose window is a spectrum window built from the thread's title.
 */
#include "plotting/CWUIPlotSpectrumThread.h"

#include "plotting/CWUIPlotSpectrum.h"

CWUIPlotSpectrumThread::CWUIPlotSpectrumThread(std::wstring title, std::shared_ptr<IPlotView> view)
    : CWUIPlotThread("CWUIPlotSpectrumThread", std::move(title), std::move(view))
{
}

std::unique_ptr<CWUIPlot> CWUIPlotSpectrumThread::MakeWindow(std::shared_ptr<IPlotView> view)
{
    // The title has already been cut to kMaxTitleLength by the base constructor.
    auto window = std::make_unique<CWUIPlotSpectrum>(GetTitle());
    window->Create(std::move(view), { 200, 200, 600, 600 });
    return window;
}
