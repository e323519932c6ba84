#pragma once

#include <QFont>
#include "plotting/CWTextMetrics.h"
#include <QLine>
#include <QRgb>

#include <string>
#include <vector>

#include "core/CKRect.h"
#include "plotting/CWPlotText.h"
#include "plotting/CWTextFit.h"

class QPainter;

// What the axes and notations of an image plot put on the canvas: groups of
// texts, each with its rank (lower ranks are placed first), and grey grid
// lines, laid out first so that tests can read them.
struct CWImagePlotLayout
{
    // Ranks: the tick labels, then the notations, then the captions.
    static constexpr int kLabelRank = 0;
    static constexpr int kNotationRank = 1;
    static constexpr int kCaptionRank = 2;

    std::vector<std::pair<int, CWTextGroup>> groups;
    std::vector<QLine> gridLines;

    // Every text of the groups, in the order they were added.
    std::vector<CWPlotText> Texts() const;
};

// The axes and notations that the spectrogram and persistence windows draw
// alike, in their font ("MS Shell Dlg" 14 pixels high) and text colour.
class CWImagePlotPainter
{
public:
    CWImagePlotPainter();

    const QFont& Font() const { return font; }
    const CWTextMetrics& Metrics() const { return metrics; }

    // The values of an axis: from min to max, shown divided by divisor;
    // doublePrecision tells the data's precision; roundTicks puts the ticks
    // at round values (a time axis), otherwise they lie at tenths of the
    // axis with the labels of the x-y plots' axes.
    struct AxisValues
    {
        double min;
        double max;
        double divisor;
        bool doublePrecision;
        bool roundTicks;
    };

    // The frequency axis under the plot from start to stop (absolute Hz):
    // the caption at the bottom of axisRect, a label every t tenths of the
    // width (t = 10, 5, 2 or 1 for widths up to 100, 300, 500 pixels and
    // above, coarser while labels would touch) and a grid line at each while
    // grid is on. No ticks when either end lies beyond 1e12 Hz.
    void FreqAxis(CWImagePlotLayout& layout, const CKRect& plot, const CKRect& axisRect, double start, double stop,
        bool grid, int color) const;
    // A vertical axis left of the plot: the caption (when not empty) running
    // upwards at the rectangle's left edge, a label every t tenths of the height (t = 10,
    // 5, 2 or 1 for heights up to 80, 130, 230 pixels and above), right-aligned
    // on the tick, and a grid line across the plot at each while grid is on.
    void VerticalAxis(CWImagePlotLayout& layout, const CKRect& plot, const CKRect& axisRect,
        const std::wstring& caption, const AxisValues& values, bool grid, int color) const;
    // The labels of a colour scale from min to max (dBm, held as floats),
    // right-aligned at x on their rows: at its fifths, or at fewer of them
    // while labels would touch or reach past the canvas's left edge (x = 0).
    void ScaleLabels(CWImagePlotLayout& layout, const CKRect& scale, int x, double min, double max, int color) const;
    // "RBW" and "Span" with their frequencies below them, each at its
    // rectangle's top left or, where that has no room, moved up or down.
    void Notations(CWImagePlotLayout& layout, const CKRect& rbwRect, const CKRect& spanRect, double rbw, double span,
        int color) const;

    // The texts of a layout that fit on a canvas: by rank, each group kept
    // whole where it covers no text placed before it and stays on the canvas.
    std::vector<CWPlotText> Fit(const CWImagePlotLayout& layout, const CKRect& canvas) const;
    // Grid lines first (grey), then the texts that fit on the canvas, which
    // it returns; widePen draws the lines one unit wide for a printer rather
    // than one device pixel.
    std::vector<CWPlotText> Draw(QPainter& painter, const CWImagePlotLayout& layout, const CKRect& canvas,
        bool widePen) const;

    static constexpr QRgb gridColor = 0xFF808080;

private:
    // The labels of an axis every step tenths (0 to 10) and where they lie,
    // as fractions of the axis from min. step may come back coarser (the
    // labels at the one asked for could not be told apart).
    struct Ticks
    {
        std::vector<std::wstring> labels;
        std::vector<double> fractions;
    };
    static Ticks MakeTicks(const AxisValues& values, int& step);

    QFont font;
    CWTextMetrics metrics;
};
