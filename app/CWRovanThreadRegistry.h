#pragma once

#include <array>
#include <functional>

#include "app/CWRovanPlotKinds.h"

class CWUIThread;

// Which thread object serves which part of the program: the five managers
// and, per plot kind, the threads of plot sets 1 to 4 (entry k is plot set
// k + 1, which shows receiver k). Filled by the application while it starts
// the threads (null until a thread is created) and lent to whoever must reach
// them; the application owns the threads.
struct CWRovanThreadRegistry {
    CWUIThread* dataMgrThread = nullptr;
    CWUIThread* multiDataMgrThread = nullptr;
    CWUIThread* uiMgrThread = nullptr;
    CWUIThread* instrMgrThread = nullptr;
    CWUIThread* engineThread = nullptr;
    // Indexed by CWRovanPlotKind, then by plot set - 1.
    std::array<std::array<CWUIThread*, kRovanNumPlotSets>, kRovanNumPlotKinds> plotThreads {};

    CWUIThread*& PlotThread(CWRovanPlotKind kind, int setIndex)
    {
        return plotThreads[static_cast<int>(kind)][setIndex];
    }
    CWUIThread* PlotThread(CWRovanPlotKind kind, int setIndex) const
    {
        return plotThreads[static_cast<int>(kind)][setIndex];
    }

    // Calls visit for every plot thread slot, kind by kind in the given
    // order, sets 1 to 4 within each kind.
    void ForEachPlotByKind(const std::array<CWRovanPlotKind, kRovanNumPlotKinds>& order,
        const std::function<void(CWRovanPlotKind, int setIndex, CWUIThread*)>& visit) const
    {
        for (CWRovanPlotKind kind : order)
            for (int set = 0; set < kRovanNumPlotSets; ++set)
                visit(kind, set, PlotThread(kind, set));
    }
    // Calls visit set by set, the kinds of each set in the given order.
    void ForEachPlotBySet(const std::array<CWRovanPlotKind, kRovanNumPlotKinds>& order,
        const std::function<void(CWRovanPlotKind, int setIndex, CWUIThread*)>& visit) const
    {
        for (int set = 0; set < kRovanNumPlotSets; ++set)
            for (CWRovanPlotKind kind : order)
                visit(kind, set, PlotThread(kind, set));
    }
};
