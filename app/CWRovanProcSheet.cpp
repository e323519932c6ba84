/*
 * Runs the Transmitter or Receiver Processing sheet. Layout builds one page per channel.
 * RefreshSettings reads each channel's record from the engine and keeps a copy in shown.
 * OnOKButton lays the edited pages over those copies and sends them back. The kind selects the
 * page class, the engine parameter id and the trace name.
 */
#include "app/CWRovanProcSheet.h"

#include <algorithm>
#include <vector>

#include "app/CKShowErrors.h"
#include "app/CWRovanEngineParams.h"
#include "app/CWRovanRcvrProcPage.h"
#include "app/CWRovanXmtrProcPage.h"
#include "core/CWUIThread.h"

CWRovanProcSheet::CWRovanProcSheet(Kind kind, int numPages)
    : kind(kind)
    , numPages(std::max(numPages, 0))
    , shown(this->numPages)
{
}

std::string CWRovanProcSheet::Trace(const char* method) const
{
    return std::string(kind == Kind::Xmtr ? "CWRovanXmtrProcSheet::" : "CWRovanRcvrProcSheet::") + method;
}

int CWRovanProcSheet::ParamId() const
{
    return kind == Kind::Xmtr ? ENGINE_PARAM_XMTR_PROC_SETTINGS : ENGINE_PARAM_RCVR_PROC_SETTINGS;
}

CKSheetLayout CWRovanProcSheet::Layout() const
{
    CKSheetLayout layout;
    layout.caption = kind == Kind::Xmtr ? L"Transmitter Processing" : L"Receiver Processing";
    for (int i = 0; i < numPages; ++i)
        layout.pages.push_back(kind == Kind::Xmtr ? CWRovanXmtrProcPage::Layout(i) : CWRovanRcvrProcPage::Layout(i));
    return layout;
}

std::vector<CKDlgPageState> CWRovanProcSheet::RefreshSettings()
{
    std::vector<CKDlgPageState> pages(numPages);
    // Clearing first means a page whose read fails, or is never reached, keeps no record from an
    // earlier showing.
    std::fill(shown.begin(), shown.end(), std::nullopt);
    CKShowErrors(Trace("RefreshSettings"), [&] {
        if (engineThread == nullptr)
            throw CKError(CKERR_NULL_INPUT_DATA);
        for (int i = 0; i < numPages; ++i) {
            // The page index is also the channel index passed with the engine parameter.
            shown[i] = engineThread->GetParamRecord<CKSampleRateMgrSettings>(ParamId(), i, GSD_TYPE_VOID_PTR);
            if (kind == Kind::Xmtr)
                CWRovanXmtrProcPage::RefreshSettings(&*shown[i], pages[i]);
            else
                CWRovanRcvrProcPage::RefreshSettings(&*shown[i], pages[i]);
        }
    });
    return pages;
}

void CWRovanProcSheet::OnOKButton(std::vector<CKDlgPageState> pages)
{
    Layout().Locate(pages);
    const bool sent = CKShowErrors(Trace("OnOKButton"), [&] {
        if (engineThread == nullptr)
            throw CKError(CKERR_NULL_INPUT_DATA);
        // Every page is read before any is sent: a page that refuses its
        // values (a whole number beyond an int) leaves every channel as it was.
        std::vector<CKSampleRateMgrSettings> records;
        // Stops at the shorter of numPages and pages, so extra page states are ignored and missing
        // ones leave their channels unsent.
        for (int i = 0; i < numPages && i < static_cast<int>(pages.size()); ++i) {
            // Fields without a control keep this channel's own values.
            CKSampleRateMgrSettings& record = records.emplace_back(shown[i].value_or(CKSampleRateMgrSettings {}));
            if (kind == Kind::Xmtr)
                CWRovanXmtrProcPage::GetSettings(pages[i], &record);
            else
                CWRovanRcvrProcPage::GetSettings(pages[i], &record);
        }
        // Sending starts only after every page has been read. Channels go in order, and an error
        // stops the loop with earlier channels already changed.
        for (size_t i = 0; i < records.size(); ++i)
            engineThread->SetParam(ParamId(), static_cast<int>(i), static_cast<void*>(&records[i]));
    });
    // sent is false when an error was shown.
    FinishOK(sent);
}
