/*
 * Reads the Agilent binary pair of files. Only the base name is kept, and the header (".bin.txt")
 * and data (".bin") names are rebuilt from it at each open. ReadHeader scans the text header for
 * scale, rate, centre frequency, bandwidth and first-sample time. ReadNumDataPoints counts 4-byte
 * int16 pairs from the data file's size, and GetFileInfo runs both before copying the results out.
 * ReadData needs an earlier ReadHeader and fills data through a CKBlockRead plan, which pads a
 * block with zeros where it lies outside the file.
 */
#include "iqfiles/CKAgilentBinFile.h"

#include <cmath>

#include "core/CKUtf8.h"
#include "iqfiles/CKBlockRead.h"
#include "iqfiles/CKInputFile.h"
#include "iqfiles/CKInt16Samples.h"
#include "iqfiles/CKIQFileInfo.h"
#include "iqfiles/CKIQFileNames.h"
#include "iqfiles/CKLineReader.h"
#include "core/CKTraced.h"
#include "iqfiles/CKVSAHeader.h"

namespace {
// The upper-case extensions of both files. The static name helpers strip or replace either one, so
// a name given as the header file or as the data file yields the same base.
constexpr std::initializer_list<const char*> extensions = { ".BIN.TXT", ".BIN" };
}

bool CKAgilentBinFile::IsBinFileName(const wchar_t* name)
{
    return CKIQFileNames::ContainsExtension(name, extensions);
}

void CKAgilentBinFile::MakeBaseFileName(std::wstring& name)
{
    CKIQFileNames::MakeBaseFileName(name, extensions);
}

std::wstring CKAgilentBinFile::MakeHeaderFileName(const std::wstring& name)
{
    return CKIQFileNames::WithExtension(name, extensions, L".bin.txt");
}

std::wstring CKAgilentBinFile::MakeDataFileName(const std::wstring& name)
{
    return CKIQFileNames::WithExtension(name, extensions, L".bin");
}

void CKAgilentBinFile::SetFileName(const wchar_t* name)
{
    CKTraced("CKAgilentBinFile::SetFileName", [&] {
        if (name == nullptr)
            throw CKError("Null pointer to file name.");
        // HasName requires at least two characters after stripping, so an empty or one-character
        // base fails the later Require checks.
        baseName = name;
        MakeBaseFileName(baseName);
    });
}

void CKAgilentBinFile::ReadHeader()
{
    CKTraced("CKAgilentBinFile::ReadHeader", [&] {
        if (!HasName())
            throw CKError("Programming error: file name must be set before calling ReadHeader().");
        CKInputFile file;
        if (!file.Open(CKUtf8::Encode(MakeHeaderFileName(baseName))))
            throw CKError("Error opening Agilent bin header file.");
        CKVSAHeader header;
        CKLineReader lines(file, "Agilent bin header file");
        std::string_view line;
        // Scanning stops once the header reports itself complete, so lines after the needed keys
        // are never read.
        while (!header.Complete(true) && lines.Next(line))
            header.Scan(line, true);
        if (!header.hasXDelta)
            throw CKError("The parameter \"XDelta\" was not found in the Agilent bin file.");
        if (!header.hasYScale)
            throw CKError("The parameter \"YScale\" was not found in the Agilent bin file.");
        header.Check("A parameter of the Agilent bin file is out of range.");
        // Besides making every sample zero, a zero scale is the marker ReadData uses for "no
        // header read yet".
        if (header.yScale == 0.0f)
            throw CKError("The parameter \"YScale\" is zero in the Agilent bin file.");
        scale = header.yScale;
        sampleRate = header.SampleRate();
        centerFreq = header.inputCenter;
        bandwidth = header.Bandwidth(sampleRate);
        // XStart holds the negated time of the first sample, the same sign the ADI writer uses.
        timeOfFirstSample = -header.xStart;
    });
}

void CKAgilentBinFile::ReadNumDataPoints()
{
    CKTraced("CKAgilentBinFile::ReadNumDataPoints", [&] {
        if (!HasName())
            throw CKError("Programming error: file name must be set before calling ReadNumDataPoints().");
        CKInputFile file;
        if (!file.Open(CKUtf8::Encode(MakeDataFileName(baseName))))
            throw CKError("Error opening Agilent bin data file.");
        // Four bytes per I, Q pair, with any partial pair dropped: a 10002-byte file gives 2500
        // samples.
        numSamples = file.Size() / 4;
    });
}

void CKAgilentBinFile::GetFileInfo(CKIQFileInfo* info)
{
    CKTraced("CKAgilentBinFile::GetFileInfo", [&] {
        // Both files are read again on each call, before info is checked, so a null info fails
        // only after the files have opened.
        ReadHeader();
        ReadNumDataPoints();
        if (info == nullptr)
            throw CKError("Null pointer to file info.");
        info->isComplex = true;
        info->isFloatData = false;
        info->numSamples = numSamples;
        info->sampleRate = sampleRate;
        info->centerFreq = centerFreq;
        info->scale = scale;
        info->bandwidth = bandwidth;
        info->timeOfFirstSample = timeOfFirstSample;
        // The format carries no capture or reference time, so both are left at their defaults.
        info->captureDateTime = CKDateTime();
        info->referenceDateTime = CKDateTime();
    });
}

void CKAgilentBinFile::ReadData()
{
    CKTraced("CKAgilentBinFile::ReadData", [&] {
        if (!HasName())
            throw CKError("Programming error: file name must be set before calling ReadData().");
        // Scale and rate stay zero until a ReadHeader succeeds.
        if (scale == 0.0f || sampleRate == 0.0)
            throw CKError("Programming error: ReadHeader() must be called before calling ReadData() for Agilent bin "
                          "data files.");
        CKInputFile file;
        if (!file.Open(CKUtf8::Encode(MakeDataFileName(baseName))))
            throw CKError("Error opening Agilent bin data file.");
        if (!data)
            data = std::make_unique<CKCArrayTD>();
        // For example, a block of 1000 from firstSample -200 in a 5000-sample file plans 200
        // leading zeros, then file samples 0 to 799, with no trailing zeros.
        const CKBlockRead plan
            = CKBlockRead::Plan(blockRead, firstSample, numSamplesToRead, numSamples, sampleRate, timeOfFirstSample);
        plan.Run(*data, sampleRate, centerFreq, [&](CKComplex* destination) {
            // The byte offset is 4 * readStart. A short read throws, and Run empties data before
            // the error goes on.
            if (!CKInt16Samples::Read(file, 4 * plan.readStart, plan.readCount, scale, destination))
                throw CKError("Error reading data from Agilent bin data file.");
        });
    });
}
