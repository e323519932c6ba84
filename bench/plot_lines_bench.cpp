// Drawing a 2^20-point time-domain trace into a maximised plot (1760 x 1000):
// the engine's line painter (mapping, one summary per pixel column found by
// bisection, the columns' spans written straight into the image) against
// two references: Qt's drawPolyline of every point in one run, and the
// usual approach, thinning per pixel column (each column's first, lowest,
// highest and last point, in the order they come, as the program's own
// print path does) then Qt's drawPolyline of what is left with the plot area
// (edges included) as clip rectangle, which cuts no pixel here: with a clip
// rectangle Qt's raster engine draws a thin polyline 2 to 3 times faster on
// dense traces than without one. The references get their points already
// mapped, so only their decimation and drawing are timed; ours is timed from
// the data. Before
// timing, our image is checked against the plain rendering of every segment
// by the screen's line rule (it must be identical), and the pixels in which
// each reference differs from that rule are counted and shown. The three
// are interleaved call by call (the order rotating from round to round),
// and the figures are the medians of the per-round ratios with the spread.
//
// Four traces, as the I channel of a received block at 30.72 Msps:
// wideband modulation (noise-like, every column spans the noise band), a
// 100 kHz tone (two cycles per column: each column is a full-height stroke
// for both sides), a 1 kHz tone with noise and a slow thin 1 kHz tone with
// very little noise.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <random>
#include <vector>

#include "bench/support/CKBenchStats.h"
#include "plotting/CWColors.h"
#include "plotting/CWPlot2D.h"
#include "plotting/CWPolylineDecimation.h"
#include "plotting/testsupport/CKPlainLines.h"

namespace {

constexpr int kPoints = 1 << 20;
constexpr int kWidth = 1760;
constexpr int kHeight = 1000;

constexpr double kTargetRatio = 15.0;

enum Trace { kWideband, kTone100k, kTone1k, kThinTone1k, kNumTraces };
const char* const kTraceNames[kNumTraces] = {"wideband", "tone 100 kHz", "tone 1 kHz", "thin tone 1 kHz"};
const float kNoise[kNumTraces] = {0.3f, 0.02f, 0.02f, 0.002f};

struct Scene
{
    CWPlot2D plot;
    std::vector<int> x = std::vector<int>(kPoints);
    std::vector<int> y = std::vector<int>(kPoints);
    std::vector<QPoint> allPoints;
    std::vector<QPoint> decimated;
    QImage ours{kWidth, kHeight, QImage::Format_RGB32};
    QImage reference{kWidth, kHeight, QImage::Format_RGB32};
    QImage plain{kWidth, kHeight, QImage::Format_RGB32};
    // Pixels in which each reference differs from the line rule.
    long everyPointDiffers = 0;
    long decimatedDiffers = 0;

    explicit Scene(Trace trace)
    {
        std::mt19937 random(5);
        std::normal_distribution<float> noise(0.0f, kNoise[trace]);
        const float tone = trace == kTone100k ? 1e5f : 1e3f;
        const float amplitude = trace == kWideband ? 0.0f : 0.8f;
        std::vector<double> t(kPoints);
        std::vector<float> i(kPoints);
        for (int k = 0; k < kPoints; ++k) {
            t[k] = k / 30.72e6;
            i[k] = amplitude * std::sin(2.0f * 3.14159265f * tone * static_cast<float>(t[k])) + noise(random);
        }
        plot.drawRect = {0, 0, kWidth, kHeight};
        plot.xAxisType = AXIS_TIME;
        plot.yAxisType = AXIS_I;
        plot.SetDatasetData(t.data(), i.data(), kPoints, 1);
        plot.xAscending[0] = true; // a time axis, as the time-domain window says
        plot.ComputeAxes();
        plot.MapToPoints(t.data(), i.data(), x.data(), y.data(), kPoints);
        allPoints.resize(kPoints);
        for (int k = 0; k < kPoints; ++k)
            allPoints[k] = QPoint(x[k], y[k]);
        plain.fill(Qt::black);
        CKPlainLines::Polyline(plain, allPoints, CWColors::GetRGBColor(plot.datasetColor[0]));
    }

    // Draws all three once and counts how far the references are from the
    // rule; false when ours differs from the plain rendering.
    bool Check()
    {
        DrawOurs();
        DrawEveryPoint();
        everyPointDiffers = PixelsOffTheRule();
        DrawDecimated();
        decimatedDiffers = PixelsOffTheRule();
        return ours == plain;
    }

    long PixelsOffTheRule() const
    {
        long differing = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                differing += reference.pixel(x, y) != plain.pixel(x, y);
        return differing;
    }

    double DrawOurs()
    {
        ours.fill(Qt::black);
        QPainter painter(&ours);
        const auto start = std::chrono::steady_clock::now();
        plot.PlotDataWithLines(painter, false);
        return Seconds(start);
    }

    double DrawEveryPoint()
    {
        return DrawReference([&](QPainter& painter) { painter.drawPolyline(allPoints.data(), kPoints); });
    }

    double DrawDecimated()
    {
        return DrawReference([&](QPainter& painter) {
            const CKRect& area = plot.plotRect;
            painter.setClipRect(QRect(QPoint(area.left, area.top), QPoint(area.right, area.bottom)));
            CWPolylineDecimation::Decimate(x.data(), y.data(), kPoints, decimated);
            painter.drawPolyline(decimated.data(), static_cast<int>(decimated.size()));
        });
    }

    // The reference's decimation and drawing, timed, into its own image.
    template <class Draw>
    double DrawReference(Draw&& draw)
    {
        reference.fill(Qt::black);
        QPainter painter(&reference);
        QPen pen(QColor::fromRgb(CWColors::GetRGBColor(plot.datasetColor[0])));
        pen.setWidth(0);
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        const auto start = std::chrono::steady_clock::now();
        draw(painter);
        return Seconds(start);
    }

    static double Seconds(std::chrono::steady_clock::time_point start)
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
};

struct Rounds
{
    std::vector<double> ratios;  // drawPolyline of every point / ours
    std::vector<double> decimatedRatios;  // thinning per column and drawPolyline / ours
    std::vector<double> ours;
    std::vector<double> reference;
    std::vector<double> decimated;
};
Rounds rounds[kNumTraces];

void TraceLines(benchmark::State& state, Scene* scene, Rounds* result)
{
    int round = 0;
    for (auto _ : state) {
        double seconds[3] = {};
        for (int i = 0; i < 3; ++i) {
            switch ((round + i) % 3) {
            case 0:
                seconds[0] = scene->DrawOurs();
                break;
            case 1:
                seconds[1] = scene->DrawEveryPoint();
                break;
            default:
                seconds[2] = scene->DrawDecimated();
                break;
            }
        }
        ++round;
        const double mine = seconds[0];
        state.SetIterationTime(mine);
        result->ours.push_back(mine);
        result->reference.push_back(seconds[1]);
        result->decimated.push_back(seconds[2]);
        result->ratios.push_back(seconds[1] / mine);
        result->decimatedRatios.push_back(seconds[2] / mine);
    }
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    std::vector<std::unique_ptr<Scene>> scenes;
    for (int t = 0; t < kNumTraces; ++t) {
        scenes.push_back(std::make_unique<Scene>(static_cast<Trace>(t)));
        Scene& scene = *scenes.back();
        if (!scene.Check()) {
            std::fprintf(stderr, "%s: the trace differs from the plain rendering of every segment.\n", kTraceNames[t]);
            return 1;
        }
        benchmark::RegisterBenchmark((std::string("PlotDataWithLines 2^20, ") + kTraceNames[t]).c_str(), TraceLines,
            &scene, &rounds[t])
            ->UseManualTime()
            ->Iterations(20)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\n2^20 points into %dx%d, ours identical to the plain rendering of every segment; target %.0fx\n"
                "against drawPolyline of every point. Thinned: first, lowest, highest and last point per column,\n"
                "then drawPolyline clipped to the plot area.\n"
                "Off the rule: pixels in which each reference differs from the line rule.\n",
        kWidth, kHeight, kTargetRatio);
    std::printf("%-16s %8s %16s %10s %18s %11s %10s %18s %14s %14s\n", "trace", "ours ms", "every point ms",
        "speed-up", "spread", "thinned ms", "speed-up", "spread", "every pt off", "thinned off");
    bool met = true;
    for (int t = 0; t < kNumTraces; ++t) {
        const Rounds& r = rounds[t];
        if (r.ratios.empty())
            continue;
        const auto [lo, hi] = std::minmax_element(r.ratios.begin(), r.ratios.end());
        const auto [dlo, dhi] = std::minmax_element(r.decimatedRatios.begin(), r.decimatedRatios.end());
        met = met && Median(r.ratios) >= kTargetRatio;
        std::printf("%-16s %8.2f %16.2f %9.1fx %8.1fx .. %5.1fx %11.2f %9.1fx %8.1fx .. %5.1fx %14ld %14ld\n",
            kTraceNames[t], 1e3 * Median(r.ours), 1e3 * Median(r.reference), Median(r.ratios), *lo, *hi,
            1e3 * Median(r.decimated), Median(r.decimatedRatios), *dlo, *dhi, scenes[t]->everyPointDiffers,
            scenes[t]->decimatedDiffers);
    }
    std::printf("%s\n", met ? "target met" : "TARGET MISSED");
    benchmark::Shutdown();
    return 0;
}
