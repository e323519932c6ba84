#pragma once

#include <QPoint>
#include <vector>

// Thins a polyline of integer pixels without changing a single drawn pixel:
// every run of consecutive points in one pixel column keeps only its first,
// lowest, highest and last point (in their order), and repeated points go.
// A thin aliased line through what is left covers the same pixels as one
// through all points, at a cost bounded by the plot's width instead of the
// number of samples.
class CWPolylineDecimation
{
public:
    CWPolylineDecimation() = delete;

    // Replaces out by the thinned polyline of the count points (x[i], y[i]).
    static void Decimate(const int* x, const int* y, int count, std::vector<QPoint>& out);
};
