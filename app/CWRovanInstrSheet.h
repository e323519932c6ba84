#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/CKDlgPageState.h"
#include "app/CKInstrSheetFamily.h"
#include "app/CKInstrSheetServers.h"
#include "app/CKSheetLayout.h"
#include "app/CWRovanInstrCommonPage.h"
#include "app/CWRovanInstrRcvrPage.h"
#include "app/CWRovanInstrXmtrPage.h"
#include "app/CWRovanSheet.h"
#include "instrument/CKInstrIIOPolydyneSettings.h"

// A board family's device control sheet: a common page, one page per
// transmitter and one per receiver of the family, in that tab order. It
// lives on the thread that hosts it (the user-interface manager's), where
// it makes its blocking requests to the instrument manager and the
// multi-file data manager; its window (ISheetView) lives on the GUI thread.
//
// How the user-interface manager uses it: construct it with the family of
// a UIMGR_DLG_ type and its transmitter and receiver counts, give it the two
// threads, and give it the view that the GUI thread built from Layout();
// then call ShowDialog for each TQMSG_SHOW_DIALOG of its type.
class CWRovanInstrSheet : public CWRovanSheet
{
public:
    CWRovanInstrSheet(const CKInstrSheetFamily& family, int numXmtrs, int numRcvrs);
    CWRovanInstrSheet(const CWRovanInstrSheet&) = delete;
    CWRovanInstrSheet& operator=(const CWRovanInstrSheet&) = delete;

    void SetInstrMgrThread(CWUIThread* thread) { servers.instrMgr = thread; }
    void SetMultiDataMgrThread(CWUIThread* thread) { servers.multiDataMgr = thread; }

    // What the view is built from.
    CKSheetLayout Layout() const;

    // Every page's updates, in tab order, from the instrument manager's
    // record, its backoff and the data manager's file names. Errors are
    // shown; the pages not reached get no updates.
    std::vector<CKDlgPageState> RefreshSettings() override;
    // Sends the backoff, each transmitter's file name and then the record
    // built from the pages; hides the sheet, or after an error leaves it
    // shown. Values the pages have no control for travel as read when the
    // sheet was shown.
    void OnOKButton(std::vector<CKDlgPageState> pages) override;

    const CKInstrSheetFamily& family;
    const int numXmtrs;
    const int numRcvrs;
    const int numXmtrPages;
    const int numRcvrPages;

private:
    std::string Trace(const char* method) const;
    bool SendSettings(const std::vector<CKDlgPageState>& pages);
    void CarryOver(CKInstrIIOPolydyneSettings& record) const;

    CKInstrSheetServers servers;
    CWRovanInstrCommonPage commonPage;
    std::vector<CWRovanInstrXmtrPage> xmtrPages;
    std::vector<CWRovanInstrRcvrPage> rcvrPages;
    // The record read when the sheet was last shown.
    std::optional<CKInstrIIOPolydyneSettings> shown;
};
