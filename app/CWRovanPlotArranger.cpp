/*
 * Carries out the main window's plot commands that have to wait on plot threads. ArrangeWindows
 * gathers every plot's visibility through posted gets and passes the resulting grid to
 * CWRovanPlotLayout::Arrange. It then sends each placement back to its own thread. SetPlotToolbars
 * sets the toolbar parameter on each plot thread in turn. Both add the main window command's name
 * to a CKError's trace and rethrow it.
 */
#include "app/CWRovanPlotArranger.h"

#include <utility>
#include <vector>

#include "app/CWRovanPlotLayout.h"
#include "app/CWRovanThreadRegistry.h"
#include "app/CWRovanUIMgrErrors.h"
#include "core/CKError.h"
#include "core/CWPostedGet.h"
#include "core/CWUIThread.h"

void CWRovanPlotArranger::ArrangeWindows(const CWRovanThreadRegistry& registry, const CKRect& area)
{
    try {
        // Every plot thread is asked before any answer is taken: each answers
        // between its own steps, so the arrangement waits for the busiest
        // plot's step, not for every plot's in turn.
        std::vector<std::pair<bool*, CWPostedGet>> asked;
        CWRovanPlotLayout::Visibility visible {};
        const auto ask = [&](CWRovanPlotKind kind, int set, CWUIThread* thread) {
            // Each pointer aims into visible, which outlives asked, so the later loop writes each
            // answer into the cell of the kind and set it was asked for; cells never asked stay
            // false.
            asked.emplace_back(&visible[set][static_cast<int>(kind)],
                CWRovanUIMgrErrors::Existing(thread).PostGetParam(CWRovanPlotKinds::Info(kind).visibleParam, 0));
        };
        registry.ForEachPlotBySet(CWRovanPlotKinds::kLayoutOrder, ask);
        for (auto& [shown, answer] : asked)
            *shown = answer.TakeBool();
        // Only visible windows get a placement, so hidden ones receive neither the show message
        // nor a rectangle.
        for (const CWRovanPlotLayout::Placement& place : CWRovanPlotLayout::Arrange(visible, area)) {
            CWUIThread& thread = CWRovanUIMgrErrors::Existing(registry.PlotThread(place.kind, place.setIndex));
            thread.PutMessage(TQMSG_PLOT_SHOW, 1);
            // Neither the show message nor the rectangle waits for the plot thread, so a busy plot
            // does not hold up the rest of the loop.
            thread.SetParamNoWait(CWRovanPlotKinds::Info(place.kind).windowRectParam, place.rect);
        }
    } catch (CKError& e) {
        e.AddTrace("CWRovanMainWndw::ArrangeWindows");
        throw;
    }
}

void CWRovanPlotArranger::SetPlotToolbars(const CWRovanThreadRegistry& registry, bool shown)
{
    try {
        registry.ForEachPlotBySet(CWRovanPlotKinds::kChainOrder, [&](CWRovanPlotKind kind, int, CWUIThread* thread) {
            CWRovanUIMgrErrors::Existing(thread).SetParam(CWRovanPlotKinds::Info(kind).toolbarParam, shown);
        });
    } catch (CKError& e) {
        // The trace names whichever menu command matches shown.
        e.AddTrace(shown ? "CWRovanMainWndw::DoMenuWindowsShowPlotToolbars"
                         : "CWRovanMainWndw::DoMenuWindowsHidePlotToolbars");
        throw;
    }
}
