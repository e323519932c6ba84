#pragma once

#include <QPoint>
#include <vector>

// Thins a polyline of integer pixels: every run of consecutive points in
// one pixel column keeps only its first, lowest, highest and last point (in
// their order), and repeated points go. By the screen's line rule
// (CWLineRule) what is left covers exactly the pixels of all points; a
// painter's own stroker (print, copy) draws it nearly so, at a cost bounded
// by the plot's width instead of the number of samples.
//
// Points are fed one at a time, so a caller can map and thin in one pass:
//
//     CWPolylineDecimation thin(points);
//     for (...) thin.Add(x, y);   // or thin.AddPoints(xs, ys, n)
//     thin.Finish();
class CWPolylineDecimation
{
public:
    // What thinning keeps of count (at least 1) consecutive points of one
    // column: the first and last y, and the lowest and highest y with the
    // index (0-based) of their first occurrence.
    struct Column {
        int count;
        int first;
        int low;
        int lowIndex;
        int high;
        int highIndex;
        int last;
    };

    // The summary of count (at least 1) y values of one column.
    static Column Summarise(const int* y, int count);

    // Clears out, which then receives the thinned polyline.
    explicit CWPolylineDecimation(std::vector<QPoint>& out);

    void Add(int x, int y)
    {
        if (count > 0 && x == column) {
            ++count;
            if (y < lowY) {
                lowY = y;
                lowIndex = count;
            }
            if (y > highY) {
                highY = y;
                highIndex = count;
            }
            lastY = y;
            return;
        }
        Flush();
        column = x;
        firstY = lowY = highY = lastY = y;
        lowIndex = highIndex = count = 1;
    }

    // Adds count points in order, as Add would one by one; points that stay
    // in one column are thinned in bulk.
    void AddPoints(const int* x, const int* y, int count);
    // Adds the points of column x that summary describes, as AddPoints
    // would add them one by one.
    void AddColumn(int x, const Column& summary);

    // Emits the last run; call once after the last Add.
    void Finish() { Flush(); }

    // The whole job for arrays of count points.
    static void Decimate(const int* x, const int* y, int count, std::vector<QPoint>& out);

private:
    void Flush();
    void Emit(int y);

    std::vector<QPoint>& out;
    int column = 0;
    int count = 0; // points in the current run
    int firstY = 0;
    int lowY = 0;
    int highY = 0;
    int lastY = 0;
    int lowIndex = 0; // first occurrences of the extremes, 1-based in the run
    int highIndex = 0;
};
