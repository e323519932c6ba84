/*
 * Implements the waveform. The Set forms check source, count and rate before touching anything,
 * then copy the samples through CKCArray and record the rate and time. Edits that add or drop
 * leading samples shift the time after the edit succeeds. The copies carry the description but not
 * dateTime, and each routine runs inside CKTraced so that a failure names it.
 */
#include "core/CKCArrayTD.h"

#include <algorithm>

#include "core/CKArrayEdit.h"
#include "core/CKTraced.h"

using CKArrayEdit::Require;

namespace {
const char* const nullData = "Null pointer to data.";
const char* const badRate = "Invalid sample rate.";
} // namespace

CKCArrayTD::CKCArrayTD(int n)
{
    CKTraced("CKCArrayTD::CKCArrayTD", [&] {
        data = CKArrayMath::AllocComplex(n);
        // numPoints is set last; AllocComplex throws for n <= 0, which leaves the array empty.
        CKArrayMath::ZeroFill(data, n);
        numPoints = n;
    });
}

void CKCArrayTD::Set(const CKComplex* src, int n, double newSampleRate, double newTimeOfFirstSample)
{
    CKTraced("CKCArrayTD::Set", [&] {
        // All three tests come before CKCArray::Set, so a failure leaves the samples, rate and
        // time unchanged.
        Require(src != nullptr, nullData);
        Require(n > 0, "Invalid number of input points.");
        Require(newSampleRate > 0.0, badRate);
        CKCArray::Set(src, n);
        sampleRate = newSampleRate;
        timeOfFirstSample = newTimeOfFirstSample;
    });
}

void CKCArrayTD::Set(const float* re, const float* im, int n, double newSampleRate, double newTimeOfFirstSample)
{
    CKTraced("CKCArrayTD::Set", [&] {
        Require(re != nullptr && im != nullptr, nullData);
        Require(n > 0, CKArrayEdit::invalidPoints);
        Require(newSampleRate > 0.0, badRate);
        CKCArray::Set(re, im, n);
        sampleRate = newSampleRate;
        timeOfFirstSample = newTimeOfFirstSample;
    });
}

void CKCArrayTD::Set(const CKCArrayTD* src)
{
    CKTraced("CKCArrayTD::Set", [&] {
        Require(src != nullptr, nullData);
        Require(src->sampleRate > 0.0, badRate);
        CKCArray::Set(src->data, src->numPoints);
        src->CopyDescriptionTo(*this);
    });
}

void CKCArrayTD::ClearDescription()
{
    sampleRate = 0.0;
    timeOfFirstSample = 0.0;
    centerFreq = 0.0;
    span = 0.0;
    isComplex = true;
    dateTime = {};
}

void CKCArrayTD::PrependZeroData(int n)
{
    CKTraced("CKCArrayTD::PrependZeroData", [&] { CKCArray::PrependZeroData(n); });
    // Runs only if the edit did not throw; the old first sample keeps its time, so at 1e6 samples
    // per second with n = 10 the time moves back 10 microseconds.
    timeOfFirstSample -= CKArrayEdit::TimeShift(n, sampleRate);
}

void CKCArrayTD::SkipNumPoints(int n)
{
    CKTraced("CKCArrayTD::SkipNumPoints", [&] { CKCArray::SkipNumPoints(n); });
    timeOfFirstSample += CKArrayEdit::TimeShift(n, sampleRate);
}

// Everything but the samples and dateTime.
void CKCArrayTD::CopyDescriptionTo(CKCArrayTD& copy) const
{
    copy.sampleRate = sampleRate;
    copy.timeOfFirstSample = timeOfFirstSample;
    copy.centerFreq = centerFreq;
    copy.span = span;
    copy.isComplex = isComplex;
}

std::unique_ptr<CKCArrayTD> CKCArrayTD::MakeCopy() const
{
    return CKTraced("CKCArrayTD::MakeCopy", [&] {
        auto copy = std::make_unique<CKCArrayTD>();
        // Set demands samples and a positive rate, so copying an empty array, or one without a
        // rate, throws.
        copy->Set(data, numPoints, sampleRate, timeOfFirstSample);
        CopyDescriptionTo(*copy);
        return copy;
    });
}

std::unique_ptr<CKCArrayTD> CKCArrayTD::MakeCopyOfSubset(int first, int n) const
{
    return CKTraced("CKCArrayTD::MakeCopyOfSubset", [&] {
        // The 64-bit type keeps first + count from overflowing.
        const std::int64_t count = std::max(n, 0);
        // The part of the requested range that lies inside this array.
        const std::int64_t insideFrom = std::clamp<std::int64_t>(first, 0, numPoints);
        // Example: with 100 samples, first = 90 and n = 20 give insideFrom 90 and inside 10; first
        // = -5 and n = 10 give insideFrom 0 and inside 5; a range wholly outside gives 0.
        const std::int64_t inside = std::clamp<std::int64_t>(first + count, 0, numPoints) - insideFrom;
        if (inside > 0)
            CKTraced("CKCArrayTD::Set", [&] { Require(sampleRate > 0.0, badRate); });
        auto copy = std::make_unique<CKCArrayTD>();
        CopyDescriptionTo(*copy);
        copy->timeOfFirstSample = timeOfFirstSample + CKArrayEdit::TimeShift(first, sampleRate);
        if (count > 0) {
            copy->data = CKArrayMath::AllocComplex(count);
            copy->numPoints = static_cast<int>(count);
            CKArrayMath::ZeroFill(copy->data, copy->numPoints);
            if (inside > 0)
                CKArrayMath::CopyArray(data + insideFrom, copy->data + (insideFrom - first), static_cast<int>(inside));
        }
        return copy;
    });
}

std::unique_ptr<CKFArrayTD> CKCArrayTD::OnTimeAxis(const CKFArray& values) const
{
    auto trace = std::make_unique<CKFArrayTD>();
    trace->Set(&values, sampleRate, timeOfFirstSample);
    return trace;
}

std::unique_ptr<CKFArrayTD> CKCArrayTD::MakeCopyOfReal() const
{
    return CKTraced("CKCArrayTD::MakeCopyOfReal", [&] { return OnTimeAxis(*CKCArray::MakeCopyOfReal()); });
}

std::unique_ptr<CKFArrayTD> CKCArrayTD::MakeCopyOfImag() const
{
    return CKTraced("CKCArrayTD::MakeCopyOfImag", [&] { return OnTimeAxis(*CKCArray::MakeCopyOfImag()); });
}

std::unique_ptr<CKDArray> CKCArrayTD::MakeCopyOfTime() const
{
    return CKTraced("CKCArrayTD::MakeCopyOfTime", [&] {
        CKArrayEdit::Owned<double> times(CKArrayMath::AllocDouble(numPoints));
        for (int i = 0; i < numPoints; ++i)
            times[i] = i / sampleRate + timeOfFirstSample;
        auto copy = std::make_unique<CKDArray>();
        copy->Adopt(times.release(), numPoints);
        return copy;
    });
}

std::unique_ptr<CKFArrayTD> CKCArrayTD::MakeCopyOfDerivUWPhaseDeg() const
{
    return CKTraced("CKCArrayTD::MakeCopyOfDerivUWPhaseDeg", [&] {
        CKArrayEdit::Owned<float> frequencies(CKArrayMath::AllocFloat(numPoints));
        CKArrayMath::DerivUnwrapPhaseDeg(data, frequencies.get(), numPoints, sampleRate);
        auto trace = std::make_unique<CKFArrayTD>();
        trace->Set(frequencies.get(), numPoints, sampleRate, timeOfFirstSample);
        return trace;
    });
}
