#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/CKRect.h"
#include "plotting/CWPlot2D.h"

class QPainter;

// The axes of an image plot (the spectrogram and the persistence spectrum):
// frequency along x, time or power up y, the RBW and span as the top-left and
// bottom-left notations, and optionally a colour scale with its labels and
// caption in the notations' column. They are laid out, fitted and drawn by
// the x-y plot engine, so every rule of the x-y axes holds for them: labels at
// tenths with both ends, thinned only where they would touch, the left column
// giving up room in the same order, and no text over another text or the
// colour scale. The window paints its image into the plot area between
// LayOut and Draw.
class CWImagePlotAxes : public CWPlot2D
{
public:
    // The colour scale's width and its greatest height, pixels.
    static constexpr int kScaleWidth = 15;
    static constexpr int kScaleHeight = 120;

    CWImagePlotAxes();

    // Absolute frequencies along x, Hz.
    void SetFreqLimits(double start, double stop);
    // The y axis: its type and limits, of data held as doubles or floats.
    void SetYAxis(int type, double min, double max, bool doublePrecision);
    // "RBW" and "Span", each with its frequency on the line below.
    void SetNotations(double rbw, double span);
    void ClearNotations();
    // A colour scale (an image whose top row is the highest power) from min
    // to max dBm; a null image: none.
    void SetColorScale(const QImage& image, double min, double max);

    // Lays the axes out on a canvas of this size; the plot area. The layout
    // and its texts are kept while the canvas, the limits, the notations,
    // the colour scale, the colours and the grid stay as they were: a window
    // lays out for every block, and most blocks change none of them.
    CKRect LayOut(QSize canvas);
    // The grid over what the window painted in the plot area, the colour
    // scale and the texts that fit (after LayOut); returns the texts.
    std::vector<CWPlotText> Draw(QPainter& painter);
    // The grid alone, as Draw paints it.
    void DrawGrid(QPainter& painter);
    // Whether the colour scale and the texts of the last Draw all lie
    // outside the area (false before a Draw of this layout).
    bool ClearOf(const QRect& area) const;
    // The colour scale's place in the last layout (empty without one).
    QRect ColorScaleRect() const;
    // How many times the axes were laid out afresh.
    int LayoutCount() const { return layoutCount; }

protected:
    SideBlockParts SideBlock(int level) const override;

private:
    // What a layout depends on, as its owner set it before the layout.
    struct LayoutInputs
    {
        QSize canvas;
        double xMin, xMax, yMin, yMax;
        int yAxisType, yDataType;
        bool topLeftOn, bottomLeftOn;
        std::wstring topLeft, bottomLeft;
        qint64 scaleImageKey;
        double scaleMin, scaleMax;
        int axesLabelColor, notationColor, backgroundColor, gridColor;
        bool gridOn;
        bool operator==(const LayoutInputs&) const = default;
    };
    LayoutInputs Inputs(QSize canvas) const;

    // The colour scale at a level of the left column.
    struct Scale
    {
        QRect bar;
        int right = 0;
        std::vector<CWPlotText> labels;
        std::vector<CWPlotText> caption;
    };
    // The scale at a level of the left column, worked out once per layout.
    const Scale& ScaleAt(int level) const;
    Scale MakeScale(int level) const;
    // The rows free of notations, from top to bottom, and the notations'
    // right edge.
    void NotationRoom(int& top, int& bottom, int& right) const;
    // The scale's labels from top to bottom of the bar, right-aligned at x:
    // at its fifths, fewer while neighbours would touch.
    std::vector<CWPlotText> ScaleLabels(int top, int bottom, int x) const;

    QImage scaleImage;
    double scaleMin = -100.0;
    double scaleMax = 0.0;
    // The scales of the current layout, by level (LayOut starts afresh).
    mutable std::array<std::optional<Scale>, kLeftLevels> scales;
    // The inputs of the current layout and its texts, placed at its first Draw.
    std::optional<LayoutInputs> laidOut;
    std::optional<std::vector<CWPlotText>> placedTexts;
    int layoutCount = 0;
};
