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
    // Ignored unless both are positive.
    void SetPlotSize(int height, int width);
    // Where the colour scale was laid out last (its labels stand left of it).
    QRect ColorScaleRect() const;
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

protected:
    // The kept block is re-based so that its first sample is at time 0 (its
    // time stamp moves by the old time of the first sample).
    std::shared_ptr<const CKCArrayTD> KeepBlock(std::shared_ptr<const CKCArrayTD> block) override;
    void PaintImage(QPainter& painter) override;
    void DoSettingsDialog() override;
    void OnCanvasSizeChanged(int width, int height) override;
    void SetUpAxes() override;
    void OnMouseDown(QPoint point) override;
    void OnMouseUp(QPoint point, QPoint dragStart, QPoint dragEnd) override;
    void OnCommand(const CWPlotInput& command) override;
    void OnDialogResult(int dialogKind, const std::any& result) override;
    CWDragShape DragShapeOfTool(int tool) const override;
    int CursorOfTool(int tool) const override;
    bool IsToolbarButtonChecked(int id) const override;

private:
    // Lays the axes out on the canvas and sizes the plot there; whether
    // the plot moved or took another size.
    bool SizePlotToCanvas();
    // Compute and draw the image, under RunComputation.
    void ComputeAndDrawImage();
    // The time and frequency of a canvas point on the spectrogram's grid.
    void PointToValue(QPoint point, double& time, double& freq);
    void MakeColorScale();

    CWPlotSpgm model;
};
