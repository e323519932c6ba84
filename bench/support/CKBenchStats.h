#pragma once

#include <vector>

// Order statistics of timings taken over rounds.

// The middle value (of an even count, the upper of the two middle ones).
double Median(std::vector<double> values);

// The q-quantile (0 <= q <= 1), interpolated between neighbouring values.
double Quantile(std::vector<double> values, double q);
