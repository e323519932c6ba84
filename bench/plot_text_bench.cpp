// The labels of one frame of a time-domain plot at an arranged size
// (320 x 150): the tick labels and captions CWPlot2D lays out, each drawn as
// the plot draws it (CWPlot2D::DrawPlotText, which places the text by its
// width), against the least any plot must do: QPainter::drawText of the same
// texts at the same places, worked out before timing, so that each text is
// shaped once. Both images are checked to be identical pixel for pixel
// before timing; the two are interleaved (bench/support/CKComparison.h) in
// this process's CPU time. The figure is ours / reference; target 1.3x.

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdio>
#include <vector>

#include "bench/support/CKComparison.h"
#include "plotting/CWColors.h"
#include "plotting/CWPlot2D.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 150;

// One text as the reference draws it: its string, baseline start (before
// any rotation), colour and font.
struct PlacedText {
    QString text;
    QPoint start;
    QColor color;
    bool vertical;
};

std::vector<float> Pixels(const QImage& image)
{
    std::vector<float> pixels;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            pixels.push_back(static_cast<float>(image.pixel(x, y) & 0xFFFFFF));
    return pixels;
}

struct Scene {
    CWPlot2D plot;
    std::vector<CWPlotText> texts;
    std::vector<PlacedText> placed;
    QImage ours { kWidth, kHeight, QImage::Format_RGB32 };
    QImage reference { kWidth, kHeight, QImage::Format_RGB32 };

    Scene()
    {
        std::vector<double> t(4096);
        std::vector<float> i(t.size());
        for (size_t k = 0; k < t.size(); ++k) {
            t[k] = static_cast<double>(k) / 30.72e6;
            i[k] = 0.8f * std::sin(0.01f * static_cast<float>(k));
        }
        plot.drawRect = { 0, 0, kWidth, kHeight };
        plot.xAxisType = AXIS_TIME;
        plot.yAxisType = AXIS_I;
        plot.SetDatasetData(t.data(), i.data(), static_cast<int>(t.size()), 1);
        plot.ComputeAxes();
        texts = plot.LayoutTickLabels();
        const QFontMetrics& metrics = plot.HorzFontMetrics();
        for (const CWPlotText& text : texts) {
            const QString string = QString::fromStdWString(text.text);
            const int advance = metrics.horizontalAdvance(string);
            const int dx = text.hAlign == CWPlotText::kCenter ? -advance / 2
                : text.hAlign == CWPlotText::kRight          ? -advance
                                                             : 0;
            const int dy = text.vAlign == CWPlotText::kTop ? metrics.ascent()
                : text.vAlign == CWPlotText::kBottom       ? -metrics.descent()
                                                           : 0;
            const QPoint start = text.vertical ? QPoint(dx, dy) : QPoint(text.x + dx, text.y + dy);
            placed.push_back({ string, start, QColor::fromRgb(CWColors::GetRGBColor(text.color)), text.vertical });
        }
    }

    void DrawOurs()
    {
        ours.fill(Qt::black);
        QPainter painter(&ours);
        painter.setBackgroundMode(Qt::TransparentMode);
        for (const CWPlotText& text : texts)
            plot.DrawPlotText(painter, text);
    }

    void DrawReference()
    {
        reference.fill(Qt::black);
        QPainter painter(&reference);
        painter.setBackgroundMode(Qt::TransparentMode);
        for (size_t k = 0; k < placed.size(); ++k) {
            const PlacedText& text = placed[k];
            painter.setPen(text.color);
            if (!text.vertical) {
                painter.setFont(plot.HorzFont());
                painter.drawText(text.start, text.text);
                continue;
            }
            painter.setFont(plot.VertFont());
            painter.save();
            painter.translate(texts[k].x, texts[k].y);
            painter.rotate(-90.0);
            painter.drawText(text.start, text.text);
            painter.restore();
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Scene scene;
    scene.DrawOurs();
    scene.DrawReference();
    std::printf("%zu texts per frame\n", scene.texts.size());
    CKComparison comparison("Labels of a 320 x 150 time-domain frame (ours / reference)", CKComparison::Clock::processCPU);
    comparison.Overhead("tick labels and captions", [&] { scene.DrawOurs(); }, Pixels(scene.ours),
        "drawText of placed texts", [&] { scene.DrawReference(); }, Pixels(scene.reference), 1.3, 0.0);
    return comparison.Print() ? 0 : 1;
}
