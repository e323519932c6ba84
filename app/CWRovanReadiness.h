#pragma once

#include <array>
#include <string>

#include "app/CWRovanPlotKinds.h"

class CWUIThread;
struct CWRovanThreadRegistry;

// The main window's record of which threads have announced themselves
// (WMU_THREAD_READY) and what each one is handed when it does: the
// instrument manager its filter-file directory, each plot thread its settings
// prefix. Both travel as sets that do not wait, posted into the thread's own
// queue, so they are in place before anything the main window posts later
// (the start-up recall above all). OnThreadReady answers true exactly once:
// for the announcement that completes the five managers and every plot thread.
class CWRovanReadiness
{
public:
    CWRovanReadiness(const CWRovanThreadRegistry& registry, std::wstring basebandDirectory);

    bool OnThreadReady(CWUIThread* thread);
    bool AllReady() const;

private:
    bool OnManagerReady(CWUIThread* thread);
    bool OnPlotReady(CWUIThread* thread);

    const CWRovanThreadRegistry& registry;
    std::wstring basebandDirectory;
    bool dataMgrReady = false;
    bool multiDataMgrReady = false;
    bool engineReady = false;
    bool uiMgrReady = false;
    bool instrMgrReady = false;
    std::array<int, kRovanNumPlotKinds> plotReadyCount {};
    bool announced = false;
};
