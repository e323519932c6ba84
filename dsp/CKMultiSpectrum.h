#pragma once

#include <memory>

#include "core/CKFArrayFD.h"
#include "core/CKFArrayFDList.h"
#include "dsp/CKSegmentSpectrum.h"

// One spectrum in dBm per segment of an IQ block (20 log10 |X| + 10, floor
// -200 dBm), the segments laid out as for the averaged spectrum; kept in a
// list for the persistence display. Automatic limits are always two-sided.
class CKMultiSpectrum : public CKSegmentSpectrum
{
public:
    // Automatic frequency limits are two-sided for every block (see
    // CheckSettings).
    static constexpr bool kAlwaysTwoSided = true;

    CKMultiSpectrum() = default;

    // At least 1; lowered by a computation when the segments do not fit.
    void SetNumSpectra(int n) { numSpectra = n; }
    int GetNumSpectra() const { return numSpectra; }

    void Compute();
    // Lent; the list keeps its items until the number of spectra changes.
    CKFArrayFDList* GetOutput();

private:
    int numSpectra = 0;
    std::unique_ptr<CKFArrayFD> scratch;
    std::unique_ptr<CKFArrayFDList> output;
};
