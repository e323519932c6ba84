#include <QPainter>
#include <gtest/gtest.h>

#include <set>

#include "plotting/CKAxisScale.h"
#include "plotting/CWBackgroundBlockList.h"
#include "plotting/CWOffScreenDC.h"
#include "plotting/CWPlot2DValueLayout.h"
#include "tests/support/CKCatchError.h"

TEST(CWPlotHelpersTest, OffScreenBufferIsAnRGB32ImageOfAtLeastOnePixel)
{
    CWOffScreenDC dc;
    dc.Initialize(40, 30);
    EXPECT_EQ(dc.Image().format(), QImage::Format_RGB32);
    EXPECT_EQ(dc.Image().size(), QSize(40, 30));
    EXPECT_EQ(dc.Image().pixel(39, 29), 0xFFFFFFFFu);

    dc.Clear(3);
    dc.SetSize(40, 30); // unchanged: content kept
    EXPECT_EQ(dc.Image().pixel(0, 0), qRgb(255, 0, 0));

    dc.SetSize(0, -5); // a minimised window
    EXPECT_EQ(dc.Image().size(), QSize(1, 1));
    EXPECT_EQ(dc.width, 1);
    EXPECT_EQ(dc.height, 1);
    QPainter painter(&dc.Image());
    painter.fillRect(0, 0, 5, 5, Qt::black);
    painter.end();
    EXPECT_EQ(dc.Image().pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(CatchError([&] { dc.Clear(18); }).GetMessageUTF8(), "Invalid color.");
}

// Frames go into two images in turn: a shown frame is never painted over,
// and once the view takes the newer frame the older image is used again
// (no copy, no new image).
TEST(CWPlotHelpersTest, FramesAlternateBetweenTwoImagesWithoutCopies)
{
    CWOffScreenDC dc;
    dc.Initialize(40, 30);
    dc.BeginFrame().fill(Qt::red);
    QImage shown = dc.Image();  // as a view holds a published frame
    const uchar* first = shown.constBits();

    QImage& second = dc.BeginFrame();
    EXPECT_NE(second.constBits(), first);
    second.fill(Qt::blue);
    EXPECT_EQ(shown.pixel(5, 5), qRgb(255, 0, 0));

    shown = dc.Image();  // the view takes the newer frame, giving up the first
    EXPECT_EQ(dc.BeginFrame().constBits(), first);
    EXPECT_EQ(shown.pixel(5, 5), qRgb(0, 0, 255));

    // Without a view the one image is painted again and again.
    shown = QImage();
    const uchar* alone = dc.Image().constBits();
    EXPECT_EQ(dc.BeginFrame().constBits(), alone);
}

// A view a frame behind: it shows one frame while the next waits for it.
// The frames go into three images in turn, never into one the view holds or
// that waits for it, and no new image is made.
TEST(CWPlotHelpersTest, AViewAFrameBehindCostsNoNewImage)
{
    CWOffScreenDC dc;
    dc.Initialize(40, 30);
    QImage shown;
    QImage waiting;
    std::set<qint64> made; // the serial number of every image painted into
    for (int i = 0; i < 12; ++i) {
        QImage& next = dc.BeginFrame();
        EXPECT_NE(next.constBits(), shown.constBits());
        EXPECT_NE(next.constBits(), waiting.constBits());
        made.insert(next.cacheKey() >> 32);
        next.fill(qRgb(i, 0, 0));
        shown = waiting;      // the view takes the frame that waited
        waiting = dc.Image(); // and the new one waits
        if (!shown.isNull()) {
            EXPECT_EQ(shown.pixel(0, 0), qRgb(i - 1, 0, 0));
        }
    }
    EXPECT_EQ(made.size(), 3u);
}

TEST(CWPlotHelpersTest, BlockListGrowsByOneAndKeepsCopies)
{
    CWBackgroundBlockList list;
    CWBackgroundBlock block;
    EXPECT_FALSE(block.on);
    EXPECT_EQ(block.color, 6);
    EXPECT_EQ(block.stop, 1.0);
    block.start = 2;
    list.AddItem(&block);
    EXPECT_EQ(list.numItems, 1);
    EXPECT_EQ(list.capacity, 1);
    block.start = 3;
    list.AddItem(&block);
    EXPECT_EQ(list.numItems, 2);
    EXPECT_EQ(list.capacity, 2);
    EXPECT_EQ(list.GetItem(0)->start, 2);
    EXPECT_EQ(list.GetItem(1)->start, 3);

    list.RemoveAll();
    list.AddItem(&block);
    EXPECT_EQ(list.numItems, 1);
    EXPECT_EQ(list.capacity, 2);

    EXPECT_EQ(CatchError([&] { list.GetItem(1); }).GetMessageUTF8(), "Invalid item index.");
    EXPECT_EQ(CatchError([&] { list.AddItem(nullptr); }).GetMessageUTF8(), "NULL pointer to item to add to list.");
}

TEST(CWPlotHelpersTest, ValuePopUpPosition)
{
    using L = CWPlot2DValueLayout;
    struct Case
    {
        int x, y, parentHeight, left, top;
    };
    const Case cases[] = {
        {300, 100, 400, 300 - 185 - 12, 100 - 21},
        {50, 100, 400, 63, 79},      // too close to the left edge: opens to the right
        {300, 10, 400, 103, 1},      // not above the top
        {300, 390, 400, 103, 356},   // ends one pixel above the bottom
    };
    for (const Case& c : cases)
        EXPECT_EQ(L::ShowAt(c.x, c.y, L::kWidth, L::kHeight, c.parentHeight), (L::Position{c.left, c.top}))
            << c.x << " " << c.y;
}

TEST(CWPlotHelpersTest, ValuePopUpLines)
{
    using L = CWPlot2DValueLayout;
    EXPECT_EQ(L::ValueLine(AXIS_TIME, 0.0015, true), L"Time (msec) = 1.500000000");
    EXPECT_EQ(L::ValueLine(AXIS_MAG_DBM, -12.345, false), L"Magnitude (dBm) = -12.35");
    EXPECT_EQ(L::ValueLine(AXIS_FREQ, 2.4123456e9, true), L"Frequency (GHz) = 2.412346");
    EXPECT_EQ(L::ValueLine(AXIS_FREQ, 2.4123456e9, false), L"Frequency (GHz) = 2.412");
    EXPECT_EQ(L::ValueLine(AXIS_EVM, 1.5, false), L"EVM (%) = 1.500");
}
