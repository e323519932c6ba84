/*
 * Sorts a file name into an input type, hands the name to the per-format reader set, and routes
 * info, read, open and close calls by that type. SetFileName classifies the name through a chain
 * of extension tests. RequireFile and OpenDataFile classify again when the stored type is unknown.
 * The text-file type, rate and centre frequency go to the readers as settings, and are saved to
 * and recalled from application settings under its lock, with the name recalled last.
 */
#include "iqfiles/CKDataMgr.h"

#include <mutex>

#include "core/CKAppSettings.h"
#include "iqfiles/CKIQDataRecord.h"
#include "iqfiles/CKIQFileNames.h"
#include "core/CKTraced.h"
#include "iqfiles/CKWriteRSWvFile.h"

namespace {

const wchar_t* const keyInputFile = L"DataManager:Input file";
const wchar_t* const keyTxtFileType = L"DataManager:Txt file type";
const wchar_t* const keyTxtSampleRate = L"DataManager:Txt file sample rate";
const wchar_t* const keyTxtCenterFreq = L"DataManager:Txt file center freq";

// Relies on the text types lying in one contiguous range from AGILENT_VSA_TXT to GENERIC_CSV_TIQ.
bool IsTxtFileType(int type)
{
    return type >= DATAMGR_FILE_AGILENT_VSA_TXT && type <= DATAMGR_FILE_GENERIC_CSV_TIQ;
}

// Both generic TIQ types map to one format. Any other type gives CKIQFormat::None, which still
// goes to the readers.
CKIQFormat FormatOf(int inputFileType)
{
    switch (inputFileType) {
    case DATAMGR_FILE_SIQ:
        return CKIQFormat::SIQ;
    case DATAMGR_FILE_RS_WVDH:
        return CKIQFormat::RSWvdh;
    case DATAMGR_FILE_IQTXT:
        return CKIQFormat::IQTxt;
    case DATAMGR_FILE_IQBIN:
        return CKIQFormat::IQBin;
    case DATAMGR_FILE_AGILENT_BIN:
        return CKIQFormat::AgilentBin;
    case DATAMGR_FILE_AGILENT_VSA_TXT:
        return CKIQFormat::AgilentVSATxt;
    case DATAMGR_FILE_ADI_VSA_TXT:
        return CKIQFormat::ADIVSATxt;
    case DATAMGR_FILE_ADI_VSA_TXT_USEC:
        return CKIQFormat::ADIVSATxtUsec;
    case DATAMGR_FILE_GENERIC_TXT_IQ:
        return CKIQFormat::TxtIQ;
    case DATAMGR_FILE_GENERIC_TXT_TIQ:
    case DATAMGR_FILE_GENERIC_CSV_TIQ:
        return CKIQFormat::TxtTIQ;
    case DATAMGR_FILE_RS_WV:
        return CKIQFormat::RSWv;
    default:
        return CKIQFormat::None;
    }
}

} // namespace

CKDataMgr::CKDataMgr()
{
    readers.SetOwner("Find-signal reference");
}

void CKDataMgr::SetFileName(const wchar_t* name)
{
    CKTraced("CKDataMgr::SetFileName", [&] {
        // An empty name is stored without classifying it, so inputFileType keeps its previous
        // value.
        if (name == nullptr)
            throw CKError("Attempt to set file name to a Null string.");
        fileName = name;
        if (!fileName.empty())
            HandleNewFile();
    });
}

void CKDataMgr::SetTxtFileType(int type)
{
    // Values outside the text range are dropped silently, and the previous type is kept.
    if (IsTxtFileType(type))
        txtFileType = type;
}

void CKDataMgr::HandleNewFile()
{
    CKTraced("CKDataMgr::HandleNewFile", [&] {
        // The current text type decides how ".txt" and ".csv" names are classified. Changing the
        // text type afterwards does nothing until the name is classified again.
        inputFileType = GetInputFileTypeFromName(fileName, txtFileType);
        readers.SetFileName(FormatOf(inputFileType), fileName.c_str());
    });
}

// The first test that matches decides, so a ".bin.txt" name is an Agilent
// file whatever the text type, and ".wvh" is tested before ".wv".
int CKDataMgr::GetInputFileTypeFromName(const std::wstring& name, int txtFileType)
{
    const wchar_t* text = name.c_str();
    if (name.empty())
        return DATAMGR_FILE_NONE;
    if (CKSIQFile::IsSIQFile(text))
        return DATAMGR_FILE_SIQ;
    if (CKRSWvdhFile::IsWvdhFile(text))
        return DATAMGR_FILE_RS_WVDH;
    if (CKWriteRSWvFile::IsWvFileName(text))
        return DATAMGR_FILE_RS_WV;
    if (CKAgilentBinFile::IsBinFileName(text))
        return DATAMGR_FILE_AGILENT_BIN;
    if (CKIQTxtFile::IsIQTxtFile(text))
        return DATAMGR_FILE_IQTXT;
    if (CKIQBinFile::IsIQBinFile(text))
        return DATAMGR_FILE_IQBIN;
    // For example, "scan.txt" with the text type GENERIC_CSV_TIQ gives DATAMGR_FILE_NONE, and
    // "scan.csv" only takes a type when the text type is GENERIC_CSV_TIQ.
    if (IsTxtFile(text))
        return IsTxtFileType(txtFileType) && txtFileType != DATAMGR_FILE_GENERIC_CSV_TIQ ? txtFileType
                                                                                           : DATAMGR_FILE_NONE;
    if (IsCsvFile(text))
        return txtFileType == DATAMGR_FILE_GENERIC_CSV_TIQ ? txtFileType : DATAMGR_FILE_NONE;
    return DATAMGR_FILE_NONE;
}

bool CKDataMgr::IsTxtFile(const wchar_t* name)
{
    return CKIQFileNames::ContainsExtension(name, { ".TXT" });
}

bool CKDataMgr::IsCsvFile(const wchar_t* name)
{
    return CKIQFileNames::ContainsExtension(name, { ".CSV" });
}

// A type that the name did not give (a text file named under another text
// type) is recomputed, and the name goes to the reader of the new type.
void CKDataMgr::RequireFile()
{
    if (fileName.empty())
        readers.ThrowNoFile();
    // A type that is still unknown after classifying stays NONE here, so callers that need a type
    // check again.
    if (inputFileType == DATAMGR_FILE_NONE)
        HandleNewFile();
}

CKTxtFileSettings CKDataMgr::TxtSettings() const
{
    return { txtSampleRate, txtCenterFreq, false };
}

CKIQFileInfo CKDataMgr::GetFileInfo()
{
    return CKTraced("CKDataMgr::GetFileInfo", [&] {
        RequireFile();
        CKIQFileInfo info;
        readers.GetFileInfo(FormatOf(inputFileType), TxtSettings(), info);
        return info;
    });
}

CKModFileInfo CKDataMgr::GetModFileInfo()
{
    return CKTraced("CKDataMgr::GetModFileInfo", [&] {
        RequireFile();
        // This can still be NONE after RequireFile, since classifying again may match nothing.
        if (inputFileType == DATAMGR_FILE_NONE)
            throw CKError("Unsupported input file type.");
        CKModFileInfo info;
        readers.GetModFileInfo(FormatOf(inputFileType), info);
        return info;
    });
}

// Reads by the stored type: a file whose type is not known reads nothing and
// says so. I, Q columns carry no rate or centre frequency: the record gets
// the manager's.
void CKDataMgr::ReadFileData(CKIQDataRecord* record)
{
    CKTraced("CKDataMgr::ReadFileData", [&] {
        if (record == nullptr)
            throw CKError("Null pointer to input data.");
        if (fileName.empty())
            readers.ThrowNoFile();
        // A block read of zero or fewer samples resets the record and skips the readers, even when
        // the file type is unknown.
        if (record->blockRead && record->numSamples <= 0) {
            record->Reset();
            return;
        }
        // An unknown type passes CKIQFormat::None to the readers, which decide what to report.
        readers.ReadFileData(FormatOf(inputFileType), TxtSettings(), *record);
        // Only this type takes the manager's rate and centre frequency. Every other format keeps
        // what its reader stored.
        if (inputFileType == DATAMGR_FILE_GENERIC_TXT_IQ) {
            record->sampleRate = txtSampleRate;
            record->centerFreq = txtCenterFreq;
        }
    });
}

void CKDataMgr::OpenDataFile()
{
    CKTraced("CKDataMgr::OpenDataFile", [&] {
        if (inputFileType == DATAMGR_FILE_NONE)
            HandleNewFile();
        // Checked a second time, because classifying again can still find no type.
        if (inputFileType == DATAMGR_FILE_NONE)
            throw CKError("Unsupported file type.");
        readers.OpenDataFile(FormatOf(inputFileType), fileName.c_str());
    });
}

void CKDataMgr::CloseDataFile()
{
    CKTraced("CKDataMgr::CloseDataFile", [&] { readers.CloseDataFiles(); });
}

void CKDataMgr::SaveSettings(CKAppSettings* settings) const
{
    // A null settings object is ignored, and no trace scope is entered.
    if (settings == nullptr)
        return;
    CKTraced("CKDataMgr::SaveSettings", [&] {
        std::lock_guard lock(*settings);
        // An empty name writes no key, so an earlier stored name stays in the settings.
        if (!fileName.empty())
            settings->SetValue(keyInputFile, fileName.c_str());
        settings->SetValue(keyTxtFileType, txtFileType);
        settings->SetValue(keyTxtSampleRate, txtSampleRate);
        settings->SetValue(keyTxtCenterFreq, txtCenterFreq);
    });
}

// Missing keys keep their fields. The name is taken after every other key,
// so that a recalled text file is read with the recalled text type.
void CKDataMgr::RecallSettings(CKAppSettings* settings)
{
    if (settings == nullptr)
        return;
    CKTraced("CKDataMgr::RecallSettings", [&] {
        std::lock_guard lock(*settings);
        std::wstring name;
        const bool hasName = settings->GetValue(keyInputFile, name);
        int type = 0;
        // The type is applied only when the key exists, and SetTxtFileType then drops values
        // outside the text range.
        if (settings->GetValue(keyTxtFileType, type))
            SetTxtFileType(type);
        settings->GetValue(keyTxtSampleRate, txtSampleRate);
        settings->GetValue(keyTxtCenterFreq, txtCenterFreq);
        // A missing or empty recalled name leaves the current name and type untouched.
        if (hasName && !name.empty())
            SetFileName(name.c_str());
    });
}
