// The spectrogram window's work per block, as its plot thread does it: the
// block taken (shared, no copy), then the whole refresh (the plot sized to
// the canvas, the spectrogram computed, its image drawn, the frame painted),
// in thread CPU time, 2^16 samples a block at 20 Msps (a tone in noise),
// automatic settings.
// - at the canvases of an arranged tile (290 x 108 and 320 x 150), a tall
//   narrow one (140 x 1050) and a maximised one (1900 x 1050): the median of
//   the blocks' times;
// - over the plot widths 140 to 180 columns at one canvas height (150): each
//   width's median, and the largest ratio of a width's time to either
//   neighbour's (target at most 1.5).
// The windows of every size are fed in alternating rounds, so that a load
// that comes and goes weighs on all of them alike.

#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

#include "core/CKCArrayTD.h"
#include "plotting/CWPlotSpgmWndw.h"

namespace {

constexpr int kSamples = 1 << 16;
constexpr int kRounds = 15;
constexpr int kBlocksPerRound = 20;
constexpr int kSweepHeight = 150;

double ThreadSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

std::shared_ptr<const CKCArrayTD> Block()
{
    auto block = std::make_shared<CKCArrayTD>(kSamples);
    unsigned state = 12345u;
    for (int i = 0; i < kSamples; ++i) {
        state = state * 1103515245u + 12345u;
        const float noise = static_cast<float>(state >> 16) / 65536.0f - 0.5f;
        const double phase = 2 * M_PI * 0.1 * i;
        block->GetData()[i]
            = { static_cast<float>(100 * std::cos(phase)) + noise, static_cast<float>(100 * std::sin(phase)) - noise };
    }
    block->SetSampleRate(20e6);
    block->SetCenterFreq(2.4e9);
    return block;
}

void Resize(CWPlotWindow& window, int width, int height)
{
    CWPlotInput resize;
    resize.type = CWPlotInput::Type::Resize;
    resize.clientSize = QSize(width, height);
    resize.canvas = { 0, 0, width, height };
    window.OnViewInput(resize);
}

struct Case {
    int width;
    int height;
    std::unique_ptr<CWPlotSpgmWndw> window;
    std::vector<double> times;
};

std::unique_ptr<CWPlotSpgmWndw> Window(int width, int height)
{
    auto window = std::make_unique<CWPlotSpgmWndw>();
    window->Create(nullptr, { 0, 0, width, height });
    Resize(*window, width, height);
    return window;
}

int Columns(const CWPlotSpgmWndw& window)
{
    return window.plotRect.right - window.plotRect.left;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Each round feeds every window kBlocksPerRound blocks; the first round warms up.
void Run(std::vector<Case>& cases, const std::shared_ptr<const CKCArrayTD>& block)
{
    for (int round = 0; round <= kRounds; ++round)
        for (Case& c : cases) {
            const double start = ThreadSeconds();
            for (int i = 0; i < kBlocksPerRound; ++i) {
                c.window->SetInputData(block);
                c.window->Refresh();
            }
            if (round > 0)
                c.times.push_back((ThreadSeconds() - start) / kBlocksPerRound);
        }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const std::shared_ptr<const CKCArrayTD> block = Block();

    std::vector<QSize> canvases { QSize(290, 108), QSize(320, 150), QSize(140, 1050), QSize(1900, 1050) };
    // A canvas given as WIDTH HEIGHT is timed alone (for a profiler).
    const bool alone = argc == 3;
    if (alone)
        canvases = { QSize(std::atoi(argv[1]), std::atoi(argv[2])) };
    std::vector<Case> sizes;
    for (const QSize size : canvases)
        sizes.push_back({ size.width(), size.height(), Window(size.width(), size.height()), {} });
    Run(sizes, block);
    std::printf("spectrogram block, 2^16 samples, thread CPU time per block (median of %d rounds of %d blocks)\n",
        kRounds, kBlocksPerRound);
    for (const Case& c : sizes)
        std::printf("  canvas %4d x %4d  plot %4d x %4d  %8.3f ms\n", c.width, c.height, Columns(*c.window),
            c.window->plotRect.bottom - c.window->plotRect.top, Median(c.times) * 1e3);
    if (alone)
        return 0;

    // The canvas width that gives each plot width: the plot's left edge
    // depends on the labels, so find it by trying.
    std::vector<Case> sweep;
    for (int width = 150; width < 450 && (sweep.empty() || Columns(*sweep.back().window) < 180); ++width) {
        auto window = Window(width, kSweepHeight);
        window->SetInputData(block);
        window->Refresh();
        const int columns = Columns(*window);
        if (columns >= 140 && columns <= 180 && (sweep.empty() || Columns(*sweep.back().window) != columns))
            sweep.push_back({ width, kSweepHeight, std::move(window), {} });
    }
    Run(sweep, block);
    std::printf("over the plot widths at canvas height %d (median per block):\n", kSweepHeight);
    double worst = 0.0;
    int worstColumns = 0;
    for (size_t i = 0; i < sweep.size(); ++i) {
        const double t = Median(sweep[i].times);
        for (const size_t j : { i - 1, i + 1 })
            if (j < sweep.size() && t / Median(sweep[j].times) > worst) {
                worst = t / Median(sweep[j].times);
                worstColumns = Columns(*sweep[i].window);
            }
        std::printf("  %3d columns %8.3f ms\n", Columns(*sweep[i].window), t * 1e3);
    }
    std::printf("largest ratio to a neighbouring width %.2f (at %d columns), target <= 1.5\n", worst, worstColumns);
    return 0;
}
