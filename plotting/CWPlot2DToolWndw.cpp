/*
 * Wraps the x-y plot engine in a window with mouse tools, a marker, context-menu commands and
 * axis-limits dialogs. OnMouseDown either shows a value popup, places the marker, or sets one zoom
 * flag and the drag points. OnMouseUp then turns the drag into axis limits through ApplyZoom,
 * which rounds them by axis type. OnCommand maps menu and toolbar ids onto the same fields that
 * IsMenuItemChecked and IsToolbarButtonChecked report. For the limits dialog, MakeLimitsRecord
 * divides the limits by their scales, and OnDialogResult passes the returned record to
 * ApplyLimitsRecord, which multiplies them back.
 */
#include "plotting/CWPlot2DToolWndw.h"

#include <QPainter>

#include <algorithm>
#include <array>

#include "core/CKCFormat.h"
#include "core/CKError.h"
#include "core/CKFormatUtils.h"
#include "core/CKUtf8.h"
#include "plotting/CWColors.h"
#include "plotting/CWPlotImageFile.h"
#include "plotting/CWPlotText.h"
#include "resources/CKMenuTemplates.h"
#include "resources/CKToolbarTemplates.h"

namespace {

// Palette colours of the two schemes: axes labels, notations, background and
// data sets 1-8.
struct ColorScheme {
    int axesLabels;
    int notations;
    int background;
    // One palette index per data set; SetColorScheme copies all of them into datasetColor.
    std::array<int, CWPlot2D::kMaxDatasets> datasets;
};
constexpr ColorScheme kScreenScheme { 10, 1, 0, { 9, 4, 3, 5, 5, 5, 5, 5 } };
constexpr ColorScheme kPaperScheme { 0, 0, 1, { 5, 4, 3, 9, 5, 5, 5, 5 } };

// Used for both the marker diamond and its read-out text.
constexpr QRgb kMarkerColor = qRgb(255, 0, 0);

QFont MakeMarkerFont()
{
    // A 14-pixel cell of a fixed-pitch face, without antialiasing.
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(12);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

std::wstring TimeText(double seconds)
{
    wchar_t text[CKFormatUtils::kTimeTextSize];
    CKFormatUtils::FormatTime(seconds, text);
    // The wstring is built from the buffer up to its terminating null.
    return text;
}

std::wstring SIText(double value)
{
    wchar_t text[CKFormatUtils::kSIValueTextSize];
    CKFormatUtils::FormatSIValue(value, text);
    return text;
}

} // namespace

// Modes 0 and 1 take the horizontal toolbar, 2 and 3 the vertical one. markerMetrics is declared
// after markerFont in the class, so it is built from the finished font; swapping those
// declarations would build it from an unmade font.
CWPlot2DToolWndw::CWPlot2DToolWndw(int limitsMode, const char* className)
    : CWPlotWindow(className, limitsMode <= 1 ? IDR_PLOT_TOOLBAR : IDR_PLOT_VERT_TOOLBAR)
    , limitsMode(limitsMode)
    , markerFont(MakeMarkerFont())
    , markerMetrics(markerFont)
{
}

void CWPlot2DToolWndw::Create(std::shared_ptr<IPlotView> newView, const CKRect& rect)
{
    // The view is attached first. SetColorScheme comes last, so its Repaint draws with the menu,
    // bitmap and colours in place.
    AttachView(std::move(newView), rect);
    SetMenu(CKMenuTemplates::PlotContextMenu());
    ResizeOffScreenBitmap();
    SetColorScheme(screenColors);
}

void CWPlot2DToolWndw::Render(QPainter& painter, bool widePen)
{
    DrawAll(painter, widePen);
}

void CWPlot2DToolWndw::OnCanvasResized(int width, int height)
{
    drawRect = { 0, 0, width, height };
}

void CWPlot2DToolWndw::ClearAllDatasets()
{
    // With hasData false the line, symbol and bar passes draw nothing. The memory arrays are not
    // touched here.
    hasData = false;
    for (int i = 0; i < kMaxDatasets; ++i) {
        xFloatData[i] = {};
        yFloatData[i] = {};
        xDoubleData[i] = {};
        yDoubleData[i] = {};
        numPoints[i] = 0;
        datasetLabel[i].clear();
    }
    Repaint();
}

void CWPlot2DToolWndw::SetColorScheme(bool screen)
{
    const ColorScheme& scheme = screen ? kScreenScheme : kPaperScheme;
    SetColors(scheme.axesLabels, scheme.notations, scheme.background);
    std::copy(scheme.datasets.begin(), scheme.datasets.end(), datasetColor);
    // Read back by IsMenuItemChecked to tick the screen or paper item.
    screenColors = screen;
    Repaint();
}

// ---- memories and marker ----

void CWPlot2DToolWndw::SaveToMemory1()
{
    SaveDatasetToMemory(1, 1);
    // Memory 1 lives at index 0. Turning it on makes the line and symbol passes draw it, if that
    // index's lines or symbols are on.
    memoryOn[0] = true;
    Repaint();
}

void CWPlot2DToolWndw::SaveToMemory2()
{
    SaveDatasetToMemory(1, 2);
    memoryOn[1] = true;
    Repaint();
}

// Empty hook: markerY and the complex parts stay as they were unless a derived window sets them.
void CWPlot2DToolWndw::UpdateMarker()
{
}

std::wstring CWPlot2DToolWndw::MarkerXText() const
{
    switch (xAxisType) {
    case AXIS_TIME:
        return TimeText(markerX);
    case AXIS_FREQ: {
        wchar_t text[64];
        // Fixed 64-character buffer, with the length passed so the formatter can stay within it.
        CKFormatUtils::FormatFrequencyWithResolution(markerX, text, 64, 1.0);
        return text;
    }
    case AXIS_POWER_ABOVE_AVG:
        return CKCFormat::FormatShownW("%.2f dB", markerX);
    default:
        return SIText(markerX);
    }
}

std::wstring CWPlot2DToolWndw::MarkerYText() const
{
    switch (yAxisType) {
    case AXIS_TIME:
    case AXIS_GROUP_DELAY:
        return TimeText(markerY);
    case AXIS_AMPLITUDE:
        // For complex data, the real and imaginary parts are shown in parentheses, with the
        // imaginary one after ", j".
        if (markerIsComplex)
            return L"(" + CKCFormat::FormatShownW("%.3e", static_cast<double>(markerRe)) + L", j"
                + CKCFormat::FormatShownW("%.3e", static_cast<double>(markerIm)) + L")";
        return SIText(markerY);
    case AXIS_MAG_DB:
        return CKCFormat::FormatShownW("%.2f dB", markerY);
    case AXIS_MAG_DBM:
        return CKCFormat::FormatShownW("%.2f dBm", markerY);
    case AXIS_PHASE:
        return CKCFormat::FormatShownW("%.2f Deg", markerY);
    case AXIS_EVM:
        return CKCFormat::FormatShownW("%.2f %%", markerY);
    case AXIS_PERCENT_TIME:
        // Below 1 % the exponent form keeps the significant digits, where two fixed decimals would
        // print 0.004 as 0.00.
        return markerY >= 1 ? CKCFormat::FormatShownW("%.2f %%", markerY) : CKCFormat::FormatShownW("%.2e %%", markerY);
    default:
        return SIText(markerY);
    }
}

void CWPlot2DToolWndw::PaintMarker(QPainter& painter)
{
    if (!markerOn)
        return;
    // The pen and background-mode changes below are undone by restore, so later drawing is
    // unaffected.
    painter.save();
    int x = 0;
    int y = 0;
    // The diamond is drawn only when ValueToPixel succeeds; the read-out texts are drawn either
    // way.
    if (ValueToPixel(markerX, markerY, x, y)) {
        QPen pen(QColor::fromRgb(kMarkerColor), 2);
        painter.setPen(pen);
        // Five points, the last repeating the first, close a diamond reaching 5 pixels from the
        // marker.
        const QPoint diamond[] = { { x - 5, y }, { x, y - 5 }, { x + 5, y }, { x, y + 5 }, { x - 5, y } };
        painter.drawPolyline(diamond, 5);
    }
    painter.setPen(QColor::fromRgb(kMarkerColor));
    // Opaque mode fills each text's box with the plot background colour, hiding traces beneath the
    // read-out.
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(QColor::fromRgb(CWColors::GetRGBColor(backgroundColor)));
    for (const CWPlotText& text : MarkerTexts())
        if (IsPlacedWindowText(text))
            text.Draw(painter, markerFont, markerMetrics);
    painter.restore();
}

std::vector<CWPlotText> CWPlot2DToolWndw::MarkerTexts() const
{
    // The two lines start 4 pixels in from the left; the y line sits 14 pixels below the x line.
    const int left = plotRect.left + 4;
    return { { MarkerXText(), left, plotRect.top + 2 }, { MarkerYText(), left, plotRect.top + 16 } };
}

void CWPlot2DToolWndw::AddWindowTexts(std::vector<CWTextGroup>& groups) const
{
    if (markerOn)
        groups.push_back({ MarkerTexts(), {}, 0, &markerMetrics });
}

// ---- mouse tools ----

bool CWPlot2DToolWndw::InPlotArea(QPoint point) const
{
    // Half-open: points on the right or bottom edge count as outside.
    return point.x() >= plotRect.left && point.x() < plotRect.right && point.y() >= plotRect.top
        && point.y() < plotRect.bottom;
}

void CWPlot2DToolWndw::OnMouseDown(QPoint point)
{
    // A press outside the plot sets no zoom flag, so the following OnMouseUp does no zoom.
    if (!InPlotArea(point))
        return;
    double x = 0;
    double y = 0;
    PixelToValue(point.x(), point.y(), x, y);
    switch (currentTool) {
    case kLocationTool:
        if (View() != nullptr)
            View()->ShowValuePopup({ point.x(), point.y(), x, y, xAxisType, yAxisType });
        return;
    case kVertZoomTool:
    case kHorzZoomTool:
    case kBothZoomTool:
        // Exactly one flag is set; OnMouseUp reads them to learn which zoom drag began.
        zoomDragVert = currentTool == kVertZoomTool;
        zoomDragHorz = currentTool == kHorzZoomTool;
        zoomDragBoth = currentTool == kBothZoomTool;
        // A click without a drag ends where it started.
        dragStartPoint = dragEndPoint = point;
        return;
    case kMarkerTool:
        // Only x comes from the click; UpdateMarker is left to settle the rest.
        markerX = x;
        markerOn = true;
        UpdateMarker();
        Repaint();
        return;
    }
}

void CWPlot2DToolWndw::OnMouseUp(QPoint, QPoint dragStart, QPoint dragEnd)
{
    if (currentTool == kLocationTool && View() != nullptr)
        View()->HideValuePopup();
    // Returns when no zoom drag began, whether from another tool or a press outside the plot.
    if (!zoomDragVert && !zoomDragHorz && !zoomDragBoth)
        return;
    const int tool = zoomDragVert ? kVertZoomTool : zoomDragHorz ? kHorzZoomTool : kBothZoomTool;
    // The flags are cleared before zooming, so a later release cannot apply the same drag again.
    zoomDragVert = zoomDragHorz = zoomDragBoth = false;
    dragStartPoint = dragStart;
    dragEndPoint = dragEnd;
    if (ApplyZoom(tool, dragStart, dragEnd))
        Repaint();
}

void CWPlot2DToolWndw::VertZoomLimits(double& low, double& high, bool bothAxes) const
{
    switch (yAxisType) {
    case AXIS_MAG_DB:
    case AXIS_MAG_DBM:
        // Spans over 45 pass 10, others -1. For example, a drag from -80 to -20 (span 60) passes
        // 10, and one from -30 to -10 (span 20) passes -1.
        MakeNiceLimits(low, high, high - low > 45 ? 10 : -1);
        return;
    case AXIS_PHASE:
        SnapPhaseLimits(low, high);
        return;
    case AXIS_PERCENT_TIME:
        // A vertical-only zoom keeps percent-time limits exactly as dragged; they are rounded only
        // when both axes zoom.
        if (bothAxes)
            MakeNiceLimits(low, high, -1);
        return;
    default:
        MakeNiceLimits(low, high, -1);
        return;
    }
}

void CWPlot2DToolWndw::HorzZoomLimits(double& low, double& high) const
{
    // Time and frequency axes keep the exact dragged range.
    if (xAxisType != AXIS_TIME && xAxisType != AXIS_FREQ)
        MakeNiceLimits(low, high, -1);
}

bool CWPlot2DToolWndw::ApplyZoom(int tool, QPoint start, QPoint end)
{
    const bool zoomX = tool == kHorzZoomTool || tool == kBothZoomTool;
    const bool zoomY = tool == kVertZoomTool || tool == kBothZoomTool;
    // A zoomed axis with no extent refuses the drag. For example, a plain click (start equals end)
    // or a vertical tool moved only sideways returns false. A tool that zooms neither axis is
    // refused too.
    if ((zoomX && start.x() == end.x()) || (zoomY && start.y() == end.y()) || (!zoomX && !zoomY))
        return false;
    PixelToValue(start.x(), start.y(), zoomStartX, zoomStartY);
    PixelToValue(end.x(), end.y(), zoomEndX, zoomEndY);
    if (zoomX) {
        // Ordering the ends lets a drag run in either direction.
        double low = std::min(zoomStartX, zoomEndX);
        double high = std::max(zoomStartX, zoomEndX);
        HorzZoomLimits(low, high);
        xMin = low;
        xMax = high;
        autoScaleX = false;
    }
    if (zoomY) {
        double low = std::min(zoomStartY, zoomEndY);
        double high = std::max(zoomStartY, zoomEndY);
        VertZoomLimits(low, high, tool == kBothZoomTool);
        yMin = low;
        yMax = high;
        autoScaleY = false;
    }
    return true;
}

// ---- commands ----

void CWPlot2DToolWndw::OnCommand(const CWPlotInput& command)
{
    switch (command.id) {
    case ID_PLOT_LOCATION_TOOL:
    case ID_PLOT_VERT_ZOOM_TOOL:
    case ID_PLOT_HORZ_ZOOM_TOOL:
    case ID_PLOT_BOTH_ZOOM_TOOL:
        // The ids must be consecutive, in the same order as kLocationTool to kBothZoomTool. For
        // example, ID_PLOT_HORZ_ZOOM_TOOL minus ID_PLOT_LOCATION_TOOL must equal 2.
        currentTool = command.id - ID_PLOT_LOCATION_TOOL;
        Publish();
        return;
    case ID_PLOT_PLACE_MARKER:
        currentTool = kMarkerTool;
        Publish();
        return;
    case ID_PLOT_LOCK_VERT_SCALE:
        autoScaleY = !autoScaleY;
        // Turning auto scale back on repaints; locking keeps the present limits and only
        // publishes.
        autoScaleY ? Repaint() : Publish();
        return;
    case ID_PLOT_LOCK_HORZ_SCALE:
        autoScaleX = !autoScaleX;
        autoScaleX ? Repaint() : Publish();
        return;
    case ID_PLOT_AXES_LIMITS:
        OpenLimitsDialog();
        return;
    case ID_PLOT_MARKER_ON_OFF:
        markerOn = !markerOn;
        Repaint();
        return;
    case IDM_PLOT_COPY_IMAGE:
        CopyImage();
        return;
    case IDM_PLOT_SAVE_IMAGE:
        // With no file name, a save request defaulting to Plot.png is sent; otherwise the image is
        // saved with the given name and filter.
        if (command.fileName.empty())
            AskFileName(command.id, CWPlotImageFile::SaveRequest(L"Plot.png"));
        else
            SaveImage(command.fileName, command.filter);
        return;
    case IDM_PLOT_PRINT_IMAGE:
        PrintImage();
        return;
    case IDM_PLOT_SAVE_DATA:
        SaveFormattedData(command);
        return;
    case IDM_PLOT_SCREEN_COLORS:
    case IDM_PLOT_PAPER_COLORS:
        SetColorScheme(command.id == IDM_PLOT_SCREEN_COLORS);
        return;
    case IDM_PLOT_SHOW_TOOLBAR:
        ShowToolbar(!toolbarShown);
        return;
    case IDM_PLOT_LINES_ON:
        // Each set's flag flips on its own, so sets that differ keep differing; the menu tick
        // shows set 0 only.
        std::for_each(linesOn, linesOn + kMaxDatasets, [](bool& on) { on = !on; });
        Repaint();
        return;
    case IDM_PLOT_SYMBOLS_ON:
        std::for_each(symbolsOn, symbolsOn + kMaxDatasets, [](bool& on) { on = !on; });
        Repaint();
        return;
    case IDM_PLOT_SAVE_MEMORY1:
        SaveToMemory1();
        return;
    case IDM_PLOT_SAVE_MEMORY2:
        SaveToMemory2();
        return;
    case IDM_PLOT_MEMORY1_ON:
    case IDM_PLOT_MEMORY2_ON:
        // Toggles the display of memory 1 (index 0) or memory 2 (index 1).
        memoryOn[command.id == IDM_PLOT_MEMORY1_ON ? 0 : 1] ^= true;
        Repaint();
        return;
    default:
        // Ids not handled here fall through to the base window.
        CWPlotWindow::OnCommand(command);
    }
}

void CWPlot2DToolWndw::SaveFormattedData(const CWPlotInput& command)
{
    if (command.fileName.empty()) {
        CWFileDialogRequest request;
        request.defaultName = L"data.txt";
        AskFileName(command.id, request);
        return;
    }
    try {
        // A CKError from writing the file is shown to the user, not propagated.
        NamingTheFile(command.fileName, [&] { SaveDataToFile(CKUtf8::Encode(command.fileName)); });
    } catch (CKError& error) {
        ShowHandlerError(error, "OnSaveFormattedData");
    }
}

bool CWPlot2DToolWndw::IsMenuItemChecked(int id) const
{
    switch (id) {
    case IDM_PLOT_SCREEN_COLORS:
        return screenColors;
    case IDM_PLOT_PAPER_COLORS:
        return !screenColors;
    case IDM_PLOT_LINES_ON:
        return linesOn[0];
    case IDM_PLOT_SYMBOLS_ON:
        return symbolsOn[0];
    case IDM_PLOT_MEMORY1_ON:
        return memoryOn[0];
    case IDM_PLOT_MEMORY2_ON:
        return memoryOn[1];
    default:
        return false;
    }
}

bool CWPlot2DToolWndw::IsToolbarButtonChecked(int id) const
{
    switch (id) {
    case ID_PLOT_LOCATION_TOOL:
    case ID_PLOT_VERT_ZOOM_TOOL:
    case ID_PLOT_HORZ_ZOOM_TOOL:
    case ID_PLOT_BOTH_ZOOM_TOOL:
        // The same id offset as in OnCommand selects the tool.
        return currentTool == id - ID_PLOT_LOCATION_TOOL;
    case ID_PLOT_PLACE_MARKER:
        return currentTool == kMarkerTool;
    case ID_PLOT_LOCK_VERT_SCALE:
        return !autoScaleY;
    case ID_PLOT_LOCK_HORZ_SCALE:
        return !autoScaleX;
    case ID_PLOT_MARKER_ON_OFF:
        return markerOn;
    default:
        return false;
    }
}

CWDragShape CWPlot2DToolWndw::DragShapeOfTool(int tool) const
{
    switch (tool) {
    case kVertZoomTool:
        return CWDragShape::VerticalBand;
    case kHorzZoomTool:
        return CWDragShape::HorizontalBand;
    case kBothZoomTool:
        return CWDragShape::Rectangle;
    default:
        return CWDragShape::None;
    }
}

int CWPlot2DToolWndw::CursorOfTool(int tool) const
{
    if (tool == kLocationTool)
        return kLocationCursor;
    if (tool == kVertZoomTool || tool == kHorzZoomTool || tool == kBothZoomTool)
        return kZoomCursor;
    // The marker tool and unknown tools get cursor 0.
    return 0;
}

std::uint32_t CWPlot2DToolWndw::CanvasColor() const
{
    // Drops the top byte and keeps the 24-bit RGB value.
    return CWColors::GetRGBColor(backgroundColor) & 0xFFFFFFu;
}

// ---- axis-limits dialogs ----

CWPlot2DLimitsRecord CWPlot2DToolWndw::MakeLimitsRecord() const
{
    CWPlot2DLimitsRecord record;
    // Odd modes enter the vertical axis as a maximum and a value per division.
    record.perDivision = limitsMode == 1 || limitsMode == 3;
    record.xScale = xScale;
    record.yScale = yScale;
    // The record holds limits in scaled units, and ApplyLimitsRecord multiplies them back. For
    // example, xMax 2000 with xScale 1000 is shown as 2.
    record.xMin = xMin / xScale;
    record.xMax = xMax / xScale;
    record.autoScaleX = autoScaleX;
    record.xCaption = xCaption;
    record.yMin = yMin / yScale;
    record.yMax = yMax / yScale;
    // A tenth of the span: yMin -100, yMax 0 and yScale 1 give 10.
    record.yPerDivision = (yMax - yMin) / 10 / yScale;
    record.autoScaleY = autoScaleY;
    record.yCaption = yCaption;
    return record;
}

void CWPlot2DToolWndw::OpenLimitsDialog()
{
    if (View() != nullptr)
        View()->OpenDialog(limitsMode <= 1 ? PLOT_DIALOG_AXES_LIMITS : PLOT_DIALOG_VERT_AXIS_LIMITS, MakeLimitsRecord());
}

void CWPlot2DToolWndw::ApplyLimitsRecord(const CWPlot2DLimitsRecord& record)
{
    // Only the two-axes dialog (modes 0 and 1) carries x limits.
    if (limitsMode <= 1) {
        autoScaleX = record.autoScaleX;
        xMin = record.xMin * record.xScale;
        xMax = record.xMax * record.xScale;
    }
    const bool perDivision = limitsMode == 1 || limitsMode == 3;
    // Only the vertical dialog (modes 2 and 3) honours the record's auto-scale flag on this path.
    // Mode 1 falls to the per-division branch and always locks.
    if (limitsMode >= 2 && record.autoScaleY) {
        // The vertical dialog's Auto Scale leaves the limits as they are.
        autoScaleY = true;
    } else if (perDivision) {
        // A zero per-division value is taken as 1. For example, yMax 0 with perDiv 10 and scale 1
        // gives yMin -100.
        const double perDiv = record.yPerDivision == 0 ? 1 : record.yPerDivision;
        yMax = record.yMax * record.yScale;
        yMin = (record.yMax - 10 * perDiv) * record.yScale;
        autoScaleY = false;
    } else {
        // Here the mode is 0 or 2, and only mode 0 can turn auto scale on; in mode 2 the record's
        // auto flag is false.
        autoScaleY = limitsMode == 0 && record.autoScaleY;
        yMin = record.yMin * record.yScale;
        yMax = record.yMax * record.yScale;
    }
    Repaint();
}

void CWPlot2DToolWndw::OnDialogResult(int dialogKind, const std::any& result)
{
    if (dialogKind != PLOT_DIALOG_AXES_LIMITS && dialogKind != PLOT_DIALOG_VERT_AXIS_LIMITS) {
        CWPlotWindow::OnDialogResult(dialogKind, result);
        return;
    }
    // std::any_cast throws std::bad_any_cast if the result holds another type.
    ApplyLimitsRecord(std::any_cast<const CWPlot2DLimitsRecord&>(result));
}
