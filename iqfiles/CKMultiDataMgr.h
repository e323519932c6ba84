#pragma once

#include <array>
#include <string>

#include "iqfiles/CKIQFileInfo.h"
#include "iqfiles/CKIQReaderSet.h"
#include "iqfiles/CKModFileInfo.h"

class CKAppSettings;
class CKIQDataRecord;

// Input file types of the multi-file data manager. The codes 6 to 13 are also
// the text types a slot may be given for names containing ".TXT" or ".CSV".
enum : int {
    MULTIDATAMGR_FILE_NONE = 0,
    MULTIDATAMGR_FILE_XDAT = 1,
    MULTIDATAMGR_FILE_SIQ = 2,
    MULTIDATAMGR_FILE_IQBIN = 3,
    MULTIDATAMGR_FILE_IQTXT = 4,
    MULTIDATAMGR_FILE_AGILENT_BIN = 5,
    MULTIDATAMGR_FILE_AGILENT_VSA_TXT = 6,
    MULTIDATAMGR_FILE_ADI_VSA_TXT = 7,
    MULTIDATAMGR_FILE_ADI_VSA_TXT_USEC = 8,
    MULTIDATAMGR_FILE_GENERIC_TXT_IQ = 9,
    MULTIDATAMGR_FILE_GENERIC_TXT_TIQ = 10,
    MULTIDATAMGR_FILE_GENERIC_CSV_TIQ = 11,
    MULTIDATAMGR_FILE_ADI_DPG_TXT_INTERLEAVED = 12,
    MULTIDATAMGR_FILE_ADI_DPG_TXT_BLOCKS = 13,
    MULTIDATAMGR_FILE_RS_WVDH = 14,
    MULTIDATAMGR_FILE_RS_WV = 15,
};

// Get and set parameters of the multi-file data manager's thread; the slot
// travels as the request's index.
enum : int {
    MULTIDATAMGR_PARAM_FILE_ACTIVE = 1,         // bool
    MULTIDATAMGR_PARAM_TXT_FILE_TYPE = 2,       // int; a set takes 6 to 13 only
    MULTIDATAMGR_PARAM_TXT_SAMPLE_RATE = 3,     // double
    MULTIDATAMGR_PARAM_TXT_CENTER_FREQ = 4,     // double
    MULTIDATAMGR_PARAM_INPUT_FILE_TYPE = 5,     // int, get only
    MULTIDATAMGR_PARAM_IQ_FILE_NAME = 6,        // wide text
    MULTIDATAMGR_PARAM_IQ_FILE_INFO = 7,        // CKIQFileInfo, get only
    MULTIDATAMGR_PARAM_MOD_FILE_INFO = 8,       // CKModFileInfo, get only
    MULTIDATAMGR_PARAM_READ_FILE_DATA = 9,      // CKIQDataRecord filled in place, set only
    MULTIDATAMGR_PARAM_ROOT_FILE_NAME = 10,     // wide text, get only
    MULTIDATAMGR_PARAM_NORMALIZE_DPG_DATA = 11, // bool, no slot
};

// The transmit waveforms: four file slots, one per transmitter (slot k
// belongs to transmitter k). Each slot has a file name, a file type
// recognised from the name, the settings for text files that carry no rate or
// centre frequency, and its own readers; the manager answers a slot's file
// information and sample reads with the reader of the slot's type.
// Used by its thread only.
class CKMultiDataMgr
{
public:
    static constexpr int numSlots = 4;

    // The errors of a slot's file name the file and its transmitter.
    CKMultiDataMgr();

    // Slot k must be 0 to 3, else "Invalid file index.".
    void SetIsFileActive(bool active, int k);
    void SetTxtSampleRate(double rate, int k);
    void SetTxtCenterFreq(double freq, int k);
    // Takes 6 to 13 and ignores every other value; the slot's file type is
    // not recomputed.
    void SetTxtFileType(int type, int k);
    // null: "Attempt to set file name to a Null string."; an empty name
    // leaves the slot without a name and keeps its root name and type;
    // otherwise the slot's root name and type follow from the new name.
    void SetIQFileName(const wchar_t* name, int k);
    void SetNormalizeDpgData(bool normalize) { normalizeDpgData = normalize; }

    bool GetIsFileActive(int k) const;
    int GetTxtFileType(int k) const;
    double GetTxtSampleRate(int k) const;
    double GetTxtCenterFreq(int k) const;
    int GetInputFileType(int k) const;
    // Empty when the slot has no name.
    std::wstring GetIQFileName(int k) const;
    std::wstring GetRootFileName(int k) const;
    bool GetNormalizeDpgData() const { return normalizeDpgData; }

    // The slot's file information ("No input file selected." without a name;
    // "Unsupported input file type." when no reader reads it).
    CKIQFileInfo GetIQFileInfo(int k);
    // A reset record; for ".iqbin" files the record of the file's header extra.
    CKModFileInfo GetModFileInfo(int k);
    // Reads the record's block, or the whole file, into the caller's record.
    // A block of no samples resets the record and reads nothing.
    void ReadFileData(CKIQDataRecord* record, int k);

    // For the readers that keep their data file open between reads.
    void OpenDataFile(int k);
    void CloseDataFile(int k);

    // The slot's type from its name: recognised by the extension in the last
    // path component; names containing ".TXT" or ".CSV" by the text type.
    void HandleNewFile(int k);
    static int GetInputFileTypeFromName(const std::wstring& name, int txtFileType);

    // The "DataManager:File %d:" keys of every slot. A null object does
    // nothing. Neither locks the settings object: the settings chain hands it
    // to one thread at a time.
    void SaveSettings(CKAppSettings* settings) const;
    void RecallSettings(CKAppSettings* settings);

private:
    struct Slot {
        bool fileActive = false;
        double txtSampleRate = 0.0;
        double txtCenterFreq = 0.0;
        int inputFileType = MULTIDATAMGR_FILE_NONE;
        int txtFileType = MULTIDATAMGR_FILE_NONE;
        std::wstring fileName;
        std::wstring rootFileName;
        CKIQReaderSet readers;
    };

    Slot& SlotAt(int k);
    const Slot& SlotAt(int k) const;
    // The slot of a request that needs a file: "No input file selected."
    // without a name; a type not yet known is recomputed from the name.
    Slot& SlotWithFile(int k);
    void SetRootFileName(int k);
    CKTxtFileSettings TxtSettings(const Slot& slot) const;
    void SaveSlot(CKAppSettings& settings, int k) const;
    void RecallSlot(CKAppSettings& settings, int k);

    bool normalizeDpgData = false;
    std::array<Slot, numSlots> fileSlots;
};
