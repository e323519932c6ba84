/*
 * Implements the time-domain trace. The two Set overloads check their inputs before copying any
 * values. The overrides for PrependZeroData and SkipNumPoints run the base edit and then move
 * timeOfFirstSample by CKArrayEdit::TimeShift(n, sampleRate).
 */
#include "core/CKFArrayTD.h"

#include "core/CKArrayEdit.h"
#include "core/CKTraced.h"

using CKArrayEdit::Require;

void CKFArrayTD::Set(const float* src, int n, double newSampleRate, double newTimeOfFirstSample)
{
    CKTraced("CKFArrayTD::Set", [&] {
        Require(src != nullptr, "Null pointer to data.");
        Require(n > 0, "Invalid number of input points.");
        Require(newSampleRate > 0.0, "Invalid sample rate.");
        // Every check comes before the copy, so a rejected call leaves data, the rate and the time
        // as they were.
        CKFArray::Set(src, n);
        sampleRate = newSampleRate;
        timeOfFirstSample = newTimeOfFirstSample;
    });
}

void CKFArrayTD::Set(const CKFArray* src, double newSampleRate, double newTimeOfFirstSample)
{
    CKTraced("CKFArrayTD::Set", [&] {
        Require(src != nullptr, "Null pointer to data.");
        // The rate is checked before the copy, so a bad rate keeps the present samples.
        Require(newSampleRate > 0.0, "Invalid sample rate.");
        CKFArray::Set(src->GetData(), src->GetNumPoints());
        sampleRate = newSampleRate;
        timeOfFirstSample = newTimeOfFirstSample;
    });
}

void CKFArrayTD::PrependZeroData(int n)
{
    CKTraced("CKFArrayTD::PrependZeroData", [&] { CKFArray::PrependZeroData(n); });
    // This runs after CKTraced returns. If the edit throws, control never reaches this line, and
    // the time stays as it was. Added zeros move the first sample earlier.
    timeOfFirstSample -= CKArrayEdit::TimeShift(n, sampleRate);
}

void CKFArrayTD::SkipNumPoints(int n)
{
    CKTraced("CKFArrayTD::SkipNumPoints", [&] { CKFArray::SkipNumPoints(n); });
    // Skipped samples move the first sample later by the same rule.
    timeOfFirstSample += CKArrayEdit::TimeShift(n, sampleRate);
}
