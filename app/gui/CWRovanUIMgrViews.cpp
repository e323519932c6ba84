/*
 * Builds each modeless window the user-interface manager can show: the find dialog, the
 * transmitter and receiver processing sheets, the active plots dialog, the instrument connection
 * dialog and seven instrument control sheets. For each one, the owner is made first, then its view
 * parented to the main window, and then the owner is linked to that view. Each pair goes into a
 * list with a show callback that the manager runs. The list keeps creation order and goes to the
 * thread in one call at the end.
 */
#include "app/gui/CWRovanUIMgrViews.h"

#include "app/CKInstrSheetFamily.h"
#include "app/CWRovanActivePlotsDlg.h"
#include "app/CWRovanInstrSheet.h"
#include "app/CWRovanProcSheet.h"
#include "app/CWRovanProcFindDlg.h"
#include "app/CWRovanThreadRegistry.h"
#include "app/CWRovanUIMgrDialogs.h"
#include "app/CWRovanUIMgrThread.h"
#include "app/gui/CWRovanActivePlotsView.h"
#include "app/gui/CWRovanProcFindView.h"
#include "app/gui/CWRovanSheetView.h"
#include "app/gui/CWRovanWindowState.h"
#include "instrument/CWUIInstrMultiConnDlg.h"
#include "instrument/gui/CWUIInstrMultiConnView.h"

namespace {

template <class Owner>
CWRovanUIMgrWindow Window(int type, std::shared_ptr<Owner> owner, QWidget* view, std::function<void()> show)
{
    // The window state is built here on the GUI thread, as CWRovanWindowState requires, so it can
    // follow the view's show and hide events.
    return { type, std::move(owner), std::make_shared<CWRovanWindowState>(view), std::move(show) };
}

// A property sheet and its window; the sheet tells shown from hidden itself.
template <class Sheet>
void AddSheet(std::vector<CWRovanUIMgrWindow>& windows, int type, const std::shared_ptr<Sheet>& sheet,
    CWRovanUIMgrThread& thread, QWidget* mainWindow, std::function<void()> show)
{
    // The view holds only raw pointers to the sheet and the thread; the shared pointer stored in
    // windows is what owns the sheet.
    auto* view = new CWRovanSheetView(sheet->Layout(), sheet.get(), &thread, mainWindow);
    sheet->SetView(view->MakeLink());
    windows.push_back({ type, sheet, nullptr, std::move(show) });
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

    // One loop makes both processing sheets, the transmitter one sized by thread.numXmtrs and the
    // receiver one by thread.numRcvrs.
    for (auto [type, kind] : { std::pair { UIMGR_DLG_XMTR_PROC, CWRovanProcSheet::Kind::Xmtr },
             { UIMGR_DLG_RCVR_PROC, CWRovanProcSheet::Kind::Rcvr } }) {
        auto sheet = std::make_shared<CWRovanProcSheet>(
            kind, kind == CWRovanProcSheet::Kind::Xmtr ? thread.numXmtrs : thread.numRcvrs);
        // The registry is captured by reference, so engineThread is read each time the sheet is
        // shown rather than now; this is why the registry must outlive the windows.
        AddSheet(windows, type, sheet, thread, mainWindow, [owner = sheet.get(), &registry] {
            owner->SetEngineThread(registry.engineThread);
            owner->ShowDialog();
        });
    }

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

    // Seven control sheets; CKInstrSheetFamily::Of picks each sheet's family from its dialog type,
    // and every sheet gets the instrument and multi-data manager threads when it is shown.
    for (int type : { UIMGR_DLG_AD9081, UIMGR_DLG_AD9082, UIMGR_DLG_AD9172, UIMGR_DLG_AD9361, UIMGR_DLG_ADRV9009,
             UIMGR_DLG_AD9371, UIMGR_DLG_FMCDAQ2 }) {
        auto sheet =
            std::make_shared<CWRovanInstrSheet>(CKInstrSheetFamily::Of(type), thread.numXmtrs, thread.numRcvrs);
        AddSheet(windows, type, sheet, thread, mainWindow, [owner = sheet.get(), &registry] {
            owner->SetInstrMgrThread(registry.instrMgrThread);
            owner->SetMultiDataMgrThread(registry.multiDataMgrThread);
            owner->ShowDialog();
        });
    }

    // Hands over the whole list only after every view exists.
    thread.SetWindows(std::move(windows), std::move(fileView));
}
