#include "plotting/CWPolylineDecimation.h"

CWPolylineDecimation::CWPolylineDecimation(std::vector<QPoint>& target)
    : out(target)
{
    out.clear();
}

void CWPolylineDecimation::Emit(int y)
{
    if (out.empty() || out.back().x() != column || out.back().y() != y)
        out.emplace_back(column, y);
}

void CWPolylineDecimation::Flush()
{
    if (count == 0)
        return;
    Emit(firstY);
    Emit(lowIndex < highIndex ? lowY : highY);
    Emit(lowIndex < highIndex ? highY : lowY);
    Emit(lastY);
    count = 0;
}

void CWPolylineDecimation::Decimate(const int* x, const int* y, int count, std::vector<QPoint>& out)
{
    CWPolylineDecimation thin(out);
    for (int i = 0; i < count; ++i)
        thin.Add(x[i], y[i]);
    thin.Finish();
}
