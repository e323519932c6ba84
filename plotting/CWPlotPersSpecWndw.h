#pragma once

#include <QPoint>

#include "plotting/CWPlotImageWndw.h"
#include "plotting/CWPlotPersSpec.h"
#include "plotting/CWPlotPersSpecSettings.h"

// The persistence-spectrum window's owner, on its plot thread: each block's
// segment spectra drawn into a persistence image (frequency across, power
// upwards) with frequency and power axes and the RBW and span; a location
// tool, a power-axis zoom, the reset and the settings dialog.
class CWPlotPersSpecWndw : public CWPlotImageWndw
{
public:
    enum : int { kLocationTool = 1, kPowerZoomTool = 2 };
    enum : int { kLocationCursor = 201, kPowerZoomCursor = 207 };

    CWPlotPersSpecWndw();

    // Adds the kept block's spectra to the image (never clears it). A refused
    // computation keeps the image with the refusal line (its error shown
    // once per cause).
    void Compute();
    // Black image and persistence 0 until the next block; axes stay.
    void ClearPlot();
    // Ignored unless both are positive; a new size clears the image.
    void ResizePlot(int height, int width);
    // Power and frequency (relative to the centre) of a canvas point; false
    // and both 0 outside the plot.
    bool PointToValue(QPoint point, float& power, double& frequency) const;
    // The power range between two canvas points (limited to the plot), made
    // nice, becomes the scale; the persistence starts again.
    void ApplyPowerZoom(QPoint start, QPoint end);

    CWPlotPersSpec& GetModel() { return model; }

    CWPlotPersSpecSettings settings;
    bool drawn = false;
    bool zoomDragPower = false;

protected:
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
    // Lays the axes out on the canvas and sizes the plot there (a new size
    // clears the image); whether the plot moved or took another size.
    bool SizePlotToCanvas();

    CWPlotPersSpec model;
};
