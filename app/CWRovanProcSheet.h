#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/CKDlgPageState.h"
#include "app/CKSheetLayout.h"
#include "app/CWRovanSheet.h"
#include "dsp/CKSampleRateMgrSettings.h"

class CWUIThread;

// The Transmitter Processing or Receiver Processing sheet: one page per
// channel, each editing that channel's processing settings on the engine.
// It lives on the thread that hosts it (the user-interface manager's),
// where it makes its blocking requests to the engine thread; its window
// (ISheetView) lives on the GUI thread.
//
// How the user-interface manager uses it: construct it with its kind and
// the channel count, give it the engine thread and the view that the GUI
// thread built from Layout(), then call ShowDialog for each
// TQMSG_SHOW_DIALOG of UIMGR_DLG_XMTR_PROC or UIMGR_DLG_RCVR_PROC.
class CWRovanProcSheet : public CWRovanSheet
{
public:
    enum class Kind { Xmtr, Rcvr };

    CWRovanProcSheet(Kind kind, int numPages);

    void SetEngineThread(CWUIThread* thread) { engineThread = thread; }

    // What the view is built from.
    CKSheetLayout Layout() const;

    // Every page's updates from the engine's settings of its channel. The
    // first error stops and is shown; later pages get no updates.
    std::vector<CKDlgPageState> RefreshSettings() override;
    // Sends each channel in turn, starting from that channel's settings as
    // read when the sheet was shown; hides the sheet. An error stops and is
    // shown: the channels sent keep their new settings and the sheet stays.
    void OnOKButton(std::vector<CKDlgPageState> pages) override;

    const Kind kind;
    const int numPages;

private:
    std::string Trace(const char* method) const;
    int ParamId() const;

    CWUIThread* engineThread = nullptr;
    // Each channel's settings as read when the sheet was last shown.
    std::vector<std::optional<CKSampleRateMgrSettings>> shown;
};
