/*
 * Window that owns a persistence-spectrum model and its settings, and turns canvas sizes, mouse
 * drags, toolbar commands and dialog results into model calls. Every path that changes the
 * settings ends in Compute, which fits the plot to the canvas, runs the model's computation, and
 * repeats it when the new values needed another plot size. The power zoom resets the image before
 * computing, and an accepted dialog does so when FromDialog reports a change, so no persistence
 * drawn under the old scale stays.
 */
#include "plotting/CWPlotPersSpecWndw.h"

#include <QPainter>

#include <algorithm>

#include "core/CKCFormat.h"
#include "plotting/CWPlot2D.h"
#include "plotting/CWPlotImageFile.h"
#include "resources/CKToolbarTemplates.h"

CWPlotPersSpecWndw::CWPlotPersSpecWndw()
    : CWPlotImageWndw("CWPlotPersSpecWndw", IDR_PERS_SPEC_TOOLBAR, CKMenuTemplates::PersSpecContextMenu(),
          { IDM_PERS_COPY_IMAGE, IDM_PERS_SAVE_IMAGE, IDM_PERS_PRINT_IMAGE, IDM_PERS_SETTINGS, IDM_PERS_GRID_ON,
              IDM_PERS_SCREEN_COLORS, IDM_PERS_PAPER_COLORS, IDM_PERS_SHOW_TOOLBAR },
          { L"Persistence spectrum.png", CWPlotImageFile::kPng })
{
    // Starts with the location tool and the model's default 201 by 201 size, so the plot rectangle
    // matches the bitmap before any block arrives.
    currentTool = kLocationTool;
    model.powerMin = -130.0f;
    model.powerMax = -30.0f;
    ResizePlot(model.numPowerPoints, model.numFreqPoints);
}

void CWPlotPersSpecWndw::Compute()
{
    if (!HasInputData())
        return;
    RunComputation([&] {
        Traced("Compute", [&] {
            // The axes laid out for the values of the last computation; where
            // this one's values need another layout, the persistence starts
            // again on the plot's new size.
            SizePlotToCanvas();
            // The window's flag turns on after the first computation, and from then on SetUpAxes
            // labels from the model's values.
            model.Compute(settings, *inputData);
            drawn = true;
            // A new plot size clears the image through ResizePlot, so the block is computed again
            // to fill the cleared image.
            if (SizePlotToCanvas())
                model.Compute(settings, *inputData);
        });
    });
}

bool CWPlotPersSpecWndw::SizePlotToCanvas()
{
    const CKRect before = plotRect;
    const QSize plot = FitPlotTo();
    // ResizePlot takes the height first.
    ResizePlot(plot.height(), plot.width());
    return plotRect != before;
}

void CWPlotPersSpecWndw::ClearPlot()
{
    model.ResetPlot();
    Repaint();
}

void CWPlotPersSpecWndw::ResizePlot(int height, int width)
{
    if (height <= 0 || width <= 0)
        return;
    SetPlotRectSize(width, height);
    model.SetSize(width, height);
}

bool CWPlotPersSpecWndw::PointToValue(QPoint point, float& power, double& frequency) const
{
    power = 0.0f;
    frequency = 0.0;
    if (!InPlot(point))
        return false;
    const int width = plotRect.right - plotRect.left;
    const int height = plotRect.bottom - plotRect.top;
    // Linear across the plot: with width 201 and the range -1e6..1e6, column left+100 gives 100 *
    // 2e6 / 200 - 1e6 = 0 Hz, and column left+200 gives stopFreq.
    frequency = (point.x() - plotRect.left) * (model.stopFreq - model.startFreq) / (width - 1) + model.startFreq;
    // Rows count up from the bottom: with height 101 and -130..-30 dBm, y = bottom-1 gives -130
    // and y = top gives 100 * 100 / 100 - 130 = -30.
    power = static_cast<float>(
        (plotRect.bottom - point.y() - 1) * (model.powerMax - model.powerMin) / (height - 1) + model.powerMin);
    return true;
}

// ---- painting ----

// Before the first block the axes show the settings' limits, without the
// RBW and span.
void CWPlotPersSpecWndw::SetUpAxes()
{
    if (drawn) {
        // The model's frequencies are relative to the block's centre, so the centre is added for
        // the axis.
        axes.SetFreqLimits(settings.centerFreq + model.startFreq, settings.centerFreq + model.stopFreq);
        axes.SetYAxis(AXIS_MAG_DBM, model.powerMin, model.powerMax, false);
        axes.SetNotations(settings.actualRBW, model.stopFreq - model.startFreq);
        return;
    }
    axes.SetFreqLimits(settings.centerFreq + settings.startFreq, settings.centerFreq + settings.stopFreq);
    axes.SetYAxis(AXIS_MAG_DBM, settings.powerScaleMin, settings.powerScaleMax, false);
    axes.ClearNotations();
}

void CWPlotPersSpecWndw::PaintImage(QPainter& painter)
{
    // The window's flag means that a computation has run, and the model's flag means that DrawNow
    // ran after the last ResetPlot.
    if (drawn && model.drawn)
        model.Paint(painter, plotRect.left, plotRect.top);
}

// ---- tools ----

void CWPlotPersSpecWndw::OnMouseDown(QPoint point)
{
    Raise();
    // Clicks do nothing until the model has drawn, so neither tool works on an empty plot.
    if (!InPlot(point) || !model.drawn)
        return;
    if (currentTool == kLocationTool) {
        float power = 0;
        double frequency = 0;
        // The result is not checked because InPlot was already tested above.
        PointToValue(point, power, frequency);
        if (View())
            View()->ShowValuePopup(
                { point.x(), point.y(), frequency + settings.centerFreq, power, AXIS_FREQ, AXIS_MAG_DBM });
        return;
    }
    // The zoom tool only marks the drag here; OnMouseUp applies it with the drag's start and end.
    zoomDragPower = true;
}

void CWPlotPersSpecWndw::OnMouseUp(QPoint, QPoint dragStart, QPoint dragEnd)
{
    // Any release hides the value popup while the location tool is selected, wherever the press
    // was.
    if (currentTool == kLocationTool && View())
        View()->HideValuePopup();
    if (!zoomDragPower)
        return;
    zoomDragPower = false;
    RunHandler("OnLButtonUp", [&] { ApplyPowerZoom(dragStart, dragEnd); });
}

void CWPlotPersSpecWndw::ApplyPowerZoom(QPoint start, QPoint end)
{
    // A point released outside the plot counts as its nearest plot pixel.
    const auto inside = [this](QPoint p) {
        return QPoint(std::clamp(p.x(), plotRect.left, plotRect.right - 1),
            std::clamp(p.y(), plotRect.top, plotRect.bottom - 1));
    };
    float first = 0;
    float second = 0;
    double frequency = 0;
    // Only the powers are used; the frequency output is discarded.
    PointToValue(inside(start), first, frequency);
    PointToValue(inside(end), second, frequency);
    double low = std::min(first, second);
    double high = std::max(first, second);
    // Ranges over 80 dB get a step of 10: a drag from -95 to -12 dBm spans 83 dB, so 10 is passed.
    CWPlot2D::MakeNiceLimits(low, high, high - low > 80.0 ? 10.0 : 0.0);
    RearmRefusal();
    settings.powerScaleMin = static_cast<float>(low);
    settings.powerScaleMax = static_cast<float>(high);
    // The image is cleared before computing, so only spectra drawn on the new scale remain.
    model.ResetPlot();
    Compute();
    Repaint();
}

void CWPlotPersSpecWndw::OnCommand(const CWPlotInput& command)
{
    switch (command.id) {
    case ID_PERS_LOCATION_TOOL:
        currentTool = kLocationTool;
        Publish();
        return;
    case ID_PERS_VERT_ZOOM_TOOL:
        currentTool = kPowerZoomTool;
        Publish();
        return;
    case ID_PERS_AXES_LIMITS:
        DoSettingsDialog();
        return;
    case IDM_PERS_RESET:
        ClearPlot();
        return;
    default:
        CWPlotImageWndw::OnCommand(command);
    }
}

CWDragShape CWPlotPersSpecWndw::DragShapeOfTool(int tool) const
{
    return tool == kPowerZoomTool ? CWDragShape::VerticalBand : CWDragShape::None;
}

int CWPlotPersSpecWndw::CursorOfTool(int tool) const
{
    return tool == kPowerZoomTool ? kPowerZoomCursor : kLocationCursor;
}

bool CWPlotPersSpecWndw::IsToolbarButtonChecked(int id) const
{
    return (id == ID_PERS_LOCATION_TOOL && currentTool == kLocationTool)
        || (id == ID_PERS_VERT_ZOOM_TOOL && currentTool == kPowerZoomTool);
}

// ---- size and settings ----

void CWPlotPersSpecWndw::OnCanvasSizeChanged(int, int)
{
    RunHandler("OnSize", [&] {
        SizePlotToCanvas();
        Compute();
    });
}

void CWPlotPersSpecWndw::DoSettingsDialog()
{
    CWPlotPersSpecDlgRecord record = settings.ToDialog();
    // The dialog receives the block shape and the column count so that its Refusal can check
    // against what Compute will use.
    if (HasInputData())
        record.block = CWBlockShape::Of(*inputData);
    record.columns = model.numFreqPoints;
    if (View())
        View()->OpenDialog(PLOT_DIALOG_PERS_SETTINGS, record);
}

void CWPlotPersSpecWndw::OnDialogResult(int dialogKind, const std::any& result)
{
    if (dialogKind != PLOT_DIALOG_PERS_SETTINGS)
        return;
    RunHandler("DoSettingsDialog", [&] {
        RearmRefusal();
        // Only a change that FromDialog reports resets the persistence; other accepted values keep
        // the image and add to it.
        if (settings.FromDialog(std::any_cast<const CWPlotPersSpecDlgRecord&>(result)))
            model.ResetPlot();
        Compute();
        Repaint();
    });
}
