#include "instrument/CWUIInstrMultiConnDlg.h"

#include <cwctype>

#include "core/CKCFormat.h"
#include "core/CKErrorBoundary.h"
#include "core/CKErrorDlg.h"
#include "core/CWUIThread.h"
#include "instrument/CKInstrIIOPolydyneSettings.h"
#include "instrument/CWInstrIIOPolydyneMgrThread.h"

namespace {

constexpr int kDefaultModel = 12;

// Runs step; an error gets "CWUIInstrMultiConnDlg::<method>" and is shown.
// True when step succeeded.
template <class Step>
bool ShowErrors(const char* trace, Step&& step)
{
    try {
        step();
        return true;
    } catch (...) {
        CKError e = CKErrorBoundary::CurrentError();
        e.AddTrace(trace);
        CKErrorDlg::ShowError(std::move(e));
        return false;
    }
}

// One unsigned number as the C conversion "%u" reads it: leading white
// space, an optional sign, at least one digit; the value wraps modulo 2^32.
bool ReadUnsigned(const wchar_t*& p, uint32_t& value)
{
    while (std::iswspace(static_cast<wint_t>(*p)))
        ++p;
    const bool negative = *p == L'-';
    if (*p == L'-' || *p == L'+')
        ++p;
    if (*p < L'0' || *p > L'9')
        return false;
    uint32_t number = 0;
    for (; *p >= L'0' && *p <= L'9'; ++p)
        number = number * 10 + static_cast<uint32_t>(*p - L'0');
    value = negative ? 0u - number : number;
    return true;
}

} // namespace

const std::array<CWUIInstrMultiConnDlg::ListEntry, CWUIInstrMultiConnDlg::kNumModels> CWUIInstrMultiConnDlg::kModels {{
    { L"FMCOMMS3", 12 },
    { L"ADRV9361", 2 },
    { L"ADALM-Pluto 2Rx 2Tx", 16 },
    { L"AD9371", 4 },
    { L"ADRV9009", 5 },
    { L"FMCDAQ2", 10 },
    { L"AD9081", 9 },
    { L"AD9082", 14 },
    { L"AD9172", 15 },
}};

const std::array<CWUIInstrMultiConnDlg::ListEntry, 2> CWUIInstrMultiConnDlg::kConnections {{
    { L"IIO over LAN", CKInstrIIOPolydyneSettings::CONNECTION_LAN },
    { L"IIO over USB (Auto)", CKInstrIIOPolydyneSettings::CONNECTION_USB },
}};

CWUIInstrMultiConnDlg::CWUIInstrMultiConnDlg(int numRcvrs)
    : numRcvrs(numRcvrs)
{
}

int CWUIInstrMultiConnDlg::ModelEntryOf(int model)
{
    for (int i = 0; i < kNumModels; ++i) {
        if (kModels[i].code == model)
            return i;
    }
    return 0;
}

// The Pluto shows USB unless the record says LAN; the other listed models
// always show LAN; a model outside the list shows the record's type.
int CWUIInstrMultiConnDlg::ConnectionEntryOf(int model, int connectionType)
{
    switch (model) {
    case 2:
    case 4:
    case 5:
    case 9:
    case 10:
    case 12:
    case 14:
    case 15:
        return 0;
    case 16:
        return connectionType == CKInstrIIOPolydyneSettings::CONNECTION_LAN ? 0 : 1;
    default:
        return connectionType == CKInstrIIOPolydyneSettings::CONNECTION_USB ? 1 : 0;
    }
}

// Up to four dotted numbers, stopping at the first that does not parse;
// missing numbers are 0 and each number keeps its low byte.
uint32_t CWUIInstrMultiConnDlg::PackAddress(const std::wstring& text)
{
    uint32_t bytes[4] = {};
    const wchar_t* p = text.c_str();
    for (int i = 0; i < 4; ++i) {
        if (!ReadUnsigned(p, bytes[i]))
            break;
        if (*p != L'.')
            break;
        ++p;
    }
    uint32_t address = 0;
    for (uint32_t byte : bytes)
        address = (address << 8) | (byte & 0xFF);
    return address;
}

CKInstrMultiConnForm CWUIInstrMultiConnDlg::FormOf(const CKInstrIIOPolydyneSettings& settings)
{
    CKInstrMultiConnForm form;
    form.modelEntry = ModelEntryOf(settings.model);
    form.connectionEntry = ConnectionEntryOf(settings.model, settings.connectionType);
    if (settings.ipAddress && !settings.ipAddress->empty())
        form.address = PackAddress(*settings.ipAddress);
    return form;
}

void CWUIInstrMultiConnDlg::OnShowWindow()
{
    CKInstrMultiConnForm form;
    ShowErrors("CWUIInstrMultiConnDlg::OnShowWindow", [&] {
        if (instrMgrThread == nullptr)
            throw CKError(CKERR_NULL_INPUT_DATA);
        form = FormOf(instrMgrThread->GetParamRecord<CKInstrIIOPolydyneSettings>(
            INSTRMGR_PARAM_SETTINGS, 0, GSD_TYPE_VOID_PTR));
    });
    // The dialog opens even when the settings could not be read.
    if (view)
        view->ShowForm(form);
}

void CWUIInstrMultiConnDlg::OnApplyButton(const ApplyValues& values)
{
    const bool applied = ShowErrors("CWUIInstrMultiConnDlg::OnApplyButton", [&] {
        if (instrMgrThread == nullptr)
            throw CKError(CKERR_NULL_INPUT_DATA);
        CKInstrIIOPolydyneSettings settings(numXmtrs, numRcvrs);
        const bool modelSelected = values.modelEntry >= 0 && values.modelEntry < kNumModels;
        settings.model = modelSelected ? kModels[values.modelEntry].code : kDefaultModel;
        settings.connectionType = kConnections[values.connectionEntry == 1 ? 1 : 0].code;
        const std::wstring address = CKCFormat::FormatW("%d.%d.%d.%d", values.address[0], values.address[1],
            values.address[2], values.address[3]);
        settings.SetIPAddress(address.c_str());
        settings.applyModel = true;
        settings.applyConnection = true;
        instrMgrThread->SetParam(INSTRMGR_PARAM_SETTINGS, 0, static_cast<void*>(&settings));
    });
    if (!view)
        return;
    if (applied)
        view->HideDialog();
    else
        view->EnableDialog();
}
