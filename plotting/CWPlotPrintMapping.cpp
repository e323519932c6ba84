/*
 * Computes where a plot lands on a printed page, as the header describes. For example, at 600 dpi
 * a 1000 by 500 plot gives min(3000/1000, 3000/500) = 3, a 3000 by 1500 viewport that is 5 inches
 * wide.
 */
#include "plotting/CWPlotPrintMapping.h"

#include <algorithm>

CWPlotPrintMapping CWPlotPrintMapping::Compute(
    int printableWidth, int printableHeight, int dpiX, int dpiY, int width, int height)
{
    CWPlotPrintMapping mapping;
    // An empty plot gives factor 0 and an empty viewport.
    if (width < 1 || height < 1)
        return mapping;
    mapping.factor = std::min(5.0f * static_cast<float>(dpiX) / static_cast<float>(width),
        5.0f * static_cast<float>(dpiY) / static_cast<float>(height));
    const int outWidth = static_cast<int>(static_cast<float>(width) * mapping.factor);
    const int outHeight = static_cast<int>(static_cast<float>(height) * mapping.factor);
    // Centring halves the spare room; a plot wider than the page gets a negative left offset.
    mapping.viewport = QRect((printableWidth - outWidth) / 2, (printableHeight - outHeight) / 2, outWidth, outHeight);
    return mapping;
}
