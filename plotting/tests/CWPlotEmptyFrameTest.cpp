// Every kind of plot window, shown before its first block, draws its empty
// frame: the grid over the plot area, tick labels and captions beside and
// below it, and nothing of data.

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "plotting/CWColors.h"
#include "plotting/CWPlotCTDWndw.h"
#include "plotting/CWPlotCorrWndw.h"
#include "plotting/CWPlotPersSpecWndw.h"
#include "plotting/CWPlotSAWndw.h"
#include "plotting/CWPlotSpgmWndw.h"
#include "plotting/tests/CWImageWindowTestSupport.h"

namespace {

constexpr int kClientWidth = 560;
constexpr int kClientHeight = 320;
constexpr int kToolbarWidth = 30;

// Creates a window of a kind with its view, in a client area with the
// toolbar docked left.
template <class Window, class... Args>
std::unique_ptr<CWPlotWindow> Make(const std::shared_ptr<CKRecordingPlotView>& view, Args... args)
{
    auto window = std::make_unique<Window>(args...);
    window->Create(view, { 0, 0, kClientWidth, kClientHeight });
    Resize(*window, { kClientWidth, kClientHeight }, { kToolbarWidth, 0, kClientWidth, kClientHeight });
    return window;
}

struct Kind {
    const char* name;
    std::function<std::unique_ptr<CWPlotWindow>(const std::shared_ptr<CKRecordingPlotView>&)> make;
};

const Kind kKinds[] = {
    { "time domain", [](const auto& view) { return Make<CWPlotCTDWndw>(view); } },
    { "find signal", [](const auto& view) { return Make<CWPlotCorrWndw>(view); } },
    { "spectrum", [](const auto& view) { return Make<CWPlotSAWndw>(view, L"Spectrum 1"); } },
    { "spectrogram", [](const auto& view) { return Make<CWPlotSpgmWndw>(view); } },
    { "persistence", [](const auto& view) { return Make<CWPlotPersSpecWndw>(view); } },
};

int Count(const QImage& image, const QRect& rect, const std::function<bool(QRgb)>& wanted)
{
    int count = 0;
    const QRect inside = rect.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += wanted(image.pixel(x, y)) ? 1 : 0;
    return count;
}

bool IsColoured(QRgb p)
{
    return std::max({ qRed(p), qGreen(p), qBlue(p) }) - std::min({ qRed(p), qGreen(p), qBlue(p) }) > 64;
}

} // namespace

TEST(CWPlotEmptyFrame, EveryKindDrawsItsFrameBeforeTheFirstBlock)
{
    const QRgb grid = CWColors::GetRGBColor(2);
    const QRgb text = CWColors::GetRGBColor(10);
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        auto view = std::make_shared<CKRecordingPlotView>();
        const std::unique_ptr<CWPlotWindow> window = kind.make(view);
        const CWPlotFrame frame = view->LastFrame();
        const QImage& image = frame.image;
        ASSERT_EQ(image.size(), QSize(kClientWidth - kToolbarWidth, kClientHeight));
        const CKRect& r = frame.ui.plotRect;
        const QRect plot(r.left, r.top, r.right - r.left, r.bottom - r.top);
        ASSERT_GT(plot.width(), 100);
        ASSERT_GT(plot.height(), 100);

        // The grid: at least the eleven vertical lines of the tenths, or the
        // nine inner ones with the frame, over the plot's height.
        EXPECT_GE(Count(image, plot, [&](QRgb p) { return p == grid; }), 9 * plot.height());
        // Tick labels and the caption below the plot and left of it.
        const QRect below(0, plot.bottom() + 2, image.width(), image.height() - plot.bottom() - 2);
        const QRect left(0, plot.top(), plot.left() - 2, plot.height());
        EXPECT_GT(Count(image, below, [&](QRgb p) { return p == text; }), 150);
        EXPECT_GT(Count(image, left, [&](QRgb p) { return p == text; }), 150);
        // Nothing of data: no trace, image or colour in the plot area.
        EXPECT_EQ(Count(image, plot, IsColoured), 0);
    }
}
