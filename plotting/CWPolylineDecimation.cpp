#include "plotting/CWPolylineDecimation.h"

namespace {

void Emit(std::vector<QPoint>& out, int x, int y)
{
    if (out.empty() || out.back().x() != x || out.back().y() != y)
        out.emplace_back(x, y);
}

} // namespace

void CWPolylineDecimation::Decimate(const int* x, const int* y, int count, std::vector<QPoint>& out)
{
    out.clear();
    int i = 0;
    while (i < count) {
        const int column = x[i];
        int last = i;
        int lowest = i;
        int highest = i;
        while (last + 1 < count && x[last + 1] == column) {
            ++last;
            if (y[last] < y[lowest])
                lowest = last;
            if (y[last] > y[highest])
                highest = last;
        }
        const int firstTurn = lowest < highest ? lowest : highest;
        const int secondTurn = lowest < highest ? highest : lowest;
        Emit(out, column, y[i]);
        Emit(out, column, y[firstTurn]);
        Emit(out, column, y[secondTurn]);
        Emit(out, column, y[last]);
        i = last + 1;
    }
}
