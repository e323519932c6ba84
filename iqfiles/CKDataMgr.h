#pragma once

#include <string>

#include "iqfiles/CKIQFileInfo.h"
#include "iqfiles/CKIQReaderSet.h"
#include "iqfiles/CKModFileInfo.h"

class CKAppSettings;
class CKIQDataRecord;

// Input file types of the data manager. The codes 10 to 15 are also the text
// types for names containing ".TXT" (10 to 14) or ".CSV" (15).
enum : int {
    DATAMGR_FILE_NONE = 0,
    DATAMGR_FILE_SIQ = 5,
    DATAMGR_FILE_RS_WVDH = 6,
    DATAMGR_FILE_IQTXT = 7,
    DATAMGR_FILE_IQBIN = 8,
    DATAMGR_FILE_AGILENT_BIN = 9,
    DATAMGR_FILE_AGILENT_VSA_TXT = 10,
    DATAMGR_FILE_ADI_VSA_TXT = 11,
    DATAMGR_FILE_ADI_VSA_TXT_USEC = 12,
    DATAMGR_FILE_GENERIC_TXT_IQ = 13,
    DATAMGR_FILE_GENERIC_TXT_TIQ = 14,
    DATAMGR_FILE_GENERIC_CSV_TIQ = 15,
    DATAMGR_FILE_RS_WV = 16,
};

// Get and set parameters of the data manager's thread (no index).
enum : int {
    DATAMGR_PARAM_FILE_NAME = 1,        // wide text
    DATAMGR_PARAM_TXT_FILE_TYPE = 2,    // int; a set takes 10 to 15 only
    DATAMGR_PARAM_TXT_SAMPLE_RATE = 3,  // double
    DATAMGR_PARAM_TXT_CENTER_FREQ = 4,  // double
    DATAMGR_PARAM_INPUT_FILE_TYPE = 5,  // int, get only
    DATAMGR_PARAM_FILE_INFO = 6,        // CKIQFileInfo, get only
    DATAMGR_PARAM_MOD_FILE_INFO = 7,    // CKModFileInfo, get only
    DATAMGR_PARAM_READ_FILE_DATA = 8,   // CKIQDataRecord filled in place, set only
};

// The find-signal reference: one input file with its type recognised from
// the name, the settings for text files that carry no rate or centre
// frequency, and a reader of every format it reads. Used by its thread only.
class CKDataMgr
{
public:
    // The errors of the file name it as the find-signal reference.
    CKDataMgr();

    // null: "Attempt to set file name to a Null string."; an empty name
    // leaves no name and keeps the type; otherwise the type follows from the
    // new name.
    void SetFileName(const wchar_t* name);
    // Takes 10 to 15 and ignores every other value; the file's type is not
    // recomputed.
    void SetTxtFileType(int type);
    void SetTxtSampleRate(double rate) { txtSampleRate = rate; }
    void SetTxtCenterFreq(double freq) { txtCenterFreq = freq; }

    // Empty when no name is set.
    const std::wstring& GetFileName() const { return fileName; }
    int GetTxtFileType() const { return txtFileType; }
    double GetTxtSampleRate() const { return txtSampleRate; }
    double GetTxtCenterFreq() const { return txtCenterFreq; }
    int GetInputFileType() const { return inputFileType; }

    // The file's information ("No input file selected." without a name;
    // "Unsupported input file type." when no reader reads it).
    CKIQFileInfo GetFileInfo();
    // A reset record; for ".iqbin" files the record of the file's header extra.
    CKModFileInfo GetModFileInfo();
    // Reads the record's block, or the whole file, into the caller's record.
    // A block of no samples resets the record and reads nothing.
    void ReadFileData(CKIQDataRecord* record);

    // For the readers that keep their data file open between reads.
    void OpenDataFile();
    void CloseDataFile();

    // The type from the name, recognised by the extension in the last path
    // component; names containing ".TXT" or ".CSV" by the text type.
    void HandleNewFile();
    static int GetInputFileTypeFromName(const std::wstring& name, int txtFileType);
    static bool IsTxtFile(const wchar_t* name);
    static bool IsCsvFile(const wchar_t* name);

    // The "DataManager:" keys, each holding the settings object's lock for
    // the whole save or recall. A null object does nothing.
    void SaveSettings(CKAppSettings* settings) const;
    void RecallSettings(CKAppSettings* settings);

private:
    // The type of a request that needs a file: "No input file selected."
    // without a name; a type not yet known is recomputed from the name.
    void RequireFile();
    CKTxtFileSettings TxtSettings() const;

    double txtSampleRate = 0.0;
    double txtCenterFreq = 0.0;
    int inputFileType = DATAMGR_FILE_NONE;
    int txtFileType = DATAMGR_FILE_ADI_VSA_TXT;
    std::wstring fileName;
    CKIQReaderSet readers;
};
