#pragma once

#include <string>
#include <vector>

// Texts of the tick labels of a linear axis, which stand at tenths of the
// axis. They differ and step evenly as printed, each is its value correctly
// rounded, and none shows a digit finer than the data hold. Plain decimals
// are used unless they would be noisy (digits beyond the data's precision)
// or wider than the exponent form ("1.2e30", "-7e-12").
class CKTickLabels
{
public:
    // The labels at the tenths 0, step, 2 step, ... 10 of the axis from min
    // to max (values in the caption's unit), with at least minDecimals
    // decimals in plain form, each within half a percent of the label step
    // of its value. dataResolution is the finest step the data hold (0: no
    // limit). step (1, 2, 5 or 10) is made coarser while the labels at
    // it cannot print evenly within the data's precision; when even the two
    // ends cannot be told apart, one label is left: the one at tenth 0.
    // narrowest takes the narrower of the two forms (where room is short)
    // rather than plain digits unless the exponent form saves two characters.
    static std::vector<std::wstring> Texts(
        double min, double max, int& step, double dataResolution, int minDecimals, bool narrowest = false);
    // The finest digit a label shows for data of this resolution: the power
    // of ten at or above it; 0 for a resolution of 0 (no limit).
    static double Digit(double dataResolution);
};
