/*
 * Thins a polyline by holding each run of points in one column as its first, lowest, highest and
 * last y, with indices counted within the run. Flush writes those values in the order they
 * occurred and skips any point equal to the one before it. AddPoints uses RunLength to find runs
 * of equal x. A run of one point goes through Add, and longer runs go through Summarise and
 * AddColumn, where FindExtremes scans eight lanes at once.
 */
#include "plotting/CWPolylineDecimation.h"

CWPolylineDecimation::CWPolylineDecimation(std::vector<QPoint>& target)
    : out(target)
{
    // Cleared so that out holds only this polyline.
    out.clear();
}

void CWPolylineDecimation::Emit(int y)
{
    // A point equal to the last emitted one is skipped, so a flat run, where first, low, high and
    // last are all equal, yields one point.
    if (out.empty() || out.back().x() != column || out.back().y() != y)
        out.emplace_back(column, y);
}

void CWPolylineDecimation::Flush()
{
    if (count == 0)
        return;
    Emit(firstY);
    // Low and high are emitted in the order they first occurred. Example: ys 5, 9, 2, 7 in one
    // column give high 9 at index 2 and low 2 at index 3, so 5, 9, 2, 7 are emitted.
    Emit(lowIndex < highIndex ? lowY : highY);
    Emit(lowIndex < highIndex ? highY : lowY);
    Emit(lastY);
    // A count of 0 marks that no run is open, so a second Flush emits nothing.
    count = 0;
}

namespace {

// The lowest and highest of count values with the index of the first
// occurrence of each.
struct Extremes {
    int low;
    int lowIndex;
    int high;
    int highIndex;
};

Extremes FindExtremes(const int* y, int count)
{
    constexpr int kLanes = 8;
    // Fewer than eight values get a plain scan; the strict comparisons keep each extreme's first
    // occurrence.
    if (count < kLanes) {
        Extremes e { y[0], 0, y[0], 0 };
        for (int k = 1; k < count; ++k) {
            if (y[k] < e.low)
                e = { y[k], k, e.high, e.highIndex };
            if (y[k] > e.high)
                e = { e.low, e.lowIndex, y[k], k };
        }
        return e;
    }
    // Lane by lane without branches, so that the compiler vectorises it;
    // each lane keeps its first occurrences.
    int low[kLanes];
    int lowIndex[kLanes];
    int high[kLanes];
    int highIndex[kLanes];
    for (int j = 0; j < kLanes; ++j) {
        low[j] = high[j] = y[j];
        lowIndex[j] = highIndex[j] = j;
    }
    int k = kLanes;
    for (; k + kLanes <= count; k += kLanes) {
        for (int j = 0; j < kLanes; ++j) {
            const int v = y[k + j];
            const bool lower = v < low[j];
            const bool higher = v > high[j];
            low[j] = lower ? v : low[j];
            lowIndex[j] = lower ? k + j : lowIndex[j];
            high[j] = higher ? v : high[j];
            highIndex[j] = higher ? k + j : highIndex[j];
        }
    }
    // The tail after the whole groups goes into lane 0; its indices exceed lane 0's, so the strict
    // comparison still keeps first occurrences.
    for (; k < count; ++k) {
        if (y[k] < low[0]) {
            low[0] = y[k];
            lowIndex[0] = k;
        }
        if (y[k] > high[0]) {
            high[0] = y[k];
            highIndex[0] = k;
        }
    }
    Extremes e { low[0], lowIndex[0], high[0], highIndex[0] };
    for (int j = 1; j < kLanes; ++j) {
        // Ties between lanes go to the smaller index, which gives the first occurrence overall, as
        // the short scan does.
        if (low[j] < e.low || (low[j] == e.low && lowIndex[j] < e.lowIndex)) {
            e.low = low[j];
            e.lowIndex = lowIndex[j];
        }
        if (high[j] > e.high || (high[j] == e.high && highIndex[j] < e.highIndex)) {
            e.high = high[j];
            e.highIndex = highIndex[j];
        }
    }
    return e;
}

// The length of the run of values equal to x[0] (count at least 1).
int RunLength(const int* x, int count)
{
    constexpr int kChunk = 16;
    const int column = x[0];
    int end = 1;
    // Whole chunks first, tested without branches.
    while (end + kChunk <= count) {
        int differ = 0;
        for (int j = 0; j < kChunk; ++j)
            differ |= x[end + j] ^ column;
        if (differ != 0)
            break;
        end += kChunk;
    }
    while (end < count && x[end] == column)
        ++end;
    return end;
}

} // namespace

CWPolylineDecimation::Column CWPolylineDecimation::Summarise(const int* y, int count)
{
    const Extremes e = FindExtremes(y, count);
    return { count, y[0], e.low, e.lowIndex, e.high, e.highIndex, y[count - 1] };
}

void CWPolylineDecimation::AddColumn(int x, const Column& summary)
{
    // This continues the open run: the summary's 0-based indices shift by the points already
    // counted, plus one to become 1-based. Example: with 3 points already in the run, a summary
    // low at index 0 gives lowIndex 4. The strict comparisons keep the earlier occurrence on ties.
    if (count > 0 && x == column) {
        if (summary.low < lowY) {
            lowY = summary.low;
            lowIndex = count + summary.lowIndex + 1;
        }
        if (summary.high > highY) {
            highY = summary.high;
            highIndex = count + summary.highIndex + 1;
        }
        lastY = summary.last;
        count += summary.count;
        return;
    }
    Flush();
    column = x;
    firstY = summary.first;
    lowY = summary.low;
    // Plus one, because indices within the run are 1-based and the summary's are 0-based.
    lowIndex = summary.lowIndex + 1;
    highY = summary.high;
    highIndex = summary.highIndex + 1;
    lastY = summary.last;
    count = summary.count;
}

void CWPolylineDecimation::AddPoints(const int* x, const int* y, int n)
{
    for (int k = 0; k < n;) {
        // Each run has at least one point, so k always advances.
        const int run = RunLength(x + k, n - k);
        if (run == 1)
            Add(x[k], y[k]);
        else
            AddColumn(x[k], Summarise(y + k, run));
        k += run;
    }
}

void CWPolylineDecimation::Decimate(const int* x, const int* y, int count, std::vector<QPoint>& out)
{
    CWPolylineDecimation thin(out);
    thin.AddPoints(x, y, count);
    thin.Finish();
}
