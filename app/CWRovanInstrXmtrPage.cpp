/*
 * Handles one transmitter page: it fills the page from a transmitter entry and from the file name
 * the multi-file data manager holds for the page's channel, and writes both back.
 * ShowFileParameters reads an IQ file's header to show its duration, point count and sample rate.
 * It is static so that the sheet's file-chosen callback can use it without a page object.
 * RefreshSettings calls it with errors suppressed, while the callback shows them.
 */
#include "app/CWRovanInstrXmtrPage.h"

#include "app/CKShowErrors.h"
#include "core/CKCFormat.h"
#include "core/CKDlgUtils.h"
#include "core/CKUnitsModel.h"
#include "instrument/CKInstrXmtrRecord.h"
#include "iqfiles/CKIQFileInfo.h"
#include "iqfiles/CKIQReaderSet.h"
#include "iqfiles/CKMultiDataMgr.h"

namespace {

// The length limits passed to the page's reads: kMaxField for number fields, kMaxFileName for the
// file name.
constexpr size_t kMaxField = 63;
constexpr size_t kMaxFileName = 259;

// The reader of a name, by the readers' own name tests in this order.
CKIQFormat FormatOf(const std::wstring& name)
{
    // The tests run in this order and the first match wins; a name that passes none throws, which
    // ShowFileParameters catches.
    if (CKSIQFile::IsSIQFile(name.c_str()))
        return CKIQFormat::SIQ;
    if (CKIQBinFile::IsIQBinFile(name.c_str()))
        return CKIQFormat::IQBin;
    if (CKIQTxtFile::IsIQTxtFile(name.c_str()))
        return CKIQFormat::IQTxt;
    if (CKRSWvdhFile::IsWvdhFile(name.c_str()))
        return CKIQFormat::RSWvdh;
    throw CKError("The extension of the specified file does not match a supported file format.");
}

void ShowValue(const CKDlgValueText& text, int valueId, int unitsId, CKDlgPageState& page)
{
    page.texts[valueId] = text.value;
    // The units text is written only when the formatted value carries one; otherwise the units
    // control keeps its current text.
    if (text.units)
        page.texts[unitsId] = *text.units;
}

} // namespace

// Pairs of description and patterns separated by '|', ended by an empty pair.
const wchar_t* const CWRovanInstrXmtrPage::kFileFilter
    = L"All Files|*.iqbin;*.iqtxt;*.siqd;*.wvd|IQBin Files|*.iqbin|IQTxt Files|*.iqtxt|Siqd Files|*.siqd|"
      L"RS wvd Files|*.wvd||";

CWRovanInstrXmtrPage::CWRovanInstrXmtrPage(const CKInstrSheetFamily& family, const CKInstrSheetServers& servers,
    int channelIndex)
    : channelIndex(channelIndex)
    , family(family)
    , servers(servers)
{
}

std::string CWRovanInstrXmtrPage::Trace(const char* method) const
{
    return std::string(family.xmtrClass) + "::" + method;
}

CKDlgPageState CWRovanInstrXmtrPage::ShowFileParameters(const CKInstrSheetFamily& family, const std::wstring& name,
    bool showErrors)
{
    const CKInstrXmtrIds& ids = family.xmtr;
    CKDlgPageState page;
    // Time and point count are set to zero before the file is opened, so a failure leaves those
    // cleared values.
    ShowValue(CKDlgUtils::TimeValueText(0.0), ids.timeValue, ids.timeUnits, page);
    page.texts[ids.numPoints] = L"0";
    try {
        const CKIQFormat format = FormatOf(name);
        CKIQReaderSet readers;
        readers.SetFileName(format, name.c_str());
        CKIQFileInfo fileInfo;
        readers.GetFileInfo(format, CKTxtFileSettings {}, fileInfo);
        const int64_t n = fileInfo.numSamples;
        const double rate = fileInfo.sampleRate;
        // A file without a rate has no duration to show.
        const double seconds = rate > 0.0 ? static_cast<double>(n) / rate : 0.0;
        ShowValue(CKDlgUtils::TimeValueText(seconds), ids.timeValue, ids.timeUnits, page);
        // The cast to long long matches %lld whatever type int64_t is on the platform.
        page.texts[ids.numPoints] = CKCFormat::FormatW("%lld", static_cast<long long>(n));
        ShowValue(CKDlgUtils::SampleRateValueText(rate), ids.rateValue, ids.rateUnits, page);
    } catch (...) {
        // Every failure comes before the contents are filled: they stay cleared.
        if (showErrors) {
            // Taken inside the catch, where the current exception is still active, and given this
            // method's trace before it is shown.
            CKError e = CKErrorBoundary::CurrentError();
            e.AddTrace((std::string(family.xmtrClass) + "::ShowFileParameters").c_str());
            CKErrorDlg::ShowError(std::move(e));
        }
    }
    return page;
}

void CWRovanInstrXmtrPage::RefreshSettings(const CKInstrXmtrRecord* entry, CKDlgPageState& page)
{
    if (entry == nullptr)
        return;
    const CKInstrXmtrIds& ids = family.xmtr;
    CKShowErrors(Trace("RefreshSettings"), [&] {
        page.checks[ids.on] = entry->on;
        if (ids.attenuation != 0)
            page.texts[ids.attenuation] = CKCFormat::FormatW("%d", entry->attendB);
        if (ids.freq != 0)
            page.SetUnitsValue(ids.freq, ids.freqUnits, UNITS_GHZ, entry->centerFreq, "%.3lf");
        std::wstring name;
        // The channel index selects which transmitter's file name the data manager returns.
        CKInstrSheetServers::Use(servers.multiDataMgr).GetParam(MULTIDATAMGR_PARAM_IQ_FILE_NAME, channelIndex, name);
        page.texts[ids.fileName] = name;
        // An empty name skips the file inspection, so a channel with no file shows only the empty
        // name.
        if (!name.empty()) {
            const CKDlgPageState contents = ShowFileParameters(family, name, false);
            // Only the texts are merged, replacing any already set under the same id.
            for (const auto& [id, text] : contents.texts)
                page.texts[id] = text;
        }
    });
}

void CWRovanInstrXmtrPage::CheckWholeNumbers(const CKDlgPageState& page) const
{
    int attenuation = 0;
    page.ReadInt(family.xmtr.attenuation, kMaxField, attenuation);
}

// Fields without a control take the values of a new entry, except the
// phase, which keeps the entry's; a text that does not start with a number
// gives the new entry's value.
void CWRovanInstrXmtrPage::GetSettings(const CKDlgPageState& page, CKInstrXmtrRecord* entry)
{
    if (entry == nullptr)
        return;
    const CKInstrXmtrIds& ids = family.xmtr;
    const CKInstrXmtrRecord fresh;
    CKShowErrors(Trace("GetSettings"), [&] {
        entry->on = page.Checked(ids.on);
        // The fresh value goes in first, so a text that does not start with a number leaves the
        // new entry's attenuation.
        entry->attendB = fresh.attendB;
        page.ReadInt(ids.attenuation, kMaxField, entry->attendB);
        double freq = 0.0;
        entry->centerFreq = page.ReadDouble(ids.freq, kMaxField, freq) ? freq * page.Multiplier(ids.freqUnits)
                                                                       : fresh.centerFreq;
        // The name is sent even when empty, read up to kMaxFileName characters, inside the same
        // error handler as the entry fields.
        CKInstrSheetServers::Use(servers.multiDataMgr)
            .SetParam(MULTIDATAMGR_PARAM_IQ_FILE_NAME, channelIndex, page.Text(ids.fileName, kMaxFileName));
    });
}
