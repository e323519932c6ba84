#include "app/gui/CWRovanUIMgrViews.h"

#include "app/CWRovanActivePlotsDlg.h"
#include "app/CWRovanProcFindDlg.h"
#include "app/CWRovanThreadRegistry.h"
#include "app/CWRovanUIMgrDialogs.h"
#include "app/CWRovanUIMgrThread.h"
#include "app/gui/CWRovanActivePlotsView.h"
#include "app/gui/CWRovanProcFindView.h"
#include "app/gui/CWRovanWindowState.h"
#include "instrument/CWUIInstrMultiConnDlg.h"
#include "instrument/gui/CWUIInstrMultiConnView.h"

namespace {

template <class Owner>
CWRovanUIMgrWindow Window(int type, std::shared_ptr<Owner> owner, QWidget* view, std::function<void()> show)
{
    return { type, std::move(owner), std::make_shared<CWRovanWindowState>(view), std::move(show) };
}

} // namespace

void CWRovanUIMgrViews::Create(CWRovanUIMgrThread& thread, const CWRovanThreadRegistry& registry,
    QWidget* mainWindow, std::shared_ptr<IRovanSettingsFileView> fileView)
{
    std::vector<CWRovanUIMgrWindow> windows;

    auto find = std::make_shared<CWRovanProcFindDlg>(registry);
    auto* findView = new CWRovanProcFindView(find.get(), &thread, mainWindow);
    find->SetView(findView->MakeLink());
    windows.push_back(Window(UIMGR_DLG_FIND_SIGNAL, find, findView, [owner = find.get()] { owner->OnShowWindow(); }));

    // The transmitter and receiver processing sheets (UIMGR_DLG_XMTR_PROC,
    // UIMGR_DLG_RCVR_PROC) take their places here.

    auto plots = std::make_shared<CWRovanActivePlotsDlg>(registry, thread.numRcvrs);
    auto* plotsView = new CWRovanActivePlotsView(plots.get(), &thread, mainWindow);
    plots->SetView(plotsView->MakeLink());
    windows.push_back(
        Window(UIMGR_DLG_ACTIVE_PLOTS, plots, plotsView, [owner = plots.get()] { owner->OnShowWindow(); }));

    auto connection = std::make_shared<CWUIInstrMultiConnDlg>(thread.numRcvrs);
    auto* connectionView = new CWUIInstrMultiConnView(connection.get(), &thread, mainWindow);
    connection->SetView(connectionView->MakeLink());
    windows.push_back(Window(UIMGR_DLG_INSTR_CONNECT, connection, connectionView,
        [owner = connection.get(), &registry] {
            owner->SetInstrMgrThread(registry.instrMgrThread);
            owner->OnShowWindow();
        }));

    // The seven device control sheets (UIMGR_DLG_AD9081 ... UIMGR_DLG_FMCDAQ2)
    // take their places here, in the order AD9081, AD9082, AD9172, AD9361,
    // ADRV9009, AD9371, FMCDAQ2.

    thread.SetWindows(std::move(windows), std::move(fileView));
}
