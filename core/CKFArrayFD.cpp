/*
 * Implements the spectrum's copies and its axis. Set checks its inputs, copies the values through
 * CKFArray::Set and only then sets the axis, because stopFreq depends on the new count.
 * MakeCopyOfFreq writes the absolute frequency of each point into a fresh buffer and hands that
 * buffer to a new CKDArray.
 */
#include "core/CKFArrayFD.h"

#include "core/CKArrayEdit.h"
#include "core/CKTraced.h"

using CKArrayEdit::Require;

void CKFArrayFD::Set(const float* src, int n, double newStartFreq, double newFreqStep, double newTime)
{
    CKTraced("CKFArrayFD::Set", [&] {
        Require(src != nullptr, "Null pointer to data.");
        Require(n >= 1, "Invalid number of input points.");
        CKFArray::Set(src, n);
        // This must follow the copy: stopFreq is computed from numPoints. For example, n = 5,
        // start -2 and step 1 give stop 2.
        SetFreqAxis(newStartFreq, newFreqStep);
        time = newTime;
    });
}

void CKFArrayFD::Set(const CKFArrayFD* src)
{
    CKTraced("CKFArrayFD::Set", [&] {
        Require(src != nullptr, "Null pointer to data.");
        CKFArray::Set(src->GetData(), src->GetNumPoints());
        // stopFreq is copied as stored, not recomputed.
        startFreq = src->startFreq;
        stopFreq = src->stopFreq;
        freqStep = src->freqStep;
        time = src->time;
        centerFreq = src->centerFreq;
        rbw = src->rbw;
        noiseBW = src->noiseBW;
    });
}

void CKFArrayFD::SetFreqAxis(double newStartFreq, double newFreqStep)
{
    startFreq = newStartFreq;
    freqStep = newFreqStep;
    // With no points, stopFreq comes out one step below startFreq.
    stopFreq = (numPoints - 1) * freqStep + startFreq;
}

std::unique_ptr<CKDArray> CKFArrayFD::MakeCopyOfFreq() const
{
    return CKTraced("CKFArrayFD::MakeCopyOfFreq", [&] {
        CKArrayEdit::Owned<double> values(CKArrayMath::AllocDouble(numPoints));
        // The offset is added once, outside the loop; with center 1e9, start -5e3 and step 1e3,
        // point 2 lies at 999997000.
        const double first = centerFreq + startFreq;
        for (int i = 0; i < numPoints; ++i)
            values[i] = i * freqStep + first;
        auto copy = std::make_unique<CKDArray>();
        // release hands the buffer from the Owned holder to the new array.
        copy->Adopt(values.release(), numPoints);
        return copy;
    });
}
