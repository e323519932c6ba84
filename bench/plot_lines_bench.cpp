// Drawing a 2^20-point time-domain trace into a maximised plot (1760 x 1000):
// the engine's line painter (mapping, per-pixel-column thinning keeping each
// column's first, lowest, highest and last point, one polyline) against Qt's
// drawPolyline of every point in one run. The reference gets its points
// already mapped, so only its drawing is timed; ours is timed from the data.
// Both images are checked to be identical pixel for pixel before timing.
// The two are interleaved call by call (alternating which goes first), and
// the figure is the median of the per-round ratios with its spread.
//
// Three traces, as the I channel of a received block at 30.72 Msps:
// wideband modulation (noise-like, every column spans the noise band), a
// 100 kHz tone (two cycles per column: each column is a full-height stroke
// for both sides, the worst case for the ratio) and a 1 kHz tone.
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
#include "plotting/CWPlot2D.h"

namespace {

constexpr int kPoints = 1 << 20;
constexpr int kWidth = 1760;
constexpr int kHeight = 1000;

enum Trace { kWideband, kTone100k, kTone1k, kNumTraces };
const char* const kTraceNames[kNumTraces] = {"wideband", "tone 100 kHz", "tone 1 kHz"};

struct Scene
{
    CWPlot2D plot;
    std::vector<QPoint> allPoints;
    QImage ours{kWidth, kHeight, QImage::Format_RGB32};
    QImage reference{kWidth, kHeight, QImage::Format_RGB32};

    explicit Scene(Trace trace)
    {
        std::mt19937 random(5);
        std::normal_distribution<float> noise(0.0f, trace == kWideband ? 0.3f : 0.02f);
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
        plot.ComputeAxes();
        std::vector<int> x(kPoints);
        std::vector<int> y(kPoints);
        plot.MapToPoints(t.data(), i.data(), x.data(), y.data(), kPoints);
        allPoints.resize(kPoints);
        for (int k = 0; k < kPoints; ++k)
            allPoints[k] = QPoint(x[k], y[k]);
    }

    double DrawOurs()
    {
        ours.fill(Qt::black);
        QPainter painter(&ours);
        const auto start = std::chrono::steady_clock::now();
        plot.PlotDataWithLines(painter, false);
        return Seconds(start);
    }

    double DrawReference()
    {
        reference.fill(Qt::black);
        QPainter painter(&reference);
        QPen pen(QColor::fromRgb(0xFFFFFF00));
        pen.setWidth(0);
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        const auto start = std::chrono::steady_clock::now();
        painter.drawPolyline(allPoints.data(), kPoints);
        return Seconds(start);
    }

    static double Seconds(std::chrono::steady_clock::time_point start)
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
};

struct Rounds
{
    std::vector<double> ratios;
    std::vector<double> ours;
    std::vector<double> reference;
};
Rounds rounds[kNumTraces];

void TraceLines(benchmark::State& state, Scene* scene, Rounds* result)
{
    bool oursFirst = true;
    for (auto _ : state) {
        double mine;
        double theirs;
        if (oursFirst) {
            mine = scene->DrawOurs();
            theirs = scene->DrawReference();
        } else {
            theirs = scene->DrawReference();
            mine = scene->DrawOurs();
        }
        oursFirst = !oursFirst;
        state.SetIterationTime(mine);
        result->ours.push_back(mine);
        result->reference.push_back(theirs);
        result->ratios.push_back(theirs / mine);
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
        // Like with like: both sides must draw the same picture.
        scene.DrawOurs();
        scene.DrawReference();
        if (scene.ours != scene.reference) {
            std::fprintf(stderr, "%s: the thinned trace differs from the full polyline.\n", kTraceNames[t]);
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
    std::printf("\n2^20 points into %dx%d, images identical pixel for pixel; target 10x\n", kWidth, kHeight);
    std::printf("%-14s %10s %14s %10s %18s\n", "trace", "ours ms", "drawPolyline ms", "speed-up", "spread");
    for (int t = 0; t < kNumTraces; ++t) {
        const Rounds& r = rounds[t];
        if (r.ratios.empty())
            continue;
        const auto [lo, hi] = std::minmax_element(r.ratios.begin(), r.ratios.end());
        std::printf("%-14s %10.2f %14.2f %9.1fx %8.1fx .. %5.1fx\n", kTraceNames[t], 1e3 * Median(r.ours),
            1e3 * Median(r.reference), Median(r.ratios), *lo, *hi);
    }
    benchmark::Shutdown();
    return 0;
}
