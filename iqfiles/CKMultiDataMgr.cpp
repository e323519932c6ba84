/*
 * Keeps four file slots, each with a name, a type recognised from that name, text-file settings
 * and its own reader set, and reaches every slot through SlotAt, which checks the index. Setting a
 * name first derives the root name, then the type, and hands the name to the slot's readers under
 * the format mapped from that type. Information and read requests map the stored type to a
 * CKIQFormat and pass the slot's text settings, with the shared DPG normalise flag, to those
 * readers. SaveSettings and RecallSettings store and restore each slot under keys built from its
 * index.
 */
#include "iqfiles/CKMultiDataMgr.h"

#include "core/CKAppSettings.h"
#include "core/CKCFormat.h"
#include "iqfiles/CKFileUtils.h"
#include "iqfiles/CKIQDataRecord.h"
#include "iqfiles/CKIQFileNames.h"
#include "core/CKTraced.h"
#include "iqfiles/CKWriteRSWvFile.h"

namespace {

bool IsTxtFileType(int type)
{
    // Relies on the text codes being one contiguous run, 6 to 13 inclusive; a new text code must
    // stay inside that run, or this test must change.
    return type >= MULTIDATAMGR_FILE_AGILENT_VSA_TXT && type <= MULTIDATAMGR_FILE_ADI_DPG_TXT_BLOCKS;
}

// Both generic TIQ codes, text and CSV, map to the same TxtTIQ format; NONE and any unknown code
// give CKIQFormat::None.
CKIQFormat FormatOf(int inputFileType)
{
    switch (inputFileType) {
    case MULTIDATAMGR_FILE_XDAT:
        return CKIQFormat::Xdat;
    case MULTIDATAMGR_FILE_SIQ:
        return CKIQFormat::SIQ;
    case MULTIDATAMGR_FILE_IQBIN:
        return CKIQFormat::IQBin;
    case MULTIDATAMGR_FILE_IQTXT:
        return CKIQFormat::IQTxt;
    case MULTIDATAMGR_FILE_AGILENT_BIN:
        return CKIQFormat::AgilentBin;
    case MULTIDATAMGR_FILE_AGILENT_VSA_TXT:
        return CKIQFormat::AgilentVSATxt;
    case MULTIDATAMGR_FILE_ADI_VSA_TXT:
        return CKIQFormat::ADIVSATxt;
    case MULTIDATAMGR_FILE_ADI_VSA_TXT_USEC:
        return CKIQFormat::ADIVSATxtUsec;
    case MULTIDATAMGR_FILE_GENERIC_TXT_IQ:
        return CKIQFormat::TxtIQ;
    case MULTIDATAMGR_FILE_GENERIC_TXT_TIQ:
    case MULTIDATAMGR_FILE_GENERIC_CSV_TIQ:
        return CKIQFormat::TxtTIQ;
    case MULTIDATAMGR_FILE_ADI_DPG_TXT_INTERLEAVED:
        return CKIQFormat::DpgInterleaved;
    case MULTIDATAMGR_FILE_ADI_DPG_TXT_BLOCKS:
        return CKIQFormat::DpgBlocks;
    case MULTIDATAMGR_FILE_RS_WVDH:
        return CKIQFormat::RSWvdh;
    case MULTIDATAMGR_FILE_RS_WV:
        return CKIQFormat::RSWv;
    default:
        return CKIQFormat::None;
    }
}

// Example: slot 0 and "File active" give "DataManager:File 0:File active"; the key index starts at
// 0, while the readers' owner names start at 1.
std::wstring SlotKey(int k, const wchar_t* name)
{
    return L"DataManager:File " + std::to_wstring(k) + L":" + name;
}

} // namespace

CKMultiDataMgr::CKMultiDataMgr()
{
    // Slot k's readers are named "Transmitter k+1", so slots 0 to 3 appear as transmitters 1 to 4
    // in their errors.
    for (int k = 0; k < numSlots; ++k)
        fileSlots[static_cast<size_t>(k)].readers.SetOwner(CKCFormat::Format("Transmitter %d", k + 1));
}

CKMultiDataMgr::Slot& CKMultiDataMgr::SlotAt(int k)
{
    if (k < 0 || k >= numSlots)
        throw CKError("Invalid file index.");
    return fileSlots[static_cast<size_t>(k)];
}

const CKMultiDataMgr::Slot& CKMultiDataMgr::SlotAt(int k) const
{
    // The const overload reuses the checking overload; the cast only gains access, and no slot is
    // changed.
    return const_cast<CKMultiDataMgr*>(this)->SlotAt(k);
}

void CKMultiDataMgr::SetIsFileActive(bool active, int k)
{
    // Each accessor runs its body through CKTraced under its own method name, so an invalid index
    // throws from SlotAt inside that call.
    CKTraced("CKMultiDataMgr::SetIsFileActive", [&] { SlotAt(k).fileActive = active; });
}

void CKMultiDataMgr::SetTxtSampleRate(double rate, int k)
{
    CKTraced("CKMultiDataMgr::SetTxtSampleRate", [&] { SlotAt(k).txtSampleRate = rate; });
}

void CKMultiDataMgr::SetTxtCenterFreq(double freq, int k)
{
    CKTraced("CKMultiDataMgr::SetTxtCenterFreq", [&] { SlotAt(k).txtCenterFreq = freq; });
}

void CKMultiDataMgr::SetTxtFileType(int type, int k)
{
    CKTraced("CKMultiDataMgr::SetTxtFileType", [&] {
        Slot& slot = SlotAt(k);
        // A value outside 6 to 13 is dropped without an error and the previous text type stays.
        if (IsTxtFileType(type))
            slot.txtFileType = type;
    });
}

void CKMultiDataMgr::SetIQFileName(const wchar_t* name, int k)
{
    CKTraced("CKMultiDataMgr::SetIQFileName", [&] {
        Slot& slot = SlotAt(k);
        if (name == nullptr)
            throw CKError("Attempt to set file name to a Null string.");
        slot.fileName = name;
        // An empty name is stored, but the root name, type and readers are left as they were, so
        // they still describe the previous file.
        if (slot.fileName.empty())
            return;
        // The root name must come first: SetRootFileName resets the type to NONE, and
        // HandleNewFile then sets the type from the new name; the other order would lose the type.
        SetRootFileName(k);
        HandleNewFile(k);
    });
}

// A root name that cannot be made leaves the slot without one.
void CKMultiDataMgr::SetRootFileName(int k)
{
    Slot& slot = SlotAt(k);
    // Both are cleared before the attempt, so a name that GetName rejects leaves neither a stale
    // root name nor a stale type.
    slot.rootFileName.clear();
    slot.inputFileType = MULTIDATAMGR_FILE_NONE;
    std::wstring root;
    try {
        CKFileUtils::GetName(slot.fileName.c_str(), root);
    } catch (const CKError&) {
        return;
    }
    slot.rootFileName = root;
}

void CKMultiDataMgr::HandleNewFile(int k)
{
    CKTraced("CKMultiDataMgr::HandleNewFile", [&] {
        Slot& slot = SlotAt(k);
        // Uses the slot's current text type; an unrecognised name gives NONE, and the readers then
        // receive the name under CKIQFormat::None.
        slot.inputFileType = GetInputFileTypeFromName(slot.fileName, slot.txtFileType);
        slot.readers.SetFileName(FormatOf(slot.inputFileType), slot.fileName.c_str());
    });
}

// The first test that matches decides, so a ".bin.txt" name is an Agilent
// file whatever the text type, and ".wvh" is tested before ".wv".
int CKMultiDataMgr::GetInputFileTypeFromName(const std::wstring& name, int txtFileType)
{
    const wchar_t* text = name.c_str();
    if (name.empty())
        return MULTIDATAMGR_FILE_NONE;
    if (CKIQFileNames::ContainsExtension(text, { ".XHDR", ".XDAT", ".XMRK" }))
        return MULTIDATAMGR_FILE_XDAT;
    if (CKSIQFile::IsSIQFile(text))
        return MULTIDATAMGR_FILE_SIQ;
    if (CKAgilentBinFile::IsBinFileName(text))
        return MULTIDATAMGR_FILE_AGILENT_BIN;
    if (CKIQBinFile::IsIQBinFile(text))
        return MULTIDATAMGR_FILE_IQBIN;
    if (CKIQTxtFile::IsIQTxtFile(text))
        return MULTIDATAMGR_FILE_IQTXT;
    if (CKRSWvdhFile::IsWvdhFile(text))
        return MULTIDATAMGR_FILE_RS_WVDH;
    if (CKWriteRSWvFile::IsWvFileName(text))
        return MULTIDATAMGR_FILE_RS_WV;
    if (CKIQFileNames::ContainsExtension(text, { ".TXT" }))
        return IsTxtFileType(txtFileType) ? txtFileType : MULTIDATAMGR_FILE_NONE;
    if (CKIQFileNames::ContainsExtension(text, { ".CSV" }))
        return txtFileType == MULTIDATAMGR_FILE_GENERIC_CSV_TIQ ? txtFileType : MULTIDATAMGR_FILE_NONE;
    return MULTIDATAMGR_FILE_NONE;
}

bool CKMultiDataMgr::GetIsFileActive(int k) const
{
    return CKTraced("CKMultiDataMgr::GetIsFileActive", [&] { return SlotAt(k).fileActive; });
}

int CKMultiDataMgr::GetTxtFileType(int k) const
{
    return CKTraced("CKMultiDataMgr::GetTxtFileType", [&] { return SlotAt(k).txtFileType; });
}

double CKMultiDataMgr::GetTxtSampleRate(int k) const
{
    return CKTraced("CKMultiDataMgr::GetTxtSampleRate", [&] { return SlotAt(k).txtSampleRate; });
}

double CKMultiDataMgr::GetTxtCenterFreq(int k) const
{
    return CKTraced("CKMultiDataMgr::GetTxtCenterFreq", [&] { return SlotAt(k).txtCenterFreq; });
}

int CKMultiDataMgr::GetInputFileType(int k) const
{
    return CKTraced("CKMultiDataMgr::GetInputFileType", [&] { return SlotAt(k).inputFileType; });
}

std::wstring CKMultiDataMgr::GetIQFileName(int k) const
{
    return CKTraced("CKMultiDataMgr::GetIQFileName", [&] { return SlotAt(k).fileName; });
}

std::wstring CKMultiDataMgr::GetRootFileName(int k) const
{
    return CKTraced("CKMultiDataMgr::GetRootFileName", [&] { return SlotAt(k).rootFileName; });
}

// A type that the name did not give (a text file named before its slot had a
// text type) is recomputed, and the name goes to the reader of the new type.
CKMultiDataMgr::Slot& CKMultiDataMgr::SlotWithFile(int k)
{
    Slot& slot = SlotAt(k);
    // A slot without a name fails here, before any type is recomputed.
    if (slot.fileName.empty())
        slot.readers.ThrowNoFile();
    if (slot.inputFileType == MULTIDATAMGR_FILE_NONE)
        HandleNewFile(k);
    return slot;
}

CKTxtFileSettings CKMultiDataMgr::TxtSettings(const Slot& slot) const
{
    // Built on each request, so a change of rate, frequency or normalise flag applies to the next
    // request without reopening anything.
    return { slot.txtSampleRate, slot.txtCenterFreq, normalizeDpgData };
}

CKIQFileInfo CKMultiDataMgr::GetIQFileInfo(int k)
{
    return CKTraced("CKMultiDataMgr::GetIQFileInfo", [&] {
        Slot& slot = SlotWithFile(k);
        CKIQFileInfo info;
        slot.readers.GetFileInfo(FormatOf(slot.inputFileType), TxtSettings(slot), info);
        return info;
    });
}

CKModFileInfo CKMultiDataMgr::GetModFileInfo(int k)
{
    return CKTraced("CKMultiDataMgr::GetModFileInfo", [&] {
        Slot& slot = SlotWithFile(k);
        // SlotWithFile may recompute the type and still find none; such a file is refused here
        // rather than passed to the readers as None.
        if (slot.inputFileType == MULTIDATAMGR_FILE_NONE)
            throw CKError("Unsupported input file type.");
        CKModFileInfo info;
        slot.readers.GetModFileInfo(FormatOf(slot.inputFileType), info);
        return info;
    });
}

// Reads by the stored type: a slot whose type is not known reads nothing and
// says so.
void CKMultiDataMgr::ReadFileData(CKIQDataRecord* record, int k)
{
    CKTraced("CKMultiDataMgr::ReadFileData", [&] {
        Slot& slot = SlotAt(k);
        if (record == nullptr)
            throw CKError("Null pointer to input data.");
        if (slot.fileName.empty())
            slot.readers.ThrowNoFile();
        // A block request of zero or fewer samples resets the caller's record and returns before
        // the readers are called.
        if (record->blockRead && record->numSamples <= 0) {
            record->Reset();
            return;
        }
        slot.readers.ReadFileData(FormatOf(slot.inputFileType), TxtSettings(slot), *record);
    });
}

void CKMultiDataMgr::OpenDataFile(int k)
{
    CKTraced("CKMultiDataMgr::OpenDataFile", [&] {
        Slot& slot = SlotAt(k);
        // The type is recomputed once from the name; if it is still NONE, the open fails before
        // the readers are asked.
        if (slot.inputFileType == MULTIDATAMGR_FILE_NONE)
            HandleNewFile(k);
        if (slot.inputFileType == MULTIDATAMGR_FILE_NONE)
            throw CKError("Unsupported file type.");
        slot.readers.OpenDataFile(FormatOf(slot.inputFileType), slot.fileName.c_str());
    });
}

void CKMultiDataMgr::CloseDataFile(int k)
{
    // Closes through the whole reader set, so it needs neither a name nor a known type.
    CKTraced("CKMultiDataMgr::CloseDataFile", [&] { SlotAt(k).readers.CloseDataFiles(); });
}

void CKMultiDataMgr::SaveSettings(CKAppSettings* settings) const
{
    if (settings == nullptr)
        return;
    CKTraced("CKMultiDataMgr::SaveSettings", [&] {
        for (int k = 0; k < numSlots; ++k)
            SaveSlot(*settings, k);
    });
}

void CKMultiDataMgr::SaveSlot(CKAppSettings& settings, int k) const
{
    const Slot& slot = SlotAt(k);
    // An empty name writes no key; the other four values are written for every slot.
    if (!slot.fileName.empty())
        settings.SetValue(SlotKey(k, L"Input file").c_str(), slot.fileName.c_str());
    settings.SetValue(SlotKey(k, L"File active").c_str(), slot.fileActive);
    settings.SetValue(SlotKey(k, L"Txt file type").c_str(), slot.txtFileType);
    settings.SetValue(SlotKey(k, L"Txt file sample rate").c_str(), slot.txtSampleRate);
    settings.SetValue(SlotKey(k, L"Txt file center freq").c_str(), slot.txtCenterFreq);
}

void CKMultiDataMgr::RecallSettings(CKAppSettings* settings)
{
    if (settings == nullptr)
        return;
    CKTraced("CKMultiDataMgr::RecallSettings", [&] {
        for (int k = 0; k < numSlots; ++k)
            RecallSlot(*settings, k);
    });
}

// Missing keys keep their fields. The name comes last, so that its type is
// decided with the recalled text type; without a text type key a text file
// gets no type until its next information request.
void CKMultiDataMgr::RecallSlot(CKAppSettings& settings, int k)
{
    Slot& slot = SlotAt(k);
    settings.GetValue(SlotKey(k, L"File active").c_str(), slot.fileActive);
    // The stored text type goes through SetTxtFileType, so a value outside 6 to 13 is ignored,
    // just as a live set would ignore it.
    int txtFileType = 0;
    const bool hasTxtFileType = settings.GetValue(SlotKey(k, L"Txt file type").c_str(), txtFileType);
    if (hasTxtFileType)
        SetTxtFileType(txtFileType, k);
    settings.GetValue(SlotKey(k, L"Txt file sample rate").c_str(), slot.txtSampleRate);
    settings.GetValue(SlotKey(k, L"Txt file center freq").c_str(), slot.txtCenterFreq);
    std::wstring name;
    if (!settings.GetValue(SlotKey(k, L"Input file").c_str(), name) || name.empty())
        return;
    // Types the name with the text type recalled above, because that was set first.
    SetIQFileName(name.c_str(), k);
    // Without a recalled text type, the name is typed again with NONE, so a text or CSV name ends
    // untyped even if the slot already held a text type.
    if (!hasTxtFileType)
        slot.inputFileType = GetInputFileTypeFromName(name, MULTIDATAMGR_FILE_NONE);
}
