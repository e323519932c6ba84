/*
 * Builds the find-signal window of its plot thread with its starting view settings.
 */
#include "plotting/CWUIPlotCorrThread.h"

#include "plotting/CWUIPlotCorr.h"

CWUIPlotCorrThread::CWUIPlotCorrThread(std::wstring title, std::shared_ptr<IPlotView> view)
    : CWUIPlotThread("CWUIPlotCorrThread", std::move(title), std::move(view))
{
}

std::unique_ptr<CWUIPlot> CWUIPlotCorrThread::MakeWindow(std::shared_ptr<IPlotView> view)
{
    auto window = std::make_unique<CWUIPlotCorr>();
    window->SetDisplayType(1);
    // The y axis is fixed to 0 to 1, with automatic scaling off, before Create.
    window->autoScaleY = false;
    window->yMin = 0.0;
    window->yMax = 1.0;
    window->Create(std::move(view), { 150, 150, 550, 550 });
    return window;
}
