/*
 * Dispatches each request on an IQ format to the reader of that format that it holds: file names,
 * file information, data reads, and the open and close of the readers that keep their file open. A
 * read copies the record's block request to the reader, refuses non-finite samples, and moves or
 * copies the samples into the caller's record. Errors raised by info, read and open requests get
 * the file's name added before they go on.
 */
#include "iqfiles/CKIQReaderSet.h"

#include <algorithm>
#include <limits>

#include "core/CKArrayMath.h"
#include "core/CKCFormat.h"
#include "core/CKError.h"
#include "core/CKUtf8.h"
#include "iqfiles/CKIQDataRecord.h"
#include "iqfiles/CKIQFileInfo.h"
#include "iqfiles/CKModFileInfo.h"

namespace {

const char* const unsupportedType = "Unsupported input file type.";

// Line formats of the plain text reader.
constexpr int lineFormatIQ = 3;
constexpr int lineFormatTIQ = 5;

// Modes of the DPG reader.
constexpr int dpgInterleaved = 1;
constexpr int dpgBlocks = 2;

// Copies the record's block request to the reader before its ReadData or ReadFromFile.
template <class Reader>
void RequestBlock(Reader& reader, const CKIQDataRecord& record)
{
    reader.blockRead = record.blockRead;
    reader.firstSample = record.firstSample;
    reader.numSamplesToRead = record.numSamples;
}

// A sample whose I or Q is infinite or not a number makes the peak that a
// waveform is scaled by useless (an infinite one scales every other sample
// to zero): the samples are refused, naming the first such one by its index
// in the file, which holds the array's first sample at firstIndex.
void RequireFiniteSamples(const CKCArrayTD& samples, int64_t firstIndex)
{
    const int n = samples.GetNumPoints();
    if (n <= 0)
        return;
    // FindNonFinite gives n when every sample is finite, and otherwise the index of the first
    // sample that is not.
    const int at = CKArrayMath::FindNonFinite(samples.GetData(), n);
    if (at == n)
        return;
    const CKComplex& sample = samples.GetData()[at];
    CKError e("The file holds a sample that is not a finite number.");
    // Example: a block read from sample 1000 whose array index 5 holds a NaN reports "Sample
    // 1005".
    e.AddMessageLine(CKCFormat::Format("Sample %lld (counted from 0): I = %g, Q = %g.",
        static_cast<long long>(firstIndex + at), static_cast<double>(sample.re), static_cast<double>(sample.im)));
    throw e;
}

int64_t FirstIndexInFile(const CKIQDataRecord& record)
{
    // A whole-file read starts at sample 0.
    return record.blockRead ? record.firstSample : 0;
}

// The samples a reader has read become the record's: the array moves over
// whole instead of being copied. Like a copy, this refuses samples without a
// sample rate. The record's date-time of its samples stays as it was unless
// the format gives one.
void TakeSamples(std::unique_ptr<CKCArrayTD>& samples, CKIQDataRecord& record, bool formatGivesDateTime)
{
    // Checked before the move, so a refused array stays with the reader and the record keeps its
    // own.
    if (!(samples->GetSampleRate() > 0.0))
        throw CKError("Invalid sample rate.");
    RequireFiniteSamples(*samples, FirstIndexInFile(record));
    // Taken before the move replaces the record's array.
    const CKDateTime kept = record.data ? record.data->dateTime : CKDateTime {};
    // The record's previous array is released, and the reader's pointer is left null.
    record.data = std::move(samples);
    if (!formatGivesDateTime)
        record.data->dateTime = kept;
}

// For the readers whose samples carry the file's rate and centre frequency.
// The record's fields change only once it has the samples.
void TakeFileSamples(std::unique_ptr<CKCArrayTD>& samples, int64_t numSamplesInFile, CKIQDataRecord& record,
                     bool formatGivesDateTime)
{
    // Read here because TakeSamples leaves samples null.
    const double sampleRate = samples->GetSampleRate();
    const double centerFreq = samples->GetCenterFreq();
    TakeSamples(samples, record, formatGivesDateTime);
    record.numSamplesInFile = numSamplesInFile;
    record.sampleRate = sampleRate;
    record.centerFreq = centerFreq;
}

// Readers that read blocks or whole files with ReadData.
template <class Reader>
void ReadBlockOrWhole(Reader& reader, CKIQDataRecord& record, bool formatGivesDateTime)
{
    RequestBlock(reader, record);
    reader.ReadData();
    // numSamplesInFile comes from the reader's own count of the file, not from the points read.
    TakeFileSamples(reader.data, reader.GetNumSamples(), record, formatGivesDateTime);
}

// Readers that always read the whole file.
template <class Reader>
void ReadWhole(Reader& reader, CKIQDataRecord& record)
{
    reader.ReadData();
    // The points read stand for the file's count, and false keeps the record's date-time.
    TakeFileSamples(reader.data, reader.data->GetNumPoints(), record, false);
}

int32_t SaturatedInt32(int64_t value)
{
    // Example: a firstSample of 3000000000 becomes 2147483647; negative values stop at the int32
    // minimum.
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

} // namespace

template <class Body> void CKIQReaderSet::NamingTheFile(Body body)
{
    try {
        body();
    } catch (CKError& e) {
        // The name stored by SetFileName or OpenDataFile, not the reader's own.
        const std::string name = CKUtf8::Encode(fileName);
        if (owner.empty())
            e.AddFileLine(name);
        else
            e.AddMessageLine(owner + " file: " + name);
        // A bare rethrow passes on the caught object, so the added line goes with it.
        throw;
    }
}

void CKIQReaderSet::ThrowNoFile() const
{
    CKError e("No input file selected.");
    if (!owner.empty())
        e.AddMessageLine(owner + " has no file.");
    throw e;
}

void CKIQReaderSet::SetFileName(CKIQFormat format, const wchar_t* name)
{
    // Kept for error messages; a null name is stored as empty but still passed to the reader.
    fileName = name != nullptr ? name : L"";
    GiveFileName(format, name);
}

void CKIQReaderSet::GiveFileName(CKIQFormat format, const wchar_t* name)
{
    switch (format) {
    // None names no reader and does nothing.
    case CKIQFormat::None:
        return;
    case CKIQFormat::Xdat:
        xdat.SetFileName(name);
        return;
    case CKIQFormat::SIQ:
        siq.SetFileName(name);
        return;
    case CKIQFormat::IQBin:
        iqBin.SetFileName(name);
        return;
    case CKIQFormat::IQTxt:
        iqTxt.SetFileName(name);
        return;
    case CKIQFormat::AgilentBin:
        agilentBin.SetFileName(name);
        return;
    case CKIQFormat::AgilentVSATxt:
        agilentVSATxt.SetFileName(name);
        return;
    // Both ADI types share one reader, as do both plain text types and both DPG types, so they
    // share its name.
    case CKIQFormat::ADIVSATxt:
    case CKIQFormat::ADIVSATxtUsec:
        adiVSATxt.SetFileName(name);
        return;
    case CKIQFormat::TxtIQ:
    case CKIQFormat::TxtTIQ:
        genericTxt.SetFileName(name);
        return;
    case CKIQFormat::DpgInterleaved:
    case CKIQFormat::DpgBlocks:
        dpgTxt.SetFileName(name);
        return;
    case CKIQFormat::RSWvdh:
        rsWvdh.SetFileName(name);
        return;
    case CKIQFormat::RSWv:
        rsWv.SetFileName(name);
        return;
    }
}

void CKIQReaderSet::GetFileInfo(CKIQFormat format, const CKTxtFileSettings& txt, CKIQFileInfo& info)
{
    NamingTheFile([&] { ReadInfo(format, txt, info); });
}

void CKIQReaderSet::ReadInfo(CKIQFormat format, const CKTxtFileSettings& txt, CKIQFileInfo& info)
{
    switch (format) {
    case CKIQFormat::None:
        throw CKError(unsupportedType);
    case CKIQFormat::Xdat:
        // The header is read before its values are given out.
        xdat.ReadHeader();
        xdat.GetFileInfo(&info);
        return;
    case CKIQFormat::SIQ:
        siq.GetFileInfo(&info);
        return;
    case CKIQFormat::IQBin:
        // These readers take the name in UTF-8, from their own name object.
        iqBin.GetFileInfo(iqBin.GetFileName().UTF8().c_str(), &info);
        return;
    case CKIQFormat::IQTxt:
        iqTxt.GetFileInfo(iqTxt.GetFileName().UTF8().c_str(), &info);
        return;
    case CKIQFormat::AgilentBin:
        agilentBin.GetFileInfo(&info);
        return;
    case CKIQFormat::AgilentVSATxt:
        agilentVSATxt.GetFileInfo(agilentVSATxt.GetFileName().UTF8().c_str(), &info);
        return;
    case CKIQFormat::ADIVSATxt:
    case CKIQFormat::ADIVSATxtUsec:
        // One reader serves both ADI types, so its time multiplier is set on each request: 1 for
        // the plain type, 1000000 for the microsecond type.
        adiVSATxt.xDeltaMultiplier = format == CKIQFormat::ADIVSATxt ? 1.0 : 1000000.0;
        adiVSATxt.GetFileInfo(adiVSATxt.GetFileName().UTF8().c_str(), &info);
        return;
    case CKIQFormat::TxtIQ:
        genericTxt.lineFormat = lineFormatIQ;
        genericTxt.GetFileInfo(&info);
        // I, Q columns give no rate or centre, so both come from the manager's text settings.
        info.sampleRate = txt.sampleRate;
        info.centerFreq = txt.centerFreq;
        return;
    case CKIQFormat::TxtTIQ:
        genericTxt.lineFormat = lineFormatTIQ;
        genericTxt.GetFileInfo(&info);
        // The time column gave the rate; only the centre comes from the settings.
        info.centerFreq = txt.centerFreq;
        return;
    case CKIQFormat::DpgInterleaved:
    case CKIQFormat::DpgBlocks:
        PrepareDpg(format, txt);
        dpgTxt.GetFileInfo(&info);
        info.sampleRate = txt.sampleRate;
        info.centerFreq = txt.centerFreq;
        return;
    case CKIQFormat::RSWvdh:
        rsWvdh.GetFileInfo(&info);
        return;
    case CKIQFormat::RSWv:
        rsWv.GetFileInfo(&info);
        return;
    }
}

void CKIQReaderSet::ReadFileData(CKIQFormat format, const CKTxtFileSettings& txt, CKIQDataRecord& record)
{
    NamingTheFile([&] { ReadData(format, txt, record); });
}

void CKIQReaderSet::ReadData(CKIQFormat format, const CKTxtFileSettings& txt, CKIQDataRecord& record)
{
    switch (format) {
    case CKIQFormat::None:
        throw CKError(unsupportedType);
    case CKIQFormat::Xdat:
        ReadXdat(record);
        return;
    case CKIQFormat::SIQ:
        ReadBlockOrWhole(siq, record, true);
        return;
    case CKIQFormat::IQBin:
        RequestBlock(iqBin, record);
        // The own-format readers read with ReadFromFile and give their own date-time.
        iqBin.ReadFromFile();
        TakeFileSamples(iqBin.data, iqBin.GetNumSamples(), record, true);
        return;
    case CKIQFormat::IQTxt:
        RequestBlock(iqTxt, record);
        iqTxt.ReadFromFile();
        TakeFileSamples(iqTxt.data, iqTxt.GetNumSamples(), record, true);
        return;
    case CKIQFormat::AgilentBin:
        // This format gives no date-time, so the record keeps the one it had.
        ReadBlockOrWhole(agilentBin, record, false);
        return;
    case CKIQFormat::AgilentVSATxt:
        ReadWhole(agilentVSATxt, record);
        return;
    case CKIQFormat::ADIVSATxt:
    case CKIQFormat::ADIVSATxtUsec:
        adiVSATxt.xDeltaMultiplier = format == CKIQFormat::ADIVSATxt ? 1.0 : 1000000.0;
        ReadWhole(adiVSATxt, record);
        return;
    case CKIQFormat::TxtIQ:
    case CKIQFormat::TxtTIQ:
        ReadTxt(format, txt, record);
        return;
    case CKIQFormat::DpgInterleaved:
    case CKIQFormat::DpgBlocks:
        ReadDpg(format, txt, record);
        return;
    case CKIQFormat::RSWvdh:
        ReadBlockOrWhole(rsWvdh, record, true);
        return;
    case CKIQFormat::RSWv:
        ReadBlockOrWhole(rsWv, record, true);
        return;
    }
}

// Xdat files are read in blocks only; the record also gets the capture time.
void CKIQReaderSet::ReadXdat(CKIQDataRecord& record)
{
    if (!record.blockRead)
        throw CKError("Programming error: full reads of xdat files are not supported.");
    ReadBlockOrWhole(xdat, record, true);
    // Set after the samples, so a failed read leaves it as it was.
    record.dateTime = xdat.GetCaptureTime();
}

// I, Q columns have no rate: the samples get the manager's rate and centre
// frequency. Time, I, Q columns give the rate but no centre frequency. This
// reader is itself its array, so the samples are copied; the reader's copy
// is released at once.
void CKIQReaderSet::ReadTxt(CKIQFormat format, const CKTxtFileSettings& txt, CKIQDataRecord& record)
{
    genericTxt.lineFormat = format == CKIQFormat::TxtIQ ? lineFormatIQ : lineFormatTIQ;
    genericTxt.blockRead = record.blockRead;
    // The record's 64-bit start narrowed to the reader's int32 field.
    genericTxt.firstSample = SaturatedInt32(record.firstSample);
    genericTxt.numSamplesToRead = record.numSamples;
    genericTxt.ReadData();
    try {
        RequireFiniteSamples(genericTxt, FirstIndexInFile(record));
    } catch (CKError&) {
        // The reader's array is emptied even when its samples are refused.
        genericTxt.Clear();
        throw;
    }
    if (format == CKIQFormat::TxtIQ) {
        genericTxt.SetSampleRate(txt.sampleRate);
        genericTxt.SetCenterFreq(txt.centerFreq);
    }
    if (!record.data)
        record.data = std::make_unique<CKCArrayTD>();
    record.data->Set(&genericTxt);
    genericTxt.Clear();
    // Only the time-column type updates the record's rate and centre here.
    record.numSamplesInFile = genericTxt.GetNumSamples();
    if (format == CKIQFormat::TxtTIQ) {
        record.sampleRate = record.data->GetSampleRate();
        record.centerFreq = txt.centerFreq;
    }
}

void CKIQReaderSet::ReadDpg(CKIQFormat format, const CKTxtFileSettings& txt, CKIQDataRecord& record)
{
    // The rate, centre and mode are set afresh before each read.
    PrepareDpg(format, txt);
    dpgTxt.ReadData();
    TakeSamples(dpgTxt.data, record, false);
    // numSamplesInFile is the count of points read.
    record.numSamplesInFile = record.data->GetNumPoints();
    // Normalised after the record takes the samples, in the record's own array.
    if (txt.normalizeDpgData)
        CKArrayMath::NormalizeToOne(record.data->GetData(), record.data->GetNumPoints());
}

void CKIQReaderSet::PrepareDpg(CKIQFormat format, const CKTxtFileSettings& txt)
{
    // The DPG reader takes its rate and centre from the manager's settings.
    dpgTxt.SetFileSampleRate(txt.sampleRate);
    dpgTxt.centerFreq = txt.centerFreq;
    dpgTxt.mode = format == CKIQFormat::DpgInterleaved ? dpgInterleaved : dpgBlocks;
}

void CKIQReaderSet::GetModFileInfo(CKIQFormat format, CKModFileInfo& info) const
{
    // Other formats leave info as it was.
    if (format == CKIQFormat::IQBin)
        info.Copy(iqBin.GetModFileInfo());
}

void CKIQReaderSet::OpenDataFile(CKIQFormat format, const wchar_t* name)
{
    // Stored before opening, so an open error names this file.
    fileName = name != nullptr ? name : L"";
    NamingTheFile([&] { OpenData(format, name); });
}

void CKIQReaderSet::OpenData(CKIQFormat format, const wchar_t* name)
{
    switch (format) {
    case CKIQFormat::Xdat:
        xdat.SetFileName(name);
        xdat.OpenDataFile();
        return;
    case CKIQFormat::SIQ:
        siq.SetFileName(name);
        siq.OpenDataFile();
        return;
    case CKIQFormat::RSWvdh:
        rsWvdh.SetFileName(name);
        rsWvdh.OpenDataFile();
        return;
    // Other formats are not opened here.
    default:
        return;
    }
}

void CKIQReaderSet::CloseDataFiles()
{
    // Closes all three readers whatever the current format.
    xdat.CloseDataFile();
    siq.CloseDataFile();
    rsWvdh.CloseDataFile();
}
