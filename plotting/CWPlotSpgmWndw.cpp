/*
 * Shows a spectrogram of the window's kept block, which is re-based to time 0, as one cell per
 * plot pixel, and holds the settings, the tools and the model that computes and draws. Commands,
 * zoom drags, Auto Limits and dialog results all change the settings and then call Refresh.
 * Refresh runs Compute, which sizes the plot to the canvas, computes, and computes again when the
 * new axis layout moved the plot; it then draws and repaints. Before the first computation the
 * axes show the settings' own limits. The settings dialog is opened with the block's shape and the
 * row count, so Refusal can check its values.
 */
#include "plotting/CWPlotSpgmWndw.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "plotting/CWColors.h"
#include "plotting/CWImagePlotLimits.h"
#include "plotting/CWPlotImageFile.h"
#include "resources/CKToolbarTemplates.h"

CWPlotSpgmWndw::CWPlotSpgmWndw()
    : CWPlotImageWndw("CWPlotSpgmWndw", IDR_SPGM_TOOLBAR, CKMenuTemplates::SpgmContextMenu(),
          { IDM_SPGM_COPY_IMAGE, IDM_SPGM_SAVE_IMAGE, IDM_SPGM_PRINT_IMAGE, IDM_SPGM_SETTINGS, IDM_SPGM_GRID_ON,
              IDM_SPGM_SCREEN_COLORS, IDM_SPGM_PAPER_COLORS, IDM_SPGM_SHOW_TOOLBAR },
          { L"Spectrogram.jpg", CWPlotImageFile::kJpeg })
{
    // The colour scale exists before the first paint, which needs it in SetUpAxes.
    currentTool = kValueTool;
    MakeColorScale();
    SetPlotSize(kInitialPlotSize, kInitialPlotSize);
}

// A block that starts at time 0 on a normalised date (every received block)
// is kept as it is; another is kept as a re-based copy.
std::shared_ptr<const CKCArrayTD> CWPlotSpgmWndw::KeepBlock(std::shared_ptr<const CKCArrayTD> block)
{
    // The time stamp of the first sample: the offset added in seconds, then normalised.
    CKDateTime start = block->dateTime;
    start.time.second += block->GetTimeOfFirstSample();
    start.Normalize();
    // An empty block, or one already at time 0 on a normalised stamp, is kept without a copy.
    if (block->GetNumPoints() == 0 || (block->GetTimeOfFirstSample() == 0.0 && start == block->dateTime))
        return block;
    // The received block is const, so the new stamp goes on a copy.
    std::shared_ptr<CKCArrayTD> rebased = block->MakeCopy();
    rebased->dateTime = start;
    rebased->SetTimeOfFirstSample(0.0);
    return rebased;
}

void CWPlotSpgmWndw::SetPlotSize(int height, int width)
{
    if (height <= 0 || width <= 0)
        return;
    // The model takes rows first: one spectrogram row per pixel row, one column per pixel column.
    SetPlotRectSize(width, height);
    model.SetNumPoints(height, width);
}

bool CWPlotSpgmWndw::SizePlotToCanvas()
{
    const CKRect before = plotRect;
    const QSize plot = FitPlotTo();
    SetPlotSize(plot.height(), plot.width());
    return plotRect != before;
}

void CWPlotSpgmWndw::Compute()
{
    Traced("Compute", [&] {
        // The plot fills the canvas the toolbar leaves, wherever it docks,
        // with its axes laid out for the values of the last computation; a
        // computation whose values need another layout is done again there.
        SizePlotToCanvas();
        // Without a block only the plot is sized.
        if (!HasInputData())
            return;
        model.Compute(settings, *inputData);
        // New values can relabel the axes and move the plot; a second sizing is not checked again.
        if (SizePlotToCanvas())
            model.Compute(settings, *inputData);
    });
}

void CWPlotSpgmWndw::Refresh()
{
    ComputeAndDrawImage();
    Repaint();
}

void CWPlotSpgmWndw::ComputeAndDrawImage()
{
    RunComputation([&] {
        Compute();
        model.DrawSpgm();
    });
}

void CWPlotSpgmWndw::ClearPlot()
{
    // Only the image is reset, so the axes still show the last values.
    model.image.ResetContent();
    Repaint();
}

void CWPlotSpgmWndw::MakeColorScale()
{
    model.colorMap.SetType(settings.colorMapType);
    // Kept in the back buffer's format: an indexed image is converted on
    // every draw, and Qt hands that conversion to its one shared thread pool,
    // where the plot threads would queue behind one another each frame.
    colorScaleImage = model.colorMap.MakeColorScale(15, 120).convertToFormat(QImage::Format_RGB32);
}

// ---- painting ----

// Before the first spectrogram the axes show the settings' limits, with the
// colour scale and without the RBW and span.
void CWPlotSpgmWndw::SetUpAxes()
{
    // After a computation or a drawing the axes follow the model; its frequencies are offsets from
    // its centre frequency.
    if (model.computed || model.drawn) {
        axes.SetFreqLimits(model.centerFreq + model.startFreq, model.centerFreq + model.stopFreq);
        axes.SetYAxis(AXIS_TIME, model.startTime, model.stopTime, true);
        axes.SetNotations(model.rbw, model.stopFreq - model.startFreq);
        axes.SetColorScale(colorScaleImage, model.powerMin, model.powerMax);
        return;
    }
    float powerMin = settings.powerScaleMin;
    float powerMax = settings.powerScaleMax;
    // Resolved on copies, so painting never changes the settings.
    CWImagePlotLimits::ResolvePowerScale(powerMin, powerMax);
    axes.SetFreqLimits(model.centerFreq + settings.startFreq, model.centerFreq + settings.stopFreq);
    axes.SetYAxis(AXIS_TIME, settings.startTime, settings.startTime + settings.timeRange, true);
    axes.ClearNotations();
    axes.SetColorScale(colorScaleImage, powerMin, powerMax);
}

void CWPlotSpgmWndw::PaintImage(QPainter& painter)
{
    if (model.drawn)
        painter.drawImage(ImageRect(), model.image.MakeImage());
}

QRect CWPlotSpgmWndw::ColorScaleRect() const
{
    return axes.ColorScaleRect();
}

// ---- tools ----

void CWPlotSpgmWndw::PointToValue(QPoint point, double& time, double& freq)
{
    const CKAltTDSpgm& spgm = model.GetSpgm();
    const int rows = spgm.GetNumTimePoints();
    const int columns = spgm.GetNumFreqPoints();
    const double startTime = spgm.GetStartTime();
    const double startFreq = spgm.GetStartFreq();
    // Row 0 lies on the pixel row just above plotRect.bottom: y = bottom - 1 gives startTime and,
    // with 300 rows, y = bottom - 300 gives the stop time. Across, x = left gives startFreq; a
    // grid of a single row or column maps every point to its start.
    time = rows > 1 ? startTime + (spgm.GetStopTime() - startTime) * (plotRect.bottom - point.y() - 1) / (rows - 1)
                    : startTime;
    freq = columns > 1 ? startFreq + (spgm.GetStopFreq() - startFreq) * (point.x() - plotRect.left) / (columns - 1)
                       : startFreq;
}

void CWPlotSpgmWndw::OnMouseDown(QPoint point)
{
    Raise();
    // PointToValue reads the model's grid, so nothing happens before a computation.
    if (!InPlot(point) || !model.computed)
        return;
    if (currentTool == kValueTool) {
        double time = 0;
        double freq = 0;
        PointToValue(point, time, freq);
        if (View())
            View()->ShowValuePopup({ point.x(), point.y(), freq + model.centerFreq, time, AXIS_FREQ, AXIS_TIME });
        return;
    }
    // A zoom tool only arms the drag here; the zoom is applied on release.
    zoomDragTime = currentTool == kTimeZoomTool;
    zoomDragFreq = currentTool == kFreqZoomTool;
    zoomDragBoth = currentTool == kBothZoomTool;
}

void CWPlotSpgmWndw::OnMouseUp(QPoint, QPoint dragStart, QPoint dragEnd)
{
    if (currentTool == kValueTool && View())
        View()->HideValuePopup();
    if (!zoomDragTime && !zoomDragFreq && !zoomDragBoth)
        return;
    // The flags are cleared before the zoom runs, so a thrown zoom leaves no drag armed.
    const int tool = zoomDragTime ? kTimeZoomTool : zoomDragFreq ? kFreqZoomTool : kBothZoomTool;
    zoomDragTime = zoomDragFreq = zoomDragBoth = false;
    RunHandler("OnLButtonUp", [&] { ApplyZoom(tool, dragStart, dragEnd); });
}

void CWPlotSpgmWndw::ApplyZoom(int tool, QPoint start, QPoint end)
{
    CKAltTDSpgm& spgm = model.GetSpgm();
    double times[2];
    double freqs[2];
    const QPoint points[2] = { start, end };
    for (int i = 0; i < 2; i++) {
        double time = 0;
        double freq = 0;
        PointToValue(points[i], time, freq);
        // Each point is snapped to its nearest cell, so the limits fall on cells.
        spgm.GetValue(time, freq, times[i], freqs[i], true);
    }
    // Re-armed before the settings change, so a refusal of the new settings shows its error.
    RearmRefusal();
    const double lowTime = std::min(times[0], times[1]);
    const double highTime = std::max(times[0], times[1]);
    if (tool == kTimeZoomTool || tool == kBothZoomTool) {
        // The time zoom makes time manual. Resolve replaces a range shorter than one sample per
        // row with the whole block, while the start time stays.
        settings.autoTimeRange = false;
        settings.startTime = lowTime;
        settings.timeRange = highTime - lowTime;
    }
    if (tool == kFreqZoomTool || tool == kBothZoomTool) {
        settings.autoFreq = false;
        // Sorted, so a drag in either direction works; the frequencies stay offsets from the
        // centre.
        settings.startFreq = std::min(freqs[0], freqs[1]);
        settings.stopFreq = std::max(freqs[0], freqs[1]);
    }
    Refresh();
}

void CWPlotSpgmWndw::DoToolbarAutoLimits()
{
    RearmRefusal();
    // RBW and window keep their mode; only time and frequency go automatic, and the start goes
    // back to the block's first sample.
    settings.autoTimeRange = true;
    settings.autoFreq = true;
    settings.startTime = 0.0;
    Refresh();
}

void CWPlotSpgmWndw::OnCommand(const CWPlotInput& command)
{
    switch (command.id) {
    case ID_SPGM_VALUE_TOOL:
    case ID_SPGM_TIME_ZOOM_TOOL:
    case ID_SPGM_FREQ_ZOOM_TOOL:
    case ID_SPGM_BOTH_ZOOM_TOOL:
        currentTool = command.id == ID_SPGM_VALUE_TOOL ? kValueTool
            : command.id == ID_SPGM_TIME_ZOOM_TOOL     ? kTimeZoomTool
            : command.id == ID_SPGM_FREQ_ZOOM_TOOL     ? kFreqZoomTool
                                                       : kBothZoomTool;
        Publish();
        return;
    case ID_SPGM_AUTO_LIMITS:
        RunHandler("DoToolbarAutoLimits", [&] { DoToolbarAutoLimits(); });
        return;
    default:
        CWPlotImageWndw::OnCommand(command);
    }
}

CWDragShape CWPlotSpgmWndw::DragShapeOfTool(int tool) const
{
    switch (tool) {
    case kTimeZoomTool:
        return CWDragShape::VerticalBand;
    case kFreqZoomTool:
        return CWDragShape::HorizontalBand;
    case kBothZoomTool:
        return CWDragShape::Rectangle;
    default:
        return CWDragShape::None;
    }
}

int CWPlotSpgmWndw::CursorOfTool(int tool) const
{
    switch (tool) {
    case kTimeZoomTool:
        return kTimeZoomCursor;
    case kFreqZoomTool:
        return kFreqZoomCursor;
    case kBothZoomTool:
        return kBothZoomCursor;
    default:
        return kValueCursor;
    }
}

bool CWPlotSpgmWndw::IsToolbarButtonChecked(int id) const
{
    return (id == ID_SPGM_VALUE_TOOL && currentTool == kValueTool)
        || (id == ID_SPGM_TIME_ZOOM_TOOL && currentTool == kTimeZoomTool)
        || (id == ID_SPGM_FREQ_ZOOM_TOOL && currentTool == kFreqZoomTool)
        || (id == ID_SPGM_BOTH_ZOOM_TOOL && currentTool == kBothZoomTool);
}

// ---- size and settings ----

void CWPlotSpgmWndw::OnCanvasSizeChanged(int, int)
{
    // The grid follows the plot's pixel size, so a new canvas size means a new computation.
    RunHandler("OnSize", [&] { ComputeAndDrawImage(); });
}

void CWPlotSpgmWndw::DoSettingsDialog()
{
    CWPlotSpgmDlgRecord record = settings.ToDialog();
    // Without a block the record's block stays unknown, and Refusal then accepts any values.
    if (HasInputData())
        record.block = CWBlockShape::Of(*inputData);
    // The rows of the last sizing, the same ones Resolve will get.
    record.rows = model.numTimePoints;
    if (View())
        View()->OpenDialog(PLOT_DIALOG_SPGM_SETTINGS, record);
}

void CWPlotSpgmWndw::OnDialogResult(int dialogKind, const std::any& result)
{
    if (dialogKind != PLOT_DIALOG_SPGM_SETTINGS)
        return;
    RunHandler("DoSettingsDialog", [&] {
        RearmRefusal();
        // A result of another type throws std::bad_any_cast, which goes to RunHandler.
        const CWSpgmDialogChange change = settings.FromDialog(std::any_cast<const CWPlotSpgmDlgRecord&>(result));
        // The scale is rebuilt first, so the refresh lays the axes out with the new colours.
        if (change.colorMap)
            MakeColorScale();
        // An unchanged dialog causes no recomputation.
        if (change.settings || change.colorMap)
            Refresh();
    });
}
