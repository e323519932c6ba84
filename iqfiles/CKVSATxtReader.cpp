/*
 * Reads a VSA text export into memory. Load opens the file and parses it unless the same name with
 * the same stamp was parsed before. Parse scans the header lines in order with ScanHeader, hands
 * the rest to parallel line parsing, and joins the per-range sample runs and peaks. ReadHeader
 * turns the header into sample rate, bandwidth, center frequency and start time and sets
 * headerRead, which ReadData requires before it copies the kept samples into data. The Kind passed
 * at construction is held by reference, so it must outlive the reader.
 */
#include "iqfiles/CKVSATxtReader.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/CKError.h"
#include "iqfiles/CKBlockRead.h"
#include "iqfiles/CKIQFileInfo.h"
#include "iqfiles/CKLineReader.h"
#include "iqfiles/CKParallelLines.h"
#include "iqfiles/CKTextScan.h"

void CKVSATxtReader::SetFileName(const wchar_t* name)
{
    if (name == nullptr)
        throw CKError("Null pointer to file name.");
    fileName.Set(name);
    // A new name needs a new ReadHeader before ReadData; the kept parse itself is still judged by
    // name and stamp in Load.
    headerRead = false;
}

void CKVSATxtReader::Forget()
{
    loadedName.clear();
    loadedStamp = {};
    header = CKVSAHeader();
    samples.Clear();
    peak = 0.0f;
}

void CKVSATxtReader::Load(const char* openError)
{
    CKInputFile file;
    if (!file.Open(fileName.UTF8()))
        throw CKError(openError);
    const CKInputFile::Stamp stamp = file.GetStamp();
    // The file is opened before this test, so a missing file fails with openError even while an
    // older parse is kept.
    if (fileName.UTF8() == loadedName && stamp == loadedStamp)
        return;
    Forget();
    try {
        Parse(file);
    } catch (...) {
        // A failed parse leaves no samples and no loaded name behind, so the next Load parses
        // again instead of serving partial samples.
        Forget();
        throw;
    }
    loadedName = fileName.UTF8();
    loadedStamp = stamp;
}

namespace {

// The samples of one range of the data lines and their largest |I| or |Q|.
struct SampleRun
{
    std::vector<CKComplex> samples;
    float peak = 0.0f;
};

// A line that holds two numbers is a sample.
bool ReadSample(std::string_view line, bool commaIsBlank, CKComplex& sample)
{
    size_t pos = 0;
    return CKTextScan::ReadFloat(line, pos, sample.re, commaIsBlank)
        && CKTextScan::ReadFloat(line, pos, sample.im, commaIsBlank);
}

} // namespace

int64_t CKVSATxtReader::ScanHeader(const CKInputFile& file)
{
    CKLineReader lines(file, kind.what);
    std::string_view line;
    std::string blanked;
    CKComplex sample;
    while (lines.Next(line)) {
        // Each line is tried as a sample first, so the first line with two numbers ends the header
        // even when keywords are still missing.
        if (ReadSample(line, kind.commaIsBlank, sample))
            return lines.LineOffset();
        // YScale is not needed here, so once the other five keywords are found the remaining
        // header lines are skipped.
        if (header.Complete(false))
            continue;
        if (kind.commaIsBlank) {
            // The comma swap works on a copy, since line only views the reader's text.
            blanked.assign(line);
            std::replace(blanked.begin(), blanked.end(), ',', ' ');
            line = blanked;
        }
        header.Scan(line, false);
    }
    return -1;
}

void CKVSATxtReader::Parse(const CKInputFile& file)
{
    // The header is scanned in order up to the first sample line; the lines
    // from there on, the bulk of the file, are parsed on several threads.
    const int64_t dataStart = ScanHeader(file);
    // With no sample line the samples stay empty; ReadHeader can still succeed, and ReadData then
    // reports noData.
    if (dataStart < 0)
        return;
    std::vector<SampleRun> runs = CKParallelLines::Parse<SampleRun>(
        file, kind.what, dataStart, [&](CKLineReader& lines, SampleRun& run) {
            std::string_view line;
            CKComplex sample;
            while (lines.Next(line)) {
                if (ReadSample(line, kind.commaIsBlank, sample)) {
                    run.samples.push_back(sample);
                    // A NaN fails the comparison and is passed over, as fmax
                    // would (without its library call per value).
                    for (const float part : { std::fabs(sample.re), std::fabs(sample.im) })
                        if (part > run.peak)
                            run.peak = part;
                }
            }
        });
    for (SampleRun& run : runs) {
        samples.Append(std::move(run.samples));
        peak = std::fmax(peak, run.peak);
    }
}

void CKVSATxtReader::ReadHeader(double xDeltaMultiplier)
{
    // Cleared first so that any failure below leaves ReadData refused.
    headerRead = false;
    if (!fileName.IsSet())
        throw CKError("Programming error: file name must be set before calling ReadHeader().");
    Load(kind.headerOpenError);
    if (!header.hasXDelta)
        throw CKError(kind.xDeltaMissing);
    const double rate = header.SampleRate(xDeltaMultiplier);
    header.Check((std::string("The parameter \"XDelta\" or another header value is out of range in the ") + kind.what
                  + ".").c_str());
    // Catches what Check cannot: a multiplier of zero or below, or an XDelta so small that the
    // division overflows to infinity.
    if (!(rate > 0.0) || !std::isfinite(rate))
        throw CKError((std::string("The parameter \"XDelta\" is out of range in the ") + kind.what + ".").c_str());
    sampleRate = rate;
    bandwidth = header.Bandwidth(rate);
    centerFreq = header.inputCenter;
    // An XStart of 0.002 gives a first sample at -0.002.
    timeOfFirstSample = -header.xStart;
    headerRead = true;
}

void CKVSATxtReader::GetFileInfo(const char* utf8Name, CKIQFileInfo* info, double xDeltaMultiplier)
{
    if (utf8Name == nullptr)
        throw CKError("Null pointer to file name.");
    if (info == nullptr)
        throw CKError("Null pointer to file info.");
    ReadHeader(xDeltaMultiplier);
    info->isComplex = true;
    info->isFloatData = true;
    info->numSamples = samples.Size();
    info->sampleRate = sampleRate;
    info->centerFreq = centerFreq;
    info->scale = 1.0f;
    info->bandwidth = sampleRate;
    info->timeOfFirstSample = 0.0;
    info->captureDateTime = CKDateTime();
    info->referenceDateTime = CKDateTime();
}

void CKVSATxtReader::ReadData()
{
    if (!fileName.IsSet())
        throw CKError("Programming error: file name must be set before calling ReadData().");
    if (!headerRead)
        throw CKError(kind.readBeforeHeader);
    // The output array is made once and reused by later reads.
    if (!data)
        data = std::make_unique<CKCArrayTD>();
    Load(kind.dataOpenError);
    if (samples.Size() == 0)
        throw CKError(kind.noData);
    const CKBlockRead whole = CKBlockRead::Plan(false, 0, 0, samples.Size(), sampleRate, timeOfFirstSample);
    whole.Run(*data, sampleRate, centerFreq,
              [&](CKComplex* destination) { samples.CopyTo(0, whole.readCount, destination); });
    data->SetSpan(bandwidth);
}
