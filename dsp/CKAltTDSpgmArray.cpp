/*
 * Stores a row-major grid of complex cells, with a linear time axis down the rows and a linear
 * frequency axis across the columns, and finds the cell nearest to a given time and frequency.
 * SetSize must come before GetRowPtr or GetValue, which refuse an empty array. The time and
 * frequency ranges are set separately and keep their member defaults until then.
 */
#include "dsp/CKAltTDSpgmArray.h"

#include <cmath>
#include <cstdint>

#include "core/CKArrayMath.h"
#include "core/CKError.h"

namespace {

// The nearest of 'count' grid points first + i x step to 'value' (halves
// away from zero). A single point has step 0 and is always point 0.
int NearestCell(double value, double first, double step, int count, bool clamp, const char* outOfRange)
{
    // Avoids dividing by the zero step of a single point.
    if (count == 1)
        return 0;
    // Example: first 0, step 10, count 5: 24 gives 2, 25 gives 3, and 47 gives 5, which is out of
    // range and clamps to 4.
    const double index = std::round((value - first) / step);
    if (index >= 0.0 && index <= count - 1)
        return static_cast<int>(index);
    if (!clamp)
        throw CKError(outOfRange);
    // Below the grid goes to point 0, above it to the last point.
    return index > 0.0 ? count - 1 : 0;
}

} // namespace

void CKAltTDSpgmArray::SetSize(int rows, int columns)
{
    try {
        if (rows <= 0)
            throw CKError("Invalid number of time domain points.");
        if (columns <= 0)
            throw CKError("Invalid number of frequency domain points.");
        // Equal counts keep the cells and their contents, without zeroing.
        if (rows == numTimePoints && columns == numFreqPoints)
            return;
        cells.clear();
        // Emptied first so that a refused or failed allocation leaves zero counts matching no
        // cells.
        numTimePoints = numFreqPoints = 0;
        // The 64-bit product keeps rows x columns from overflowing before the limit check.
        const std::int64_t count = static_cast<std::int64_t>(rows) * columns;
        if (count > CKArrayMath::maxComplex)
            throw CKError(CKERR_ALLOC_MEMORY);
        cells.assign(count, CKComplex());
        numTimePoints = rows;
        numFreqPoints = columns;
    } catch (CKError& e) {
        e.AddTrace("CKAltTDSpgmArray::SetSize");
        throw;
    }
}

void CKAltTDSpgmArray::SetTimeRange(double first, double last)
{
    startTime = first;
    stopTime = last;
}

void CKAltTDSpgmArray::SetFreqRange(double first, double last)
{
    startFreq = first;
    stopFreq = last;
}

CKComplex* CKAltTDSpgmArray::GetRowPtr(int row)
{
    try {
        if (cells.empty())
            throw CKError("Null pointer to internal data array.");
        if (row < 0 || row >= numTimePoints)
            throw CKError("Invalid row index.");
        return cells.data() + static_cast<std::int64_t>(row) * numFreqPoints;
    } catch (CKError& e) {
        e.AddTrace("CKAltTDSpgmArray::GetRowPtr");
        throw;
    }
}

CKComplex CKAltTDSpgmArray::GetValue(double time, double freq, double& cellTime, double& cellFreq, bool clamp)
{
    try {
        if (cells.empty())
            throw CKError("NULL pointer to output array.");
        // With one row or column the step is 0, and every time or frequency maps to that single
        // cell.
        const double dt = numTimePoints > 1 ? (stopTime - startTime) / (numTimePoints - 1) : 0.0;
        const double df = numFreqPoints > 1 ? (stopFreq - startFreq) / (numFreqPoints - 1) : 0.0;
        const int r = NearestCell(time, startTime, dt, numTimePoints, clamp,
            "Desired time out of the range of available values.");
        cellTime = startTime + r * dt;
        const int c = NearestCell(freq, startFreq, df, numFreqPoints, clamp,
            "Desired frequency out of the range of available values.");
        cellFreq = startFreq + c * df;
        return cells[static_cast<std::int64_t>(r) * numFreqPoints + c];
    } catch (CKError& e) {
        e.AddTrace("CKAltTDSpgmArray::GetValue");
        throw;
    }
}
