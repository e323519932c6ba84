/*
 * Drives the Active Windows dialog from the user-interface manager thread. On show it builds a
 * form from each plot thread's visible flag; on Apply it writes the flags back, hides the dialog
 * and may ask the main window to arrange. Both passes run inside CWRovanUIMgrErrors::Show, and
 * every view call is skipped while no view is set.
 */
#include "app/CWRovanActivePlotsDlg.h"

#include <thread>

#include "app/CWRovanPauses.h"
#include "app/CWRovanThreadRegistry.h"
#include "app/CWRovanUIMgrErrors.h"
#include "core/CWUIThread.h"
#include "core/IMainWindowSink.h"

CWRovanActivePlotsDlg::CWRovanActivePlotsDlg(const CWRovanThreadRegistry& registry, int numPlotSets)
    : numPlotSets(numPlotSets)
    , registry(registry)
{
}

void CWRovanActivePlotsDlg::OnShowWindow()
{
    // Stays empty if any query fails, so ShowForm leaves the controls untouched.
    std::optional<CKRovanActivePlotsForm> shown;
    CWRovanUIMgrErrors::Show("CWRovanActivePlotsDlg::OnShowWindow", [&] {
        CKRovanActivePlotsForm form;
        for (int set = 0; set < numPlotSets; ++set) {
            for (CWRovanPlotKind kind : CWRovanPlotKinds::kLayoutOrder) {
                bool visible = false;
                CWRovanUIMgrErrors::Existing(registry.PlotThread(kind, set))
                    .GetParam(CWRovanPlotKinds::Info(kind).visibleParam, visible);
                if (visible) {
                    form.kinds[static_cast<int>(kind)] = true;
                    // Sets are walked upward, so setsEntry ends at the highest set with a visible
                    // window, while kinds collect visibility across all sets. For example, windows
                    // visible in sets 0 and 2 give setsEntry 2.
                    form.setsEntry = set;
                }
            }
        }
        shown = form;
    });
    if (view)
        view->ShowForm(shown);
}

void CWRovanActivePlotsDlg::OnApplyButton(const ApplyValues& values)
{
    const bool applied = CWRovanUIMgrErrors::Show("CWRovanActivePlotsDlg::OnApplyButton", [&] {
        for (int set = 0; set < numPlotSets; ++set) {
            for (CWRovanPlotKind kind : CWRovanPlotKinds::kLayoutOrder) {
                // For example, with setsEntry 1 and 3 sets, sets 0 and 1 show their ticked kinds
                // and every window of set 2 is hidden.
                const bool visible = set <= values.form.setsEntry && values.form.kinds[static_cast<int>(kind)];
                CWRovanUIMgrErrors::Existing(registry.PlotThread(kind, set))
                    .SetParam(CWRovanPlotKinds::Info(kind).visibleParam, visible);
            }
        }
    });
    // On failure the dialog stays shown and is enabled again. Windows already set before the error
    // keep their new visibility.
    if (!applied) {
        if (view)
            view->EnableDialog();
        return;
    }
    if (view)
        view->HideDialog();
    if (values.autoArrange) {
        std::this_thread::sleep_for(CWRovanPauses::Scaled(std::chrono::milliseconds(300)));
        CWMainWindowMessage arrange;
        arrange.message = WMU_ARRANGE_WINDOWS;
        IMainWindowSink::Post(std::move(arrange));
    }
}
