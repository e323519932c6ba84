#include "plotting/CWUIPlotIQThread.h"

#include "plotting/CWUIPlotIQ.h"

CWUIPlotIQThread::CWUIPlotIQThread(std::wstring title, std::shared_ptr<IPlotView> view)
    : CWUIPlotThread("CWUIPlotIQThread", std::move(title), std::move(view))
{
}

std::unique_ptr<CWUIPlot> CWUIPlotIQThread::MakeWindow(std::shared_ptr<IPlotView> view)
{
    auto window = std::make_unique<CWUIPlotIQ>();
    window->Create(std::move(view), { 150, 150, 550, 550 });
    window->SetIQNames(true);
    return window;
}
