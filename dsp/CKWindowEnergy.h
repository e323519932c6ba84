#pragma once

#include <algorithm>

#include "core/CKArrayMath.h"

// The energies of the m-point windows of a signal's squared magnitudes that
// start at lags 0 .. numLags - 1, for the normalisation of a correlation.
// Each energy is summed exactly every exactEvery lags and updated by the
// sample that leaves and the one that enters in between (in double
// precision); an update that rounds below zero counts as zero.
class CKWindowEnergy
{
public:
    CKWindowEnergy() = delete;

    // Calls visit(i, E_i) for every lag; E_i is passed as 0 for a silent
    // window, one whose energy is at most 1e-10 of the whole signal's: there
    // single-precision rounding in the correlation sums would otherwise be
    // divided by almost nothing and show as a false peak.
    template <class Visit>
    static void ForEach(const float* power, int n, int numLags, int m, int exactEvery, Visit visit)
    {
        const double silent = 1e-10 * CKArrayMath::Sum(power, n);
        double energy = 0.0;
        for (int i = 0; i < numLags; i++) {
            if (i % exactEvery == 0)
                energy = CKArrayMath::Sum(power + i, m);
            else
                energy = std::max(0.0, energy - power[i - 1] + power[i + m - 1]);
            visit(i, energy > silent ? energy : 0.0);
        }
    }
};
