/*
 * Sorts its own copy of the timings, then picks the middle value or a quantile interpolated
 * between neighbours.
 */
#include "bench/support/CKBenchStats.h"

#include <algorithm>
#include <cstddef>

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double Quantile(std::vector<double> values, double q)
{
    std::sort(values.begin(), values.end());
    // Four values with q = 0.5 give position 1.5, halfway between sorted values 1 and 2.
    const double position = q * (values.size() - 1);
    const auto below = static_cast<std::size_t>(position);
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (position - below) * (values[above] - values[below]);
}
