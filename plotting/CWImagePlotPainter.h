#pragma once

#include <QFont>
#include "plotting/CWTextMetrics.h"
#include <QLine>
#include <QRgb>

#include <functional>
#include <string>
#include <vector>

#include "core/CKRect.h"
#include "plotting/CWPlotText.h"

class QPainter;

// What the axes and notations of an image plot put on the canvas: texts and
// grey grid lines, laid out first so that tests can read them.
struct CWImagePlotLayout
{
    std::vector<CWPlotText> texts;
    std::vector<QLine> gridLines;
};

// The axes and notations that the spectrogram and persistence windows draw
// alike, in their font ("MS Shell Dlg" 14 pixels high) and text colour.
class CWImagePlotPainter
{
public:
    CWImagePlotPainter();

    const QFont& Font() const { return font; }
    const CWTextMetrics& Metrics() const { return metrics; }

    // The frequency axis under the plot from start to stop (absolute Hz):
    // the caption at the bottom of axisRect, a label every t tenths of the
    // width (t = 10, 5, 2 or 1 for widths up to 100, 300, 500 pixels and
    // above) and a grid line at each while grid is on. No ticks when either
    // end lies beyond 1e12 Hz.
    void FreqAxis(CWImagePlotLayout& layout, const CKRect& plot, const CKRect& axisRect, double start, double stop,
        bool grid, int color) const;
    // A vertical axis left of the plot: the caption running upwards at the
    // rectangle's left edge, label(k) every t tenths of the height (t = 10,
    // 5, 2 or 1 for heights up to 80, 130, 230 pixels and above), right-aligned
    // on the tick, and a grid line across the plot at each while grid is on.
    void VerticalAxis(CWImagePlotLayout& layout, const CKRect& plot, const CKRect& axisRect,
        const std::wstring& caption, const std::function<std::wstring(int k)>& label, bool grid, int color) const;
    // "RBW" and "Span" with their frequencies below them.
    void Notations(CWImagePlotLayout& layout, const CKRect& rbwRect, const CKRect& spanRect, double rbw, double span,
        int color) const;

    // Grid lines first (grey), then the texts; widePen draws the lines one
    // unit wide for a printer rather than one device pixel.
    void Draw(QPainter& painter, const CWImagePlotLayout& layout, bool widePen) const;

    static constexpr QRgb gridColor = 0xFF808080;

private:
    QFont font;
    CWTextMetrics metrics;
};
