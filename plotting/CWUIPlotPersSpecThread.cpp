/*
 * Builds the persistence-spectrum window of its plot thread with no setup beyond Create.
 */
#include "plotting/CWUIPlotPersSpecThread.h"

#include "plotting/CWUIPlotPersSpec.h"

CWUIPlotPersSpecThread::CWUIPlotPersSpecThread(std::wstring title, std::shared_ptr<IPlotView> view)
    : CWUIPlotThread("CWUIPlotPersSpecThread", std::move(title), std::move(view))
{
}

std::unique_ptr<CWUIPlot> CWUIPlotPersSpecThread::MakeWindow(std::shared_ptr<IPlotView> view)
{
    auto window = std::make_unique<CWUIPlotPersSpec>();
    window->Create(std::move(view), { 150, 150, 550, 550 });
    return window;
}
