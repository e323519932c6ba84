/*
 * Tests CWPlotPrintMapping::Compute. It scales an image so that its larger side prints at five
 * inches and centres the result on the page, using the smaller of the two axis factors when the
 * printer's resolutions differ.
 */
#include "plotting/CWPlotPrintMapping.h"

#include <gtest/gtest.h>

namespace {

TEST(CWPlotPrintMapping, ScalesTheLargerSideToFiveInchesCentredOnThePage)
{
    const struct {
        int pageWidth, pageHeight, dpiX, dpiY, width, height;
        float factor;
        QRect viewport;
    } cases[] = {
        { 9600, 12000, 1200, 1200, 400, 300, 15.0f, QRect(1800, 3750, 6000, 4500) },
        { 9600, 12000, 1200, 1200, 300, 400, 15.0f, QRect(2550, 3000, 4500, 6000) },
        { 4800, 6000, 600, 300, 500, 500, 3.0f, QRect(1650, 2250, 1500, 1500) },  // the smaller factor wins
    };
    // Worked example from the first case: 5 in × 1200 dpi = 6000 device pixels over 400 image
    // pixels gives a factor of 15. The result is 6000 × 4500, placed at ((9600 - 6000) / 2, (12000
    // - 4500) / 2) = (1800, 3750).
    for (const auto& c : cases) {
        const CWPlotPrintMapping mapping
            = CWPlotPrintMapping::Compute(c.pageWidth, c.pageHeight, c.dpiX, c.dpiY, c.width, c.height);
        EXPECT_FLOAT_EQ(mapping.factor, c.factor);
        EXPECT_EQ(mapping.viewport, c.viewport);
    }
}

} // namespace
