#include "plotting/CWPlotSpgmWndw.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "plotting/CKAxisScale.h"
#include "plotting/CWColors.h"
#include "plotting/CWImagePlotLimits.h"
#include "plotting/CWPlotImageFile.h"
#include "resources/CKToolbarTemplates.h"

CWPlotSpgmWndw::CWPlotSpgmWndw()
    : CWPlotImageWndw("CWPlotSpgmWndw", IDR_SPGM_TOOLBAR, CKMenuTemplates::SpgmContextMenu(),
          { IDM_SPGM_COPY_IMAGE, IDM_SPGM_SAVE_IMAGE, IDM_SPGM_PRINT_IMAGE, IDM_SPGM_SETTINGS, IDM_SPGM_GRID_ON,
              IDM_SPGM_SCREEN_COLORS, IDM_SPGM_PAPER_COLORS, IDM_SPGM_SHOW_TOOLBAR },
          { L"Spectrogram.jpg", CWPlotImageFile::kJpeg }, 129)
{
    currentTool = kValueTool;
    rbwNoteRect = { 3, 150, 63, 180 };
    spanNoteRect = { 3, 190, 63, 220 };
    MakeColorScale();
    SetPlotSize(kInitialPlotSize, kInitialPlotSize);
}

// A block that starts at time 0 on a normalised date (every received block)
// is kept as it is; another is kept as a re-based copy.
std::shared_ptr<const CKCArrayTD> CWPlotSpgmWndw::KeepBlock(std::shared_ptr<const CKCArrayTD> block)
{
    CKDateTime start = block->dateTime;
    start.time.second += block->GetTimeOfFirstSample();
    start.Normalize();
    if (block->GetNumPoints() == 0 || (block->GetTimeOfFirstSample() == 0.0 && start == block->dateTime))
        return block;
    std::shared_ptr<CKCArrayTD> rebased = block->MakeCopy();
    rebased->dateTime = start;
    rebased->SetTimeOfFirstSample(0.0);
    return rebased;
}

void CWPlotSpgmWndw::SetPlotSize(int height, int width)
{
    if (height <= 0 || width <= 0)
        return;
    SetPlotRectSize(width, height);
    model.SetNumPoints(height, width);
    timeAxisRect = LeftAxisRect(60);
    colorScaleRect.left = ScaleLeftFor(leftColumn);
    colorScaleRect.right = colorScaleRect.left + kScaleWidth;
    colorScaleRect.bottom = std::min(plotRect.bottom, colorScaleRect.top + colorScaleImage.height());
    powerCaptionRect.bottom = colorScaleRect.bottom;
}

int CWPlotSpgmWndw::ScaleLeftFor(LeftColumn column) const
{
    switch (column) {
    case kWholeColumn:
    case kNoNotations:
        return kScaleLeft + scaleLabelsOverhang;
    case kNoScaleLabels:
        return 20; // right of the power caption
    default:
        return 2;
    }
}

// Labels wider than the room left of the colour scale (a range of huge
// powers) move the scale, and the plot, right by what they lack.
int CWPlotSpgmWndw::ScaleLabelsOverhang() const
{
    float min = settings.powerScaleMin;
    float max = settings.powerScaleMax;
    CWImagePlotLimits::ResolvePowerScale(min, max);
    CWImagePlotLayout layout;
    const int far = 1000; // right of any canvas edge: the labels' own steps
    plotPainter.ScaleLabels(layout, { far, colorScaleRect.top, far, colorScaleRect.bottom }, far, min, max, textColor);
    int widest = 0;
    for (const CWPlotText& label : layout.Texts())
        widest = std::max(widest, plotPainter.Metrics().Advance(QString::fromStdWString(label.text)));
    return std::max(0, widest + CWTextFit::kClearance - (kScaleLeft - kScaleLabelGap));
}

// Right of the colour scale, the time axis: its caption and labels, or its
// labels alone.
int CWPlotSpgmWndw::PlotLeftFor(LeftColumn column) const
{
    constexpr int kTimeAxisWidth = 66;
    constexpr int kTimeLabelsWidth = 48;
    return ScaleLeftFor(column) + kScaleWidth + (column == kNoCaptions ? kTimeLabelsWidth : kTimeAxisWidth);
}

void CWPlotSpgmWndw::Compute()
{
    Traced("Compute", [&] {
        // The plot fills the canvas the toolbar leaves, wherever it docks.
        scaleLabelsOverhang = ScaleLabelsOverhang();
        const QSize plot = FitPlotTo(CanvasSize());
        SetPlotSize(plot.height(), plot.width());
        if (!HasInputData())
            return;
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

void CWPlotSpgmWndw::PaintColorScale(QPainter& painter, CWImagePlotLayout& layout, float min, float max) const
{
    const QRect scale(colorScaleRect.left, colorScaleRect.top, colorScaleRect.right - colorScaleRect.left,
        colorScaleRect.bottom - colorScaleRect.top);
    painter.drawImage(scale, colorScaleImage);
    // The frame, one pixel taller than the scale at the top and the bottom.
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(scale.left() - 1, scale.top() - 1, scale.width() + 1, scale.height() + 1);

    if (leftColumn <= kNoNotations)
        plotPainter.ScaleLabels(layout, colorScaleRect, colorScaleRect.left - kScaleLabelGap, min, max, textColor);
    if (leftColumn == kNoCaptions)
        return;
    // At the rectangle's left edge, clear of the scale's labels.
    layout.groups.push_back({ CWImagePlotLayout::kCaptionRank,
        { { { L"Magnitude (dBm)", powerCaptionRect.left - 1, (colorScaleRect.top + colorScaleRect.bottom) / 2,
            CWPlotText::kCenter, CWPlotText::kTop, textColor, true } } } });
}

void CWPlotSpgmWndw::AddTimeAxis(CWImagePlotLayout& layout, double start, double stop) const
{
    // In the unit of the range, with round ticks.
    AddVerticalAxis(layout, timeAxisRect, AXIS_TIME, start, stop, true, true);
}

// Before the first spectrogram the plot shows its empty frame: the colour
// scale, the grid and both axes at the settings' limits.
void CWPlotSpgmWndw::PaintPlot(QPainter& painter, bool widePen)
{
    CWImagePlotLayout layout;
    if (!model.drawn) {
        if (!colorScaleImage.isNull())
            PaintColorScale(painter, layout, settings.powerScaleMin, settings.powerScaleMax);
        AddFreqAxis(layout, model.centerFreq + settings.startFreq, model.centerFreq + settings.stopFreq);
        AddTimeAxis(layout, settings.startTime, settings.startTime + settings.timeRange);
        DrawLayout(painter, layout, widePen);
        return;
    }
    if (!colorScaleImage.isNull())
        PaintColorScale(painter, layout, model.powerMin, model.powerMax);
    painter.drawImage(QRect(plotRect.left, plotRect.top, plotRect.right - plotRect.left, plotRect.bottom - plotRect.top),
        model.image.MakeImage());
    AddFreqAxisAndNotations(
        layout, model.centerFreq + model.startFreq, model.centerFreq + model.stopFreq, model.rbw);
    AddTimeAxis(layout, model.startTime, model.stopTime);
    DrawLayout(painter, layout, widePen);
}

// ---- tools ----

void CWPlotSpgmWndw::PointToValue(QPoint point, double& time, double& freq)
{
    const CKAltTDSpgm& spgm = model.GetSpgm();
    const int rows = spgm.GetNumTimePoints();
    const int columns = spgm.GetNumFreqPoints();
    const double startTime = spgm.GetStartTime();
    const double startFreq = spgm.GetStartFreq();
    time = rows > 1 ? startTime + (spgm.GetStopTime() - startTime) * (plotRect.bottom - point.y() - 1) / (rows - 1)
                    : startTime;
    freq = columns > 1 ? startFreq + (spgm.GetStopFreq() - startFreq) * (point.x() - plotRect.left) / (columns - 1)
                       : startFreq;
}

void CWPlotSpgmWndw::OnMouseDown(QPoint point)
{
    Raise();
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
        spgm.GetValue(time, freq, times[i], freqs[i], true);
    }
    RearmRefusal();
    const double lowTime = std::min(times[0], times[1]);
    const double highTime = std::max(times[0], times[1]);
    if (tool == kTimeZoomTool || tool == kBothZoomTool) {
        settings.autoTimeRange = false;
        settings.startTime = lowTime;
        settings.timeRange = highTime - lowTime;
    }
    if (tool == kFreqZoomTool || tool == kBothZoomTool) {
        settings.autoFreq = false;
        settings.startFreq = std::min(freqs[0], freqs[1]);
        settings.stopFreq = std::max(freqs[0], freqs[1]);
    }
    Refresh();
}

void CWPlotSpgmWndw::DoToolbarAutoLimits()
{
    RearmRefusal();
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
    RunHandler("OnSize", [&] { ComputeAndDrawImage(); });
}

void CWPlotSpgmWndw::DoSettingsDialog()
{
    CWPlotSpgmDlgRecord record = settings.ToDialog();
    if (HasInputData())
        record.block = CWBlockShape::Of(*inputData);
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
        const CWSpgmDialogChange change = settings.FromDialog(std::any_cast<const CWPlotSpgmDlgRecord&>(result));
        if (change.colorMap)
            MakeColorScale();
        if (change.settings || change.colorMap)
            Refresh();
    });
}
