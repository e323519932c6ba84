#pragma once

#include <QRect>

// Where a plot of w x h pixels lands on a printed page: scaled by f, the
// smaller of 5 x dots per inch / w across and 5 x dots per inch / h down (so
// its larger side is 5 inches), and centred on the printable area. The plot
// is replayed with its own w x h as the painter's window and this viewport,
// an isotropic mapping.
struct CWPlotPrintMapping {
    float factor = 0;
    QRect viewport;

    static CWPlotPrintMapping Compute(int printableWidth, int printableHeight, int dpiX, int dpiY, int width, int height);

    bool operator==(const CWPlotPrintMapping&) const = default;
};
