/*
 * Maps interpolation and decimation factors 2, 3, 5 and 7 to their tap arrays with lengths, and
 * low-pass filter types to rows of one flat table.
 */
#include "dsp/CKFilterTables.h"

#include <iterator>

namespace {

template <size_t N>
CKFilterTables::Table TableOf(const float (&taps)[N])
{
    // N is deduced from the array type, so each returned length follows its table.
    return { taps, static_cast<int>(N) };
}

} // namespace

CKFilterTables::Table CKFilterTables::GetInterpolationTable(int factor)
{
    switch (factor) {
    case 2: return TableOf(interpolateBy2);
    case 3: return TableOf(interpolateBy3);
    case 5: return TableOf(interpolateBy5);
    case 7: return TableOf(interpolateBy7);
    default: return { nullptr, 0 };
    }
}

CKFilterTables::Table CKFilterTables::GetDecimationTable(int factor)
{
    switch (factor) {
    case 2: return TableOf(decimateBy2);
    case 3: return TableOf(decimateBy3);
    case 5: return TableOf(decimateBy5);
    case 7: return TableOf(decimateBy7);
    default: return { nullptr, 0 };
    }
}

const float* CKFilterTables::GetLowPassTaps(int filterType)
{
    int slot;
    // Types 2-20 take slots 0-18 and even types 22-40 take slots 19-28; type 24 gives slot 19 + 1
    // = 20.
    if (filterType >= 2 && filterType <= 20)
        slot = filterType - 2;
    else if (filterType >= 22 && filterType <= 40 && filterType % 2 == 0)
        slot = 19 + (filterType - 22) / 2;
    else
        return nullptr;
    return lowPass + slot * lowPassStride;
}
