#pragma once

#include <QImage>
#include <QPoint>

#include "plotting/CWPlotImageWndw.h"
#include "plotting/CWPlotSpgm.h"
#include "plotting/CWPlotSpgmSettings.h"

// The spectrogram window's owner, on its plot thread: the last block shown
// as a colour image (frequency across, time upwards, one cell per plot
// pixel) with a colour scale, frequency and time axes and the RBW and span;
// a value tool, zooms on time, frequency or both snapped to cells, Auto
// Limits, and the settings dialog.
class CWPlotSpgmWndw : public CWPlotImageWndw
{
public:
    // Tools (currentTool) and the cursors the view shows for them.
    enum : int { kValueTool = 1, kTimeZoomTool = 2, kFreqZoomTool = 3, kBothZoomTool = 4 };
    enum : int { kValueCursor = 201, kBothZoomCursor = 203, kFreqZoomCursor = 206, kTimeZoomCursor = 207 };

    CWPlotSpgmWndw();

    // Sizes the plot to the canvas and computes the kept block's spectrogram
    // under the settings; does not draw.
    void Compute();
    // Compute, draw the image and repaint. A refused computation keeps the
    // last image with the refusal line (its error shown once per cause).
    void Refresh();
    // The image turns black; the block, the axes and the settings stay.
    void ClearPlot();
    // Ignored unless both are positive. The colour scale is as tall as the
    // plot, up to its own 120 rows.
    void SetPlotSize(int height, int width);
    // Zooms from two canvas points with a zoom tool (each snapped to the
    // nearest cell), or with the limits back to automatic (Auto Limits).
    void ApplyZoom(int tool, QPoint start, QPoint end);
    void DoToolbarAutoLimits();

    CWPlotSpgm& GetModel() { return model; }
    const CKCArrayTD* GetInputData() const { return inputData.get(); }

    CWPlotSpgmSettings settings;
    bool zoomDragBoth = false;
    bool zoomDragFreq = false;
    bool zoomDragTime = false;
    QImage colorScaleImage;
    CKRect colorScaleRect { kScaleLeft, 10, kScaleLeft + kScaleWidth, 130 };
    CKRect powerCaptionRect { 3, 10, 63, 130 };
    CKRect timeAxisRect;

protected:
    // The kept block is re-based so that its first sample is at time 0 (its
    // time stamp moves by the old time of the first sample).
    std::shared_ptr<const CKCArrayTD> KeepBlock(std::shared_ptr<const CKCArrayTD> block) override;
    void PaintPlot(QPainter& painter, bool widePen) override;
    void DoSettingsDialog() override;
    void OnCanvasSizeChanged(int width, int height) override;
    int PlotLeftFor(LeftColumn column) const override;
    void OnMouseDown(QPoint point) override;
    void OnMouseUp(QPoint point, QPoint dragStart, QPoint dragEnd) override;
    void OnCommand(const CWPlotInput& command) override;
    void OnDialogResult(int dialogKind, const std::any& result) override;
    CWDragShape DragShapeOfTool(int tool) const override;
    int CursorOfTool(int tool) const override;
    bool IsToolbarButtonChecked(int id) const override;

private:
    // The colour scale's place with the whole left column, its width, and
    // the gap between its labels and it.
    static constexpr int kScaleLeft = 48;
    static constexpr int kScaleWidth = 15;
    static constexpr int kScaleLabelGap = 4;
    // The colour scale's left edge when the left column keeps this much.
    int ScaleLeftFor(LeftColumn column) const;
    // How much wider than their room the colour scale's labels are.
    int ScaleLabelsOverhang() const;
    // Compute and draw the image, under RunComputation.
    void ComputeAndDrawImage();
    // The time and frequency of a canvas point on the spectrogram's grid.
    void PointToValue(QPoint point, double& time, double& freq);
    // The colour scale with labels from min to max dBm.
    void PaintColorScale(QPainter& painter, CWImagePlotLayout& layout, float min, float max) const;
    // The time axis from start to stop (s) in the unit of the range, 1 to 3 decimals.
    void AddTimeAxis(CWImagePlotLayout& layout, double start, double stop) const;
    void MakeColorScale();

    CWPlotSpgm model;
    int scaleLabelsOverhang = 0;
};
