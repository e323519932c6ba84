// Drawing a 2^20-point time-domain trace into a maximised plot (1760 x 1000):
// the engine's line painter (mapping, one summary per pixel column found by
// bisection, the columns' spans written straight into the image) against
// Qt's drawPolyline of every point in one run. The reference gets its points
// already mapped, so only its drawing is timed; ours is timed from the data.
// Before timing, our image is checked against the plain rendering of every
// segment by the screen's line rule (it must be identical), and the pixels
// in which Qt's own stroker differs from that rule are counted and shown.
// The two are interleaved call by call (alternating which goes first), and
// the figure is the median of the per-round ratios with its spread.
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
    std::vector<QPoint> allPoints;
    QImage ours{kWidth, kHeight, QImage::Format_RGB32};
    QImage reference{kWidth, kHeight, QImage::Format_RGB32};
    QImage plain{kWidth, kHeight, QImage::Format_RGB32};
    long differFromQt = 0;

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
        std::vector<int> x(kPoints);
        std::vector<int> y(kPoints);
        plot.MapToPoints(t.data(), i.data(), x.data(), y.data(), kPoints);
        allPoints.resize(kPoints);
        for (int k = 0; k < kPoints; ++k)
            allPoints[k] = QPoint(x[k], y[k]);
        plain.fill(Qt::black);
        CKPlainLines::Polyline(plain, allPoints, CWColors::GetRGBColor(plot.datasetColor[0]));
    }

    // Draws both once; false when ours differs from the plain rendering.
    bool Check()
    {
        DrawOurs();
        DrawReference();
        differFromQt = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                differFromQt += ours.pixel(x, y) != reference.pixel(x, y);
        return ours == plain;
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
        QPen pen(QColor::fromRgb(CWColors::GetRGBColor(plot.datasetColor[0])));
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
    std::printf("\n2^20 points into %dx%d, ours identical to the plain rendering of every segment; target %.0fx\n",
        kWidth, kHeight, kTargetRatio);
    std::printf("%-16s %10s %14s %10s %18s %14s\n", "trace", "ours ms", "drawPolyline ms", "speed-up", "spread",
        "pixels != Qt");
    bool met = true;
    for (int t = 0; t < kNumTraces; ++t) {
        const Rounds& r = rounds[t];
        if (r.ratios.empty())
            continue;
        const auto [lo, hi] = std::minmax_element(r.ratios.begin(), r.ratios.end());
        met = met && Median(r.ratios) >= kTargetRatio;
        std::printf("%-16s %10.2f %14.2f %9.1fx %8.1fx .. %5.1fx %14ld\n", kTraceNames[t], 1e3 * Median(r.ours),
            1e3 * Median(r.reference), Median(r.ratios), *lo, *hi, scenes[t]->differFromQt);
    }
    std::printf("%s\n", met ? "target met" : "TARGET MISSED");
    benchmark::Shutdown();
    return 0;
}
