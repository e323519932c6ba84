#pragma once

#include <vector>

#include "core/CKComplex.h"

// A time-frequency array of complex cells: rows are times, columns
// frequencies, stored row after row, with the time of the first and last row
// and the frequency of the first and last column.
class CKAltTDSpgmArray
{
public:
    CKAltTDSpgmArray() = default;

    // Zeroed cells when either count changes; the same counts keep the cells.
    void SetSize(int rows, int columns);
    void SetTimeRange(double first, double last);
    void SetFreqRange(double first, double last);

    int GetNumTimePoints() const { return numTimePoints; }
    int GetNumFreqPoints() const { return numFreqPoints; }
    double GetStartTime() const { return startTime; }
    double GetStopTime() const { return stopTime; }
    double GetStartFreq() const { return startFreq; }
    double GetStopFreq() const { return stopFreq; }
    // Lent; null when there are no cells.
    CKComplex* GetDataPtr() { return cells.empty() ? nullptr : cells.data(); }
    CKComplex* GetRowPtr(int row);
    // The cell nearest to (time, freq), with that cell's own time and
    // frequency. With clamp a point outside the array takes the nearest edge
    // cell; without, it is refused.
    CKComplex GetValue(double time, double freq, double& cellTime, double& cellFreq, bool clamp);

private:
    int numTimePoints = 0;
    int numFreqPoints = 0;
    double startTime = 0.0;
    double stopTime = 1e-5;
    double startFreq = -1e6;
    double stopFreq = 1e6;
    std::vector<CKComplex> cells;
};
