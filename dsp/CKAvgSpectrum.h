#pragma once

#include <memory>
#include <vector>

#include "core/CKFArrayFD.h"
#include "dsp/CKSegmentSpectrum.h"

// The averaged power spectrum of one IQ block on a chosen frequency grid, in
// watts per point: numAvgs overlapping segments, each windowed (Gaussian
// 100 dB, unit mean) and transformed with a chirp-z transform, their squared
// magnitudes averaged and divided by 100 (|z|^2/100 W). A tone of amplitude A
// on a grid point reads A^2/100 W there.
class CKAvgSpectrum : public CKSegmentSpectrum
{
public:
    // Automatic frequency limits of a real block are one-sided (see
    // CheckSettings).
    static constexpr bool kAlwaysTwoSided = false;

    CKAvgSpectrum() = default;

    void SetAutoNumAvgs(bool on) { autoNumAvgs = on; }
    bool GetAutoNumAvgs() const { return autoNumAvgs; }
    void SetNumAvgs(int n) { numAvgs = n; }
    int GetNumAvgs() const { return numAvgs; }
    // Equivalent noise bandwidth of the window of the last computation, Hz.
    double GetNoiseBW() const { return noiseBW; }

    void Compute();
    // Lent; valid until the next Compute.
    CKFArrayFD* GetOutput();

private:
    bool autoNumAvgs = true;
    int numAvgs = 0;
    double noiseBW = 0.0;
    std::vector<float> power;
    std::unique_ptr<CKFArrayFD> output;
};
