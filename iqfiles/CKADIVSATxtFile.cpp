/*
 * Wraps the shared VSA text reader, set up with the ADI kind table, so that each call runs inside
 * a CKTraced scope, and adds writing. Reading runs SetFileName, then ReadHeader, which passes
 * xDeltaMultiplier so that XDelta becomes a rate, then ReadData. ReadData rescales the samples by
 * 1/32767 when the reader's peak exceeds 10. WriteToFile writes a tab-separated header built from
 * the array, then one comma-separated I, Q pair per sample, and flushes whenever the buffer fills.
 */
#include "iqfiles/CKADIVSATxtFile.h"

#include "core/CKArrayMath.h"
#include "core/CKCFormat.h"
#include "iqfiles/CKTextOut.h"
#include "core/CKTraced.h"

namespace {

// Differs from the Agilent kind table only in its leading true flag and in the file name used in
// the messages.
const CKVSATxtReader::Kind adiKind = {
    true,
    "ADI VSA txt file",
    "Error opening ADI txt file.",
    "The parameter \"XDelta\" was not found in the ADI VSA txt file.",
    "Programming error: ReadHeader() must be called before calling ReadData() for ADI VSA txt files.",
    "Error opening ADI VSA txt file.",
    "No valid data found in ADI VSA txt file.",
};

// Values above this are integer counts, brought to full scale 1.
constexpr float countsThreshold = 10.0f;

// The half band is half the span when the span is positive, otherwise half the sample rate. For
// example, at centre 2e9 with rate 1e6 and span 0, this gives FreqValidMax 2000500000.0,
// FreqValidMin 1999500000.0 and XDelta 1e-6.
std::string HeaderText(const CKCArrayTD& array)
{
    const double center = array.GetCenterFreq();
    const double halfBand = (array.GetSpan() > 0.0 ? array.GetSpan() : array.GetSampleRate()) / 2.0;
    // XStart is written as the negated first-sample time. A zero time gives a literal "0.0"
    // instead of the exponent form, and the "Y" line closes the header.
    const double time = array.GetTimeOfFirstSample();
    return CKCFormat::Format("InputZoom\tTRUE\r\nInputCenter\t%.1lf\r\nXDelta\t%.9lE\r\nXDomain\t2\r\nXUnit\tSec\r\n"
                             "FreqValidMax\t%.1lf\r\nFreqValidMin\t%.1lf\r\n",
                             center, 1.0 / array.GetSampleRate(), center + halfBand, center - halfBand)
        + (time == 0.0 ? std::string("XStart\t0.0\r\n") : CKCFormat::Format("XStart\t%.9lE\r\n", -time)) + "Y\r\n";
}

} // namespace

CKADIVSATxtFile::CKADIVSATxtFile() : reader(adiKind) {}

void CKADIVSATxtFile::SetFileName(const wchar_t* name)
{
    CKTraced("CKADIVSATxtFile::SetFileName", [&] { reader.SetFileName(name); });
}

void CKADIVSATxtFile::ReadHeader()
{
    CKTraced("CKADIVSATxtFile::ReadHeader", [&] { reader.ReadHeader(xDeltaMultiplier); });
}

void CKADIVSATxtFile::GetFileInfo(const char* utf8Name, CKIQFileInfo* info)
{
    CKTraced("CKADIVSATxtFile::GetFileInfo", [&] { reader.GetFileInfo(utf8Name, info, xDeltaMultiplier); });
}

void CKADIVSATxtFile::ReadData()
{
    CKTraced("CKADIVSATxtFile::ReadData", [&] {
        reader.ReadData();
        // The peak is the reader's value for the samples it has just filled. For example, a peak
        // of 16000 marks integer counts, and multiplying by 1/32767 turns 16000 into about 0.488.
        if (reader.Peak() > countsThreshold)
            CKArrayMath::ArrayScalarMult(data->GetData(), 1.0f / 32767.0f, data->GetNumPoints());
    });
}

void CKADIVSATxtFile::WriteToFile(const CKCArrayTD* array)
{
    CKTraced("CKADIVSATxtFile::WriteToFile", [&] {
        if (!reader.fileName.IsSet())
            throw CKError("Programming error: file name must be set before calling WriteToFile().");
        if (array == nullptr)
            throw CKError("Null pointer to input data.");
        // Written as a negated comparison, so a NaN rate is rejected along with zero and negative
        // rates.
        if (!(array->GetSampleRate() > 0.0))
            throw CKError("Invalid sample rate.");
        CKTextOut text;
        if (!text.Create(reader.fileName.UTF8()))
            throw text.Failure("Error creating ADI VSA txt file.");
        text.Append(HeaderText(*array));
        if (!text.Flush())
            throw text.Failure("Error writing header to ADI VSA txt file.");
        // The loop stops at the first failed flush. That flush and a failed final Commit both end
        // in the same data error.
        bool written = true;
        const CKComplex* samples = array->GetData();
        for (int i = 0; i < array->GetNumPoints() && written; ++i) {
            text.AppendPair(samples[i], ',');
            if (text.BufferFull())
                written = text.Flush();
        }
        if (!written || !text.Commit())
            throw text.Failure("Error writing data to ADI VSA txt file.");
    });
}
