#include "core/CKFArrayTD.h"

#include "core/CKArrayEdit.h"

using CKArrayEdit::Require;
using CKArrayEdit::Traced;

void CKFArrayTD::Set(const float* src, int n, double newSampleRate, double newTimeOfFirstSample)
{
    Traced("CKFArrayTD::Set", [&] {
        Require(src != nullptr, "Null pointer to data.");
        Require(n > 0, "Invalid number of input points.");
        Require(newSampleRate > 0.0, "Invalid sample rate.");
        CKFArray::Set(src, n);
        sampleRate = newSampleRate;
        timeOfFirstSample = newTimeOfFirstSample;
    });
}

void CKFArrayTD::Set(const CKFArray* src, double newSampleRate, double newTimeOfFirstSample)
{
    Traced("CKFArrayTD::Set", [&] {
        Require(src != nullptr, "Null pointer to data.");
        Require(newSampleRate > 0.0, "Invalid sample rate.");
        CKFArray::Set(src->GetData(), src->GetNumPoints());
        sampleRate = newSampleRate;
        timeOfFirstSample = newTimeOfFirstSample;
    });
}

void CKFArrayTD::PrependZeroData(int n)
{
    Traced("CKFArrayTD::PrependZeroData", [&] { CKFArray::PrependZeroData(n); });
    timeOfFirstSample -= CKArrayEdit::TimeShift(n, sampleRate);
}

void CKFArrayTD::SkipNumPoints(int n)
{
    Traced("CKFArrayTD::SkipNumPoints", [&] { CKFArray::SkipNumPoints(n); });
    timeOfFirstSample += CKArrayEdit::TimeShift(n, sampleRate);
}
