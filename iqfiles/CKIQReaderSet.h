#pragma once

#include <memory>
#include <string>

#include "iqfiles/CKADIDpgTxtFile.h"
#include "iqfiles/CKADIVSATxtFile.h"
#include "iqfiles/CKAgilentBinFile.h"
#include "iqfiles/CKAgilentVSATxtFile.h"
#include "iqfiles/CKGenericTxtIQInputFile.h"
#include "iqfiles/CKIQBinFile.h"
#include "iqfiles/CKIQTxtFile.h"
#include "iqfiles/CKRSWvdhFile.h"
#include "iqfiles/CKReadRSWvFile.h"
#include "iqfiles/CKReadXdatFile.h"
#include "iqfiles/CKSIQFile.h"

class CKIQDataRecord;
class CKModFileInfo;
struct CKIQFileInfo;

// How a data manager reads a file: which reader, and in which of its modes.
// Each data manager maps its own file-type codes onto these.
enum class CKIQFormat {
    None,            // not recognised, or no reader
    Xdat,
    SIQ,
    IQBin,
    IQTxt,
    AgilentBin,
    AgilentVSATxt,
    ADIVSATxt,       // XDelta in seconds
    ADIVSATxtUsec,   // XDelta in microseconds
    TxtIQ,           // plain text, I and Q columns
    TxtTIQ,          // plain text, time, I and Q columns
    DpgInterleaved,  // ADI DPG text, I and Q on alternate lines
    DpgBlocks,       // ADI DPG text, all I values, then all Q values
    RSWvdh,
    RSWv,
};

// What a data manager gives the text formats that carry no sample rate or
// centre frequency of their own.
struct CKTxtFileSettings {
    double sampleRate = 0.0;
    double centerFreq = 0.0;
    bool normalizeDpgData = false;  // DPG samples scaled to a peak of 1 after each read
};

// One reader of every format, used as the data managers use them: a file's
// name goes to the reader of its format, and that reader answers the file's
// information and its reads. The samples a reader reads are moved into the
// caller's record, so no second copy of a large file stays with the reader.
class CKIQReaderSet
{
public:
    // Every error of a file read through the set gets a line naming the
    // file and whose it is: "<owner> file: <name>" ("Transmitter 2 file:
    // /data/wave.iqbin"), or "File: <name>" without an owner.
    void SetOwner(std::string fileOwner) { owner = std::move(fileOwner); }
    // For a request that needs a file when none is named: "No input file
    // selected.", with the line "<owner> has no file." ("Transmitter 2 has
    // no file.").
    [[noreturn]] void ThrowNoFile() const;

    // Gives name to the reader of format (None: to no reader).
    void SetFileName(CKIQFormat format, const wchar_t* name);

    // Fills info from the format's reader; the text formats take the rate and
    // centre frequency of txt where the file has none. None: "Unsupported
    // input file type.".
    void GetFileInfo(CKIQFormat format, const CKTxtFileSettings& txt, CKIQFileInfo& info);

    // Has the format's reader read the record's block (or the whole file) and
    // fills the record: the samples, numSamplesInFile and, where the format
    // gives them, sampleRate, centerFreq and dateTime. None: "Unsupported
    // input file type.". Samples with an infinite or undefined I or Q are
    // refused, naming the first by its index in the file; the record then
    // keeps what it held.
    void ReadFileData(CKIQFormat format, const CKTxtFileSettings& txt, CKIQDataRecord& record);

    // The ".iqbin" reader's record of its last header, copied into info for
    // ".iqbin" files; info is left as it is for the other formats.
    void GetModFileInfo(CKIQFormat format, CKModFileInfo& info) const;

    // The readers that keep their data file open between reads (Xdat, SIQ,
    // R&S ".wvh"/".wvd"): open the named file's data file, or close them all.
    void OpenDataFile(CKIQFormat format, const wchar_t* name);
    void CloseDataFiles();

private:
    // Runs body; an error gets the line that names the file.
    template <class Body> void NamingTheFile(Body body);
    void GiveFileName(CKIQFormat format, const wchar_t* name);
    void ReadInfo(CKIQFormat format, const CKTxtFileSettings& txt, CKIQFileInfo& info);
    void ReadData(CKIQFormat format, const CKTxtFileSettings& txt, CKIQDataRecord& record);
    void OpenData(CKIQFormat format, const wchar_t* name);
    void ReadXdat(CKIQDataRecord& record);
    void ReadTxt(CKIQFormat format, const CKTxtFileSettings& txt, CKIQDataRecord& record);
    void ReadDpg(CKIQFormat format, const CKTxtFileSettings& txt, CKIQDataRecord& record);
    void PrepareDpg(CKIQFormat format, const CKTxtFileSettings& txt);

    CKReadXdatFile xdat;
    CKSIQFile siq;
    CKIQBinFile iqBin;
    CKIQTxtFile iqTxt;
    CKAgilentBinFile agilentBin;
    CKAgilentVSATxtFile agilentVSATxt;
    CKADIVSATxtFile adiVSATxt;
    CKADIDpgTxtFile dpgTxt;
    CKGenericTxtIQInputFile genericTxt;
    CKRSWvdhFile rsWvdh;
    CKReadRSWvFile rsWv;
    std::string owner;
    std::wstring fileName;
};
