/*
 * Tracks which of the five managers and twenty plot threads have announced themselves. Each
 * newcomer is handed its start-up setting without waiting. OnThreadReady tries the managers first,
 * then the plot grid; a null or unknown thread changes nothing and returns false.
 */
#include "app/CWRovanReadiness.h"

#include "app/CWRovanThreadRegistry.h"
#include "core/CWUIThread.h"
#include "instrument/CWInstrIIOPolydyneMgrThread.h"

CWRovanReadiness::CWRovanReadiness(const CWRovanThreadRegistry& registry, std::wstring basebandDirectory)
    : registry(registry)
    , basebandDirectory(std::move(basebandDirectory))
{
}

bool CWRovanReadiness::OnThreadReady(CWUIThread* thread)
{
    if (thread == nullptr || !(OnManagerReady(thread) || OnPlotReady(thread)))
        return false;
    // The thread is recorded before this check. The announcement that completes the set returns
    // true, and every later one returns false.
    if (announced || !AllReady())
        return false;
    announced = true;
    return true;
}

bool CWRovanReadiness::OnManagerReady(CWUIThread* thread)
{
    // Only the instrument manager is handed something on arrival: the baseband directory.
    if (thread == registry.instrMgrThread) {
        thread->SetParamNoWait(INSTRMGR_PARAM_BASEBAND_DIR, 0, GSD_TYPE_WSTRING, basebandDirectory);
        instrMgrReady = true;
        return true;
    }
    for (auto [manager, flag] : { std::pair { registry.dataMgrThread, &dataMgrReady },
             { registry.multiDataMgrThread, &multiDataMgrReady }, { registry.engineThread, &engineReady },
             { registry.uiMgrThread, &uiMgrReady } }) {
        if (thread == manager) {
            *flag = true;
            return true;
        }
    }
    return false;
}

bool CWRovanReadiness::OnPlotReady(CWUIThread* thread)
{
    for (int kind = 0; kind < kRovanNumPlotKinds; ++kind) {
        for (int set = 0; set < kRovanNumPlotSets; ++set) {
            if (registry.plotThreads[kind][set] != thread)
                continue;
            const auto plotKind = static_cast<CWRovanPlotKind>(kind);
            // set + 1 turns the 0-based index into the 1-based number, so Spgm at set index 2 gets
            // "PlotSpgm3:".
            thread->SetParamNoWait(CWRovanPlotKinds::Info(plotKind).prefixParam, 0, GSD_TYPE_WSTRING,
                CWRovanPlotKinds::SettingsPrefix(plotKind, set + 1));
            // A kind is complete when its count reaches kRovanNumPlotSets, which is 4; AllReady
            // compares each count against that.
            ++plotReadyCount[kind];
            return true;
        }
    }
    return false;
}

bool CWRovanReadiness::AllReady() const
{
    if (!(dataMgrReady && multiDataMgrReady && engineReady && uiMgrReady && instrMgrReady))
        return false;
    for (int count : plotReadyCount)
        if (count != kRovanNumPlotSets)
            return false;
    return true;
}
