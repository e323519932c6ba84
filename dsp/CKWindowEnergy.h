#pragma once

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "core/CKArrayMath.h"

// The energies of the m-point windows of a signal's squared magnitudes that
// start at lags 0 .. numLags - 1, for the normalisation of a correlation,
// and the level below which a window counts as silent.
class CKWindowEnergy
{
public:
    CKWindowEnergy() = delete;

    // Calls visit(i, E_i) for every lag. Each energy is summed exactly every
    // exactEvery lags and updated by the sample that leaves and the one that
    // enters in between (in double precision); an update that rounds below
    // zero counts as zero.
    template <class Visit>
    static void ForEach(const float* power, int numLags, int m, int exactEvery, Visit visit)
    {
        double energy = 0.0;
        for (int i = 0; i < numLags; i++) {
            if (i % exactEvery == 0)
                energy = CKArrayMath::Sum(power + i, m);
            else
                energy = std::max(0.0, energy - power[i - 1] + power[i + m - 1]);
            visit(i, energy);
        }
    }

    // The window energy at or below which a window is silent, for
    // correlation sums computed by single-precision FFTs of fftLength points
    // over signal samples of blockEnergy in all. Their round-off, about
    // eps log2(L) sqrt(Eref blockEnergy), then reaches the largest sum such a
    // window can give, sqrt(Eref E_i): the coefficient would measure
    // rounding, not the signal. A weak copy of the reference far from a
    // strong signal stays well above this level.
    static double SilenceLevel(double blockEnergy, int fftLength)
    {
        const double roundOff = FLT_EPSILON * std::log2(std::max(fftLength, 2));
        return roundOff * roundOff * blockEnergy;
    }

    // True when every value is finite.
    static bool AllFinite(const float* values, int n)
    {
        // x - x is 0 for finite x and NaN otherwise; the sum keeps a NaN.
        float sum = 0.0f;
        for (int i = 0; i < n; i++)
            sum += values[i] - values[i];
        return sum == 0.0f;
    }
};
