// CWPlot2D: the whole drawing in order, and the frame the data are drawn
// in: background, background blocks, grid and border.

#include "plotting/CWPlot2D.h"

#include <QPaintDevice>
#include <QPainter>

#include "plotting/CWPlot2DInternal.h"

using namespace CWPlot2DInternal;

namespace {

QRect ToQRect(const CKRect& r)
{
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

} // namespace

// ---- drawing ----

void CWPlot2D::DrawAll(QPainter& painter, bool widePen)
{
    // Column runs found while computing the axes serve this frame only.
    struct FrameRuns {
        CWPlot2D& plot;
        explicit FrameRuns(CWPlot2D& p)
            : plot(p)
        {
            plot.findingColumnRuns = true;
        }
        ~FrameRuns()
        {
            plot.findingColumnRuns = false;
            for (ColumnRunSet& runs : plot.columnRuns)
                runs.found = false;
        }
        FrameRuns(const FrameRuns&) = delete;
        FrameRuns& operator=(const FrameRuns&) = delete;
    };
    Traced("CWPlot2D::DrawAll", [&] {
        const FrameRuns frameRuns(*this);
        PainterState state(painter);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        ComputeAxes();
        placedTexts = FitTexts();
        PaintBackground(painter);
        if (!hasData) {
            PaintEmptyFrame(painter);
            return;
        }
        PaintBackgroundBlocks(painter);
        if (gridOn)
            PaintGrid(painter);
        PaintTickLabels(painter);
        PaintLegend(painter);
        PaintNotations(painter);
        PlotData(painter, widePen);
        if (gridOn)
            PaintFrame(painter);
        PaintMarker(painter);
        PaintMeasurements(painter);
    });
}

// A plot without data still shows where its data will go: its axes at the
// current limits, with their captions, under the grid and frame.
void CWPlot2D::PaintEmptyFrame(QPainter& painter)
{
    if (gridOn)
        PaintGrid(painter);
    PaintTickLabels(painter);
    if (gridOn)
        PaintFrame(painter);
}

void CWPlot2D::PaintMarker(QPainter&) {}

void CWPlot2D::PaintMeasurements(QPainter&) {}

void CWPlot2D::PaintBackground(QPainter& painter)
{
    Traced("CWPlot2D::PaintBackground",
        [&] { painter.fillRect(ToQRect(drawRect), PaletteColor(backgroundColor)); });
}

void CWPlot2D::PaintBackgroundBlocks(QPainter& painter)
{
    static constexpr Qt::BrushStyle kHatches[] = {
        Qt::DiagCrossPattern, Qt::BDiagPattern, Qt::FDiagPattern, Qt::HorPattern};
    Traced("CWPlot2D::PaintBackgroundBlocks", [&] {
        PainterState state(painter);
        painter.setBackgroundMode(Qt::TransparentMode);
        painter.setBackground(PaletteColor(backgroundColor));
        for (int i = 0; i < backgroundBlocks.numItems; ++i) {
            const CWBackgroundBlock& block = *backgroundBlocks.GetItem(i);
            if (!block.on || block.hatch < 0 || block.hatch > 3)
                continue;
            int x1, yBottom, x2, yTop;
            ValueToPixelClamped(block.start, yMin, x1, yBottom);
            ValueToPixelClamped(block.stop, yMax, x2, yTop);
            painter.fillRect(BetweenCorners(x1, yBottom, x2, yTop), QBrush(PaletteColor(block.color), kHatches[block.hatch]));
            painter.setPen(LinePen(block.color));
            painter.drawLine(x1, yBottom, x1, yTop);
            painter.drawLine(x2, yBottom, x2, yTop);
        }
    });
}

void CWPlot2D::PaintGrid(QPainter& painter)
{
    Traced("CWPlot2D::PaintGrid", [&] {
        PainterState state(painter);
        // Straight onto pixels the grid lines are rectangles one pixel wide,
        // the same pixels as the thinnest pen's lines (which leave out the
        // bottom and right ends) at a fraction of their cost. A picture for
        // the printer or the clipboard keeps lines, which stay thin at any
        // scale.
        if (painter.device()->devType() == QInternal::Image && painter.deviceTransform().isIdentity()) {
            const QColor color = PaletteColor(gridColor);
            for (int x : VertGridLinePositions())
                painter.fillRect(QRect(x, plotRect.top, 1, plotRect.bottom - plotRect.top), color);
            for (int y : HorzGridLinePositions())
                painter.fillRect(QRect(plotRect.left, y, plotRect.right - plotRect.left, 1), color);
            return;
        }
        painter.setPen(LinePen(gridColor));
        for (int x : VertGridLinePositions())
            painter.drawLine(x, plotRect.bottom, x, plotRect.top);
        for (int y : HorzGridLinePositions())
            painter.drawLine(plotRect.left, y, plotRect.right, y);
    });
}

void CWPlot2D::PaintFrame(QPainter& painter)
{
    Traced("CWPlot2D::PaintFrame", [&] {
        PainterState state(painter);
        painter.setPen(LinePen(gridColor));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(plotRect.left, plotRect.top, plotRect.right - plotRect.left - 1,
            plotRect.bottom - plotRect.top - 1));
    });
}
