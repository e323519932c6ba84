#include <gtest/gtest.h>

#include <QString>

#include <string>
#include <vector>

#include "plotting/CWPlot2D.h"
#include "plotting/CWTextFit.h"
#include "plotting/CWTextMetrics.h"

namespace {

// The plots' font, as the fit measures it.
const CWTextMetrics& Metrics()
{
    static const CWPlot2D plot;
    return plot.HorzFontMetrics();
}

int Space()
{
    return Metrics().Advance(QStringLiteral(" "));
}

CWPlotText Across(const wchar_t* text, int x, int y)
{
    return { text, x, y, CWPlotText::kLeft, CWPlotText::kTop, 0, false };
}

constexpr int kTop = 100;

// "1.92 MHz" placed first at the left of a canvas, and the right edge of
// its box.
struct FirstText
{
    CWTextFit fit { CKRect { 0, 0, 400, 200 }, Metrics() };
    int right = 0;

    FirstText()
    {
        const CWPlotText first = Across(L"1.92 MHz", 4, kTop);
        fit.Place({ { first } });
        right = CWTextFit::Box(first, Metrics()).right();
    }
};

} // namespace

// A text on the rows of another keeps a space's width free from it; on the
// rows below or running upwards, the clearance of a pixel is enough.
TEST(CWTextFitTest, TextsOnOneRowKeepASpaceApart)
{
    const int lastRow = kTop + Metrics().ascent() - 1; // "1.92 MHz" has no descender
    struct Case
    {
        const char* name;
        int gap; // free pixels left of the second text's box
        int y;
        bool vertical;
        bool placed;
    };
    const Case cases[] = {
        { "one row, a pixel less than a space", Space() - 1, kTop, false, false },
        { "one row, a space", Space(), kTop, false, true },
        { "one row, a pixel", 1, kTop, false, false },
        { "sharing only the last row", 1, lastRow, false, false },
        { "on the rows below", 1, lastRow + 1, false, true },
        { "running upwards beside it", 1, 190, true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FirstText first;
        CWPlotText second = Across(L"Frequency (GHz)", 0, c.y);
        second.vertical = c.vertical;
        second.x += first.right + 1 + c.gap - CWTextFit::Box(second, Metrics()).left();
        EXPECT_EQ(!first.fit.Place({ { second } }).empty(), c.placed);
    }
}

// A group that may slide comes to rest a space from the text on its row; a
// text placed along the canvas leaves the row rather than stand nearer.
TEST(CWTextFitTest, ATextFindsRoomASpaceAwayOrOffTheRow)
{
    FirstText sliding;
    const CWPlotText caption = Across(L"Frequency (GHz)", sliding.right + 2, kTop);
    const std::vector<CWPlotText> slid = sliding.fit.Place({ { caption }, QPoint(1, 0), 20 });
    ASSERT_EQ(slid.size(), 1u);
    EXPECT_EQ(CWTextFit::Box(slid[0], Metrics()).left(), sliding.right + 1 + Space());

    FirstText along;
    const std::vector<CWPlotText> moved = along.fit.PlaceAlongY(caption);
    ASSERT_EQ(moved.size(), 1u);
    const QRect box = CWTextFit::Box(moved[0], Metrics());
    const QRect firstBox = CWTextFit::Box(Across(L"1.92 MHz", 4, kTop), Metrics());
    // Just above or just below it.
    EXPECT_TRUE(box.bottom() + 1 == firstBox.top() || box.top() == firstBox.bottom() + 1)
        << box.top() << " - " << box.bottom() << " beside " << firstBox.top() << " - " << firstBox.bottom();
}
