/*
 * Scans a column text file once into rows of parsed values, counting its lines and leading value
 * lines and finding the peak and the first and last times. From these it derives the sample count
 * and, for the time formats, the rate. Reads copy or scale a range of those rows into the reader's
 * own array through a block plan. A new name, a changed format or a changed file stamp forces a
 * rescan before a read.
 */
#include "iqfiles/CKGenericTxtIQInputFile.h"

#include <cmath>
#include <utility>

#include "core/CKArrayMath.h"
#include "core/CKUtf8.h"
#include "iqfiles/CKBlockRead.h"
#include "iqfiles/CKIQFileInfo.h"
#include "iqfiles/CKLineReader.h"
#include "iqfiles/CKParallelLines.h"
#include "iqfiles/CKTextScan.h"
#include "core/CKTraced.h"

namespace {

bool HasTime(int32_t format)
{
    // Formats 2 and 5 are the two whose lines begin with a time.
    return format == 2 || format == 5;
}

} // namespace

void CKGenericTxtIQInputFile::SetFileName(const wchar_t* name)
{
    CKTraced("CKGenericTxtIQInputFile::SetFileName", [&] {
        if (name == nullptr)
            throw CKError("Null pointer to file name.");
        fileName = name;
        // Clearing the flag makes the next info or read request scan the new file.
        paramsRead = false;
    });
}

bool CKGenericTxtIQInputFile::ParseLine(std::string_view line, double& time, CKComplex& value) const
{
    size_t pos = 0;
    // Parts a format does not read stay zero, so formats 1, 2 and 4 give Q = 0.
    value = CKComplex();
    switch (lineFormat) {
    case 1:
    case 4:
        return CKTextScan::ReadFloat(line, pos, value.re, true);
    case 2:
        return CKTextScan::ReadDouble(line, pos, time, true) && CKTextScan::ReadFloat(line, pos, value.re, true);
    case 3:
        return CKTextScan::ReadFloat(line, pos, value.re, true) && CKTextScan::ReadFloat(line, pos, value.im, true);
    default:
        return CKTextScan::ReadDouble(line, pos, time, true) && CKTextScan::ReadFloat(line, pos, value.re, true)
            && CKTextScan::ReadFloat(line, pos, value.im, true);
    }
}

void CKGenericTxtIQInputFile::ParseRange(CKLineReader& lines, RowRun& run) const
{
    std::string_view line;
    while (lines.Next(line)) {
        double time = 0.0;
        CKComplex value;
        ++run.lines;
        if (!ParseLine(line, time, value))
            continue;
        // lines was just counted, so this holds only while every earlier line of the range parsed;
        // after the first failed line the leading count stops growing.
        if (run.leadingValueLines == run.lines - 1)
            run.leadingValueLines = run.lines;
        if (run.rows.empty())
            run.firstTime = time;
        run.lastTime = time;
        run.rows.push_back(value);
        // The largest |I| or |Q| (format 4: of the value in full scale). A NaN
        // fails the comparison and is passed over, as fmax would.
        const float re = std::fabs(lineFormat == 4 ? value.re / fullScale : value.re);
        for (const float part : { re, std::fabs(value.im) })
            if (part > run.largest)
                run.largest = part;
    }
}

void CKGenericTxtIQInputFile::ReadFileParams()
{
    CKTraced("CKGenericTxtIQInputFile::ReadFileParams", [&] {
        // Cleared first, so a scan that throws leaves the reader marked unscanned.
        paramsRead = false;
        if (fileName.empty())
            throw CKError("Programming error: File name must be set before calling ReadFileParams().");
        if (lineFormat < 1 || lineFormat > 5)
            throw CKError("Programming error: Data format be set before calling ReadFileParams().");
        CKInputFile file;
        if (!file.Open(CKUtf8::Encode(fileName)))
            throw CKError("Error opening input file.");

        rows.Clear();
        totalLines = leadingValueLines = 0;
        parsedFormat = 0;
        float largest = 0.0f;
        double first = 0.0, last = 0.0;
        std::vector<RowRun> runs = CKParallelLines::Parse<RowRun>(
            file, "input file", 0, [&](CKLineReader& lines, RowRun& run) { ParseRange(lines, run); });
        // The runs are merged in order. Example: a run of 100 value lines, then a run of 40 value
        // lines and a failed line, give 140 leading lines, and no later run adds to that.
        bool allValueLines = true; // so far
        for (RowRun& run : runs) {
            if (allValueLines)
                leadingValueLines += run.leadingValueLines;
            allValueLines = allValueLines && run.leadingValueLines == run.lines;
            totalLines += run.lines;
            if (!run.rows.empty()) {
                if (rows.Size() == 0)
                    first = run.firstTime;
                last = run.lastTime;
            }
            rows.Append(std::move(run.rows));
            largest = std::fmax(largest, run.largest);
        }
        const int64_t count = lineFormat == 4 ? rows.Size() / 2 : rows.Size();
        if (count == 0)
            throw CKError("No valid data found in input file.");
        if (HasTime(lineFormat)) {
            // The rate runs from the first to the last value line's time.
            const double rate = static_cast<double>(count - 1) / (last - first);
            // Example: times 0, 0.5 and 1.0 over 3 samples give 2 / 1.0 = 2 Hz. A single sample,
            // equal or reversed times and a NaN all fail these tests.
            if (!(last > first) || !(rate > 0.0) || !std::isfinite(rate))
                throw CKError("Invalid time values in input file.");
            fileSampleRate = rate;
        }
        numSamples = count;
        peak = largest;
        firstTime = HasTime(lineFormat) ? first : 0.0;
        fileCenterFreq = 0.0;
        // Formats without a time column keep the earlier fileSampleRate, and the bandwidth follows
        // it; the centre frequency is set to 0.
        fileBandwidth = fileSampleRate;
        // ReadData compares the parsed format and stamp to decide whether this parse still fits.
        parsedFormat = lineFormat;
        parsedStamp = file.GetStamp();
        paramsRead = true;
    });
}

CKDateTime CKGenericTxtIQInputFile::FirstTimeStamp() const
{
    CKDateTime stamp;
    // Only the seconds are set, from the first value line's time, which is 0 for formats without a
    // time column.
    stamp.time.second = firstTime;
    return stamp;
}

void CKGenericTxtIQInputFile::GetFileInfo(CKIQFileInfo* info)
{
    CKTraced("CKGenericTxtIQInputFile::GetFileInfo", [&] {
        if (info == nullptr)
            throw CKError("Null pointer to file info.");
        if (!paramsRead)
            ReadFileParams();
        info->isComplex = lineFormat >= 3;
        info->isFloatData = true;
        info->numSamples = numSamples;
        info->sampleRate = fileSampleRate;
        info->bandwidth = fileBandwidth;
        info->centerFreq = fileCenterFreq;
        info->scale = 1.0f;
        info->captureDateTime = FirstTimeStamp();
        info->referenceDateTime = FirstTimeStamp();
    });
}

void CKGenericTxtIQInputFile::FillBlock(int64_t readStart, int64_t readCount, CKComplex* destination) const
{
    // The lines before the block must all be value lines.
    const int64_t skip = lineFormat == 4 ? 2 * readStart : readStart;
    // Example: with 3 leading value lines of 10, a block from sample 5 gets the parse error; if
    // all 10 lines parse and the start lies beyond them, it gets the read error.
    if (skip > leadingValueLines)
        throw CKError(leadingValueLines < totalLines ? "Error parsing data in file." : "Error reading data from file.");
    if (lineFormat != 4) {
        rows.CopyTo(skip, readCount, destination);
        return;
    }
    // Format 4: readCount I values, then readCount Q values, in counts.
    const auto scaled = [&](int64_t start, float CKComplex::*part) {
        CKComplex* to = destination;
        rows.Visit(start, readCount, [&](const CKComplex* first, int64_t n) {
            for (int64_t i = 0; i < n; ++i)
                (to++)->*part = first[i].re / fullScale;
        });
    };
    scaled(skip, &CKComplex::re);
    scaled(skip + readCount, &CKComplex::im);
}

void CKGenericTxtIQInputFile::ReadData()
{
    CKTraced("CKGenericTxtIQInputFile::ReadData", [&] {
        // A file changed since its scan is scanned again.
        if (!paramsRead || parsedFormat != lineFormat
            || CKInputFile::StampOf(CKUtf8::Encode(fileName)) != parsedStamp)
            ReadFileParams();
        // FillBlock takes the Q rows from skip + readCount, which is the start of the Q half only
        // when the whole file is read.
        if (blockRead && lineFormat == 4)
            throw CKError("Programming error: block reads are not supported for line format 4.");
        dateTime = FirstTimeStamp();
        // The plan gets the request and the file's count and rate; Run gets this reader as the
        // array and FillBlock to fill its samples.
        const CKBlockRead plan
            = CKBlockRead::Plan(blockRead, firstSample, numSamplesToRead, numSamples, fileSampleRate, 0.0);
        plan.Run(*this, fileSampleRate, fileCenterFreq,
                 [&](CKComplex* destination) { FillBlock(plan.readStart, plan.readCount, destination); });
    });
}
