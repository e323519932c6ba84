#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <string>
#include <vector>

#include "core/CKRect.h"
#include "plotting/CKAxisScale.h"
#include "plotting/CWBackgroundBlockList.h"
#include "plotting/CWPlotText.h"
#include "plotting/CWTextFit.h"
#include "plotting/CWTextMetrics.h"

class CKOutputFile;
class QPainter;

// The x-y plot engine: up to eight data sets and two memory sets (x and y
// arrays of floats or doubles), the axis limits (from the data or as set by
// the owner), the plot area inside the drawing rectangle, the captions,
// the mapping between values and pixels, the tab-separated export, and the
// drawing of the whole plot with a QPainter. It owns no window and no thread:
// the plot windows derive from it, set its fields directly and draw it into
// their back buffer on their own thread.
//
// Data sets are numbered 1-8 and memory sets 1-2 in every operation; the
// per-set fields below are indexed from 0.
class CWPlot2D
{
public:
    static constexpr int kMaxDatasets = 8;
    static constexpr int kMaxMemories = 2;
    // Element types of a set's x and y arrays.
    static constexpr int kFloatData = 0;
    static constexpr int kDoubleData = 1;
    // Margins taken when a margin is -1.
    static constexpr int kDefaultLeftMargin = 67;
    static constexpr int kDefaultTopMargin = 10;
    static constexpr int kDefaultRightMargin = 30;
    static constexpr int kDefaultBottomMargin = 40;
    // The y labels end this far left of the plot area; texts side by side
    // keep this gap.
    static constexpr int kYLabelGap = 3;
    static constexpr int kTextGap = 4;
    // Line spacing of notation lines and memory marks: the font's height,
    // so that neighbouring lines never overlap.
    static constexpr int kNotationLineHeight = 14;

    CWPlot2D();
    virtual ~CWPlot2D();
    CWPlot2D(const CWPlot2D&) = delete;
    CWPlot2D& operator=(const CWPlot2D&) = delete;

    // ---- data ----

    // 1-8; otherwise "Invalid number of data sets.".
    void SetNumDatasets(int count);
    // Replaces data set `set` (1 .. numDatasets) by copies of the arrays.
    void SetDatasetData(const float* x, const float* y, int count, int set);
    void SetDatasetData(const double* x, const float* y, int count, int set);
    // Replaces memory set `memory` (1-2) by copies of the arrays.
    void SetMemoryDatasetData(const float* x, const float* y, int count, int memory);
    void SetMemoryDatasetData(const double* x, const float* y, int count, int memory);
    void SetMemoryDatasetData(const float* x, const double* y, int count, int memory);
    void SetMemoryDatasetData(const double* x, const double* y, int count, int memory);
    // Copies data set `set` into memory set `memory`; a set without arrays
    // leaves the memory unchanged.
    void SaveDatasetToMemory(int set, int memory);

    void SetDatasetLabel(const wchar_t* label, int set);
    // Notations may hold several lines separated by '|'.
    void SetTopLeftNotation(const wchar_t* text);
    void SetBottomLeftNotation(const wchar_t* text);
    // Palette indexes 0-17; also sets the grid colour to 2.
    void SetColors(int axesLabelColor, int notationColor, int backgroundColor);

    // ---- axes and mapping ----

    // Margins, plot area, limits (automatic per axis type where asked, and
    // kept as they are while there is no data), pixels per unit and
    // captions. A zero or non-finite span is widened first, so no mapping
    // ever divides by zero.
    void ComputeAxes();

    // Pixel to value by the linear or logarithmic rule, without rounding.
    void PixelToValue(int x, int y, double& xValue, double& yValue) const;
    // Value to pixel without clamping; true when the pixel lies inside the
    // plot area, edges included.
    bool ValueToPixel(double x, double y, int& xPixel, int& yPixel) const;
    // Value to pixel with the value first limited to the axis limits (NaN
    // to the lower limit): the pixel is always inside the plot area.
    void ValueToPixelClamped(double x, double y, int& xPixel, int& yPixel) const;

    // Values to pixels (clamped to the plot area) through the work arrays.
    void MapToPoints(const float* x, const float* y, int* xPixels, int* yPixels, int count);
    void MapToPoints(const double* x, const float* y, int* xPixels, int* yPixels, int count);
    void MapToPoints(const float* x, const double* y, int* xPixels, int* yPixels, int count);
    void MapToPoints(const double* x, const double* y, int* xPixels, int* yPixels, int count);
    // The mapping of MapToPoints on double arrays, which it overwrites.
    void ProjectAPoint(double* x, double* y, int* xPixels, int* yPixels, int count) const;
    // Sizes the work arrays for count points (kept while their size lies
    // between count and twice count).
    void AllocTempArrays(int count);

    // Phase limits: -180 .. 180 when the data fit, otherwise the multiples of
    // 180 below min and above max, made nice.
    static void SnapPhaseLimits(double& min, double& max);
    // Limits exactly ten steps apart that hold min and max; a step of 0 or
    // less (or not finite) asks for an automatic one. Non-finite limits and
    // spans too wide to round are left as they are.
    static void MakeNiceLimits(double& min, double& max, double step);

    // Writes the data sets as tab-separated text (UTF-8 file name); nothing
    // happens while there is no data.
    virtual void SaveDataToFile(const std::string& fileName);

    // ---- drawing ----

    // Paints the whole plot in a fixed order: background, hatched blocks,
    // grid, tick labels and captions, legend, notations, data, frame, then
    // PaintMarker and PaintMeasurements. While there is no data, only the
    // empty frame: background, grid, tick labels and captions at the current
    // limits, and frame. widePen draws data lines 1 unit wide (for printing).
    void DrawAll(QPainter& painter, bool widePen);
    // Bars, then lines, then symbols.
    void PlotData(QPainter& painter, bool widePen);

    void PaintBackground(QPainter& painter);
    // Grid, tick labels and captions, and frame, without data.
    void PaintEmptyFrame(QPainter& painter);
    void PaintBackgroundBlocks(QPainter& painter);
    void PaintGrid(QPainter& painter);
    void PaintFrame(QPainter& painter);
    void PaintTickLabels(QPainter& painter);
    void PaintLegend(QPainter& painter);
    void PaintNotations(QPainter& painter);
    void PaintPlacedTexts(QPainter& painter, const std::vector<CWPlotText>& texts);
    // Into a 32-bit image (the screen) the thin data lines are written
    // straight into its pixels by the line rule of CWLineRule, inside the
    // plot area; with the wide pen or on other devices (print, copy, SVG)
    // the painter draws them.
    void PlotDataWithLines(QPainter& painter, bool widePen);
    void PlotDataWithSymbols(QPainter& painter);
    void PlotDataWithBars(QPainter& painter);

    // Hooks of the windows built on the engine; empty here.
    virtual void PaintMarker(QPainter& painter);
    virtual void PaintMeasurements(QPainter& painter);
    // The window's own texts (read-outs), placed after the tick labels.
    virtual void AddWindowTexts(std::vector<CWTextGroup>& groups) const;

    // The texts the painters would draw with room for all, in drawing order
    // (after ComputeAxes).
    std::vector<CWPlotText> LayoutTickLabels() const;
    std::vector<CWPlotText> LayoutLegend() const;
    std::vector<CWPlotText> LayoutNotations() const;
    // The texts drawn (after ComputeAxes): the groups of the layouts above
    // and the window's own, each kept whole where it fits inside drawRect
    // without covering another, in order of importance (tick labels, the
    // window's texts, notations, captions, which may slide along their axis,
    // legend, memory marks); what fits nowhere is left out.
    std::vector<CWPlotText> PlacedTexts() const;

    // Positions of the grid lines of each axis (after ComputeAxes).
    std::vector<int> VertGridLinePositions() const;
    std::vector<int> HorzGridLinePositions() const;

    // The plot's fonts and their metrics (cached).
    const QFont& HorzFont() const { return horzFont; }
    const QFont& VertFont() const { return vertFont; }
    const CWTextMetrics& HorzFontMetrics() const { return horzMetrics; }

    // Draws a text of a layout list in its palette colour, transparent.
    void DrawPlotText(QPainter& painter, const CWPlotText& text) const;

    // A run of consecutive points of a data set whose x values ascend, all
    // in one pixel column, in values: its first and last y, and its lowest
    // and highest y (NaN counting as -inf, where the clamped mapping puts
    // it). By the line rule that is all its column's span needs.
    struct ColumnRun {
        int pixel;
        int count;
        double first;
        double low;
        double high;
        double last;
    };

    // ---- fields, set directly by the windows ----

    bool gridOn = true;
    bool linesOn[kMaxDatasets];
    bool symbolsOn[kMaxDatasets];
    bool barsOn[kMaxDatasets];
    bool memoryOn[kMaxMemories];
    bool autoScaleX = true;
    bool autoScaleY = true;
    bool logX = false;
    bool logY = false;
    bool legendOn = false;
    bool topLeftNotationOn = false;
    bool bottomLeftNotationOn = false;
    bool hasData = false;

    int numPoints[kMaxDatasets];
    int memoryNumPoints[kMaxMemories];
    int numDatasets = 1;
    int symbolSize = 3;
    int numVertGridLines = 9;
    int numHorzGridLines = 9;

    double xMin = 0.0;
    double xMax = 1.0;
    double yMin = 0.0;
    double yMax = 1.0;
    double xPixelsPerUnit = 0.0;
    double yPixelsPerUnit = 0.0;
    double barWidth = 5.0;
    double xScale = 1.0;
    double yScale = 1.0;

    int datasetColor[kMaxDatasets];
    int memoryColor[kMaxMemories];
    int notationColor = 1;
    int axesLabelColor = 10;
    int gridColor = 2;
    int backgroundColor = 0;
    int xAxisType = AXIS_I;
    int yAxisType = AXIS_Q;
    int xDataType[kMaxDatasets];
    int yDataType[kMaxDatasets];
    // Set by a window whose data set's x values never decrease (a time
    // axis): the x limits are then its first and last values, and the line
    // painter finds each pixel column's run of points by bisection instead
    // of mapping every x (and on screen writes one span per column).
    // Cleared by SetDatasetData.
    bool xAscending[kMaxDatasets];
    int memoryXDataType[kMaxMemories];
    int memoryYDataType[kMaxMemories];

    std::wstring xCaption;
    std::wstring yCaption;
    std::wstring topLeftNotation;
    std::wstring bottomLeftNotation;
    std::wstring datasetLabel[kMaxDatasets];
    CWBackgroundBlockList backgroundBlocks;

    // Data arrays: only the pair named by the set's data types is filled.
    std::vector<float> xFloatData[kMaxDatasets];
    std::vector<float> yFloatData[kMaxDatasets];
    std::vector<double> xDoubleData[kMaxDatasets];
    std::vector<double> yDoubleData[kMaxDatasets];
    std::vector<float> memoryXFloatData[kMaxMemories];
    std::vector<float> memoryYFloatData[kMaxMemories];
    std::vector<double> memoryXDoubleData[kMaxMemories];
    std::vector<double> memoryYDoubleData[kMaxMemories];

    CKRect drawRect;
    CKRect plotRect;
    int leftMargin = -1;
    int topMargin = -1;
    int rightMargin = -1;
    int bottomMargin = -1;

protected:
    // Whether a text of AddWindowTexts was placed in the frame DrawAll draws.
    bool IsPlacedWindowText(const CWPlotText& text) const;

    // How much the column left of the plot area keeps, in the order it
    // gives up room on a narrow drawing: all of it; a window's side block
    // without its caption; without the y caption; the side block's bare
    // box. A plot without a side block has only the first and the third.
    enum LeftColumnLevel : int { kLeftWhole, kLeftNoSideCaption, kLeftNoYCaption, kLeftSideBoxOnly, kLeftLevels };
    // A block of a window's own in the column left of the y caption (the
    // colour scale of the image plots): where its right edge lies (0: no
    // block), its labels and caption, placed like the window's texts and the
    // captions, and the boxes no text may cover.
    struct SideBlockParts
    {
        int right = 0;
        std::vector<CWTextGroup> labels;
        std::vector<CWTextGroup> captions;
        std::vector<QRect> boxes;
    };
    // The side block at a level of the left column (after the plot area's
    // top and bottom are set); none here.
    virtual SideBlockParts SideBlock(int level) const;
    // The level of the frame laid out last.
    int LeftLevel() const { return leftLevel; }
    // Top-left and bottom-left notations (those shown), then the memory marks.
    std::vector<CWTextGroup> NotationGroups() const;

private:
    struct PlacedTextSet
    {
        std::vector<CWPlotText> tickLabels;
        std::vector<CWPlotText> window;
        std::vector<CWPlotText> notations;
        std::vector<CWPlotText> legend;
    };
    PlacedTextSet FitTexts() const;
    // x labels, x caption, y labels, y caption.
    std::vector<CWTextGroup> TickLabelGroups() const;
    // The y labels: decades, or every so many tenths by the plot's height.
    std::vector<CWPlotText> YTickLabels() const;
    // The labels of a linear axis every step tenths, or every coarser step
    // where they cannot print evenly within the data's precision.
    std::vector<CWPlotText> LinearTickLabels(bool isX, int step) const;
    // CKTickLabels::Texts, kept: see tickTexts.
    const std::vector<std::wstring>& TickTexts(
        double min, double max, int& step, double resolution, int minDecimals, bool narrowest) const;
    // The room left of the plot area for the y labels and, beside them, the
    // y caption or the notations: the plot area starts at least this far
    // right of the drawing's left edge.
    int LeftRoomNeeded() const;
    // Moves the plot area's left edge right to make that room while the
    // plot keeps at least half the drawing. Where it cannot, the y labels
    // become fewer or take their narrower form, and the y caption gives
    // way, so that at least the labels at both ends of the axis show.
    void MakeRoomForYLabels();
    // The right edge of the notation lines level with the y labels, and
    // whether the y caption fits in the widest gap between notation lines
    // (otherwise it goes between them and the labels).
    int NotationsBesideLabels(bool& captionBetween) const;
    int WidestYLabel() const;
    // Half the width of the x axis's first label, which is centred on the
    // plot area's left edge (at its most decimals).
    int FirstXLabelHalfWidth() const;
    // Whether the y caption is too long to stand anywhere along the axis
    // above the x labels.
    bool CaptionReachesXLabels() const;

    // The x and y arrays of a data set (index 0-7) or memory set as doubles
    // in the work arrays; false when the set lacks an array or points.
    bool DatasetToWork(int index, int& count);
    bool MemoryToWork(int index, int& count);
    // One x or y array of a data or memory set, float or double by its type.
    struct SetArray {
        const std::vector<float>& f;
        const std::vector<double>& d;
        int type;
    };
    bool ToWork(const SetArray& x, const SetArray& y, int count);
    void CheckDatasetNumber(int set) const;
    void CheckMemoryNumber(int memory) const;
    void AutoLimits(bool isX);
    // The finest digit an axis's labels can show for its data at its limits.
    double AxisResolution(bool isX) const;
    void FindDataLimits(bool isX, double& min, double& max) const;
    // The pixels per unit of the x axis at its current limits for a plot
    // area starting at column left.
    double XPixelsPerUnit(int left) const;
    // While DrawAll computes the axes: the column runs of every drawn set
    // whose x values ascend, with its y extremes, in one pass over its
    // values, for the plot area starting at column left.
    void FindColumnRuns(int left);
    // The column runs of data set index with the frame's x mapping: those
    // FindColumnRuns found when they fit it, else found now.
    template <class X, class Y>
    const std::vector<ColumnRun>& RunsOfSet(int index, const X* x, const Y* y, int count);
    void DrawSymbols(QPainter& painter, const int* xPixels, const int* yPixels, int count);
    void DrawBars(QPainter& painter, const QColor& color, const double* x, const double* y, int count);
    void MapWork(int count);
    void PlotSetLines(QPainter& painter, int set, bool memory, int color, bool widePen);
    // Where data lines may be drawn: the plot area, edges included.
    QRect TraceClip() const;
    void WriteData(CKOutputFile& file) const;

    QFont horzFont;
    QFont vertFont;
    CWTextMetrics horzMetrics;
    // The texts of the frame DrawAll is drawing.
    PlacedTextSet placedTexts;
    // How the y labels give way to a narrow drawing: their least step in
    // tenths and whether they take the narrower of their two forms.
    int yLabelsLeastStep = 1;
    bool yLabelsNarrowest = false;
    int leftLevel = kLeftWhole;

    // The tick label texts printed for the latest frames, by everything
    // they depend on: laying out a frame asks for the texts of both axes at
    // a few steps, and while the limits stay, every frame asks the same.
    struct KeptTickTexts {
        double min;
        double max;
        int askedStep;
        double resolution;
        int minDecimals;
        bool narrowest;
        int step;
        std::vector<std::wstring> texts;
    };
    static constexpr size_t kMaxKeptTickTexts = 16;
    mutable std::vector<KeptTickTexts> tickTexts;

    // The column runs of a data set and the x mapping they were found
    // with (its limits, left edge and pixels per unit), and the finite
    // extremes of its y values (+inf and -inf when there are none). Found
    // marks runs that FindColumnRuns found for the frame DrawAll draws.
    struct ColumnRunSet {
        bool found = false;
        double xMin = 0.0;
        double xMax = 0.0;
        int left = 0;
        double xPixelsPerUnit = 0.0;
        double yLow = 0.0;
        double yHigh = 0.0;
        std::vector<ColumnRun> runs;
    };
    ColumnRunSet columnRuns[kMaxDatasets];
    // Inside DrawAll: the axes' pass over the data may find column runs.
    bool findingColumnRuns = false;

    int tempArraySize = 0;
    std::vector<double> tempX;
    std::vector<double> tempY;
    std::vector<int> pixelX;
    std::vector<int> pixelY;
    std::vector<QPoint> linePoints;
};
