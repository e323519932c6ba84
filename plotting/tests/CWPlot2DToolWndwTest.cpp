/*
 * Tests drive a CWPlot2DToolWndw without a thread, feeding it CWPlotInput records (resize,
 * commands, mouse presses and releases, dialog results, close) through OnViewInput. They then
 * check the window's public fields, and the frames and calls that CKRecordingPlotView recorded.
 * The fixture builds the window in a chosen limits mode and sends a resize that puts a 30-pixel
 * toolbar at the left. SetAxes fixes the data and limits and repaints, and Pixel maps values
 * through that render. Drag selects a tool, then presses and releases, so order matters: Make,
 * then SetAxes, then any use of Pixel or Drag.
 */
#include "plotting/CWPlot2DToolWndw.h"

#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "plotting/CKAxisScale.h"
#include "plotting/CWColors.h"
#include "plotting/testsupport/CKRecordingPlotView.h"
#include "resources/CKMenuTemplates.h"
#include "resources/CKToolbarTemplates.h"
#include "tests/support/CKRecordingPresenter.h"
#include "tests/support/CKTempDir.h"

namespace {

// The client area holds the 400-pixel canvas plus kToolbarWidth. The resize in Make puts the
// canvas in columns 30 to 430, which is why the image starts out at 400 x 300.
constexpr int kClientWidth = 430;
constexpr int kClientHeight = 300;
constexpr int kToolbarWidth = 30;

// An owner fed directly, without a thread: a 400 x 300 canvas right of a
// 30-pixel toolbar, so the plot area is (67, 10)-(370, 260).
class ToolWindow : public testing::Test
{
protected:
    // Every test starts in limits mode 0. Tests that need another mode call Make again, which
    // replaces both the view and the window.
    void SetUp() override { Make(0); }

    void Make(int limitsMode)
    {
        view = std::make_shared<CKRecordingPlotView>();
        // The window takes its limits mode when it is constructed, so a different mode means a new
        // window rather than a changed field.
        window = std::make_unique<CWPlot2DToolWndw>(limitsMode);
        // Create gets a frame 30 pixels taller than the client area. The canvas the plot actually
        // uses comes from the resize that follows, not from this rectangle.
        window->Create(view, { 0, 0, kClientWidth, kClientHeight + 30 });
        // A visible toolbar with the canvas starting at x = kToolbarWidth is read as a toolbar
        // docked on the left: toolbarWidth becomes 30 and the image 400 x 300.
        Resize({ kToolbarWidth, 0, kClientWidth, kClientHeight }, true);
    }

    void Resize(const CKRect& canvas, bool toolbarVisible)
    {
        // clientSize is the whole client area, while canvas is the part left for the plot. The
        // image follows the canvas: (30, 0)-(430, 300) gives 400 x 300, and (0, 28)-(430, 300)
        // gives 430 x 272.
        CWPlotInput input;
        input.type = CWPlotInput::Type::Resize;
        input.clientSize = QSize(kClientWidth, kClientHeight);
        input.canvas = canvas;
        input.toolbarVisible = toolbarVisible;
        window->OnViewInput(input);
    }

    // One data set spanning the y limits, and those limits fixed; the plot
    // is rendered so the mapping holds.
    void SetAxes(int xType, int yType, double xMin, double xMax, double yMin, double yMax)
    {
        // Two points at x 0 and 1 whose y values are the two y limits, so the data exactly fills
        // the y range.
        const std::vector<float> x { 0, 1 };
        const std::vector<float> y { static_cast<float>(yMin), static_cast<float>(yMax) };
        window->SetDatasetData(x.data(), y.data(), 2, 1);
        window->xAxisType = xType;
        window->yAxisType = yType;
        // Automatic scaling is cleared so that Repaint keeps the limits written below instead of
        // deriving them from the data.
        window->autoScaleX = window->autoScaleY = false;
        window->xMin = xMin;
        window->xMax = xMax;
        window->yMin = yMin;
        window->yMax = yMax;
        // ValueToPixel maps through the last render, so Pixel only gives the right point after
        // this repaint. Called before it, Pixel would use the previous limits.
        window->Repaint();
    }

    // Without a file name a save command only asks the view for one (AskFileName). With a name,
    // and filter as the chosen filter index, the command writes at once.
    void Command(int id, std::wstring fileName = {}, int filter = 0)
    {
        CWPlotInput input = CWPlotInput::MakeCommand(id);
        input.fileName = std::move(fileName);
        input.filter = filter;
        window->OnViewInput(input);
    }

    // Only a release carries the drag's start and end; a press leaves them at the null point.
    void Mouse(CWPlotInput::Type type, QPoint point, QPoint start = {}, QPoint end = {})
    {
        CWPlotInput input;
        input.type = type;
        input.point = point;
        input.dragStart = start;
        input.dragEnd = end;
        window->OnViewInput(input);
    }

    // Values go through the window's own mapping, so the expected pixels follow any change of plot
    // area or limits.
    QPoint Pixel(double x, double y) const
    {
        int px = 0;
        int py = 0;
        window->ValueToPixel(x, y, px, py);
        return { px, py };
    }

    // A drag of the tool's button from one value pair to another, as the view sends it.
    void Drag(int toolCommand, QPoint from, QPoint to)
    {
        // The tool command must come first, because a press is interpreted by whichever tool is
        // current. The release carries both ends, as the view reports a finished drag.
        Command(toolCommand);
        Mouse(CWPlotInput::Type::MouseDown, from);
        Mouse(CWPlotInput::Type::MouseUp, to, from, to);
    }

    bool MenuChecked(int id) const
    {
        // Reads the menu of the most recently published frame, so a check reflects the state only
        // as of the last frame the window sent.
        for (const CWPlotMenuEntry& entry : view->LastFrame().ui.menu) {
            if (entry.id == id)
                return entry.checked;
        }
        // A missing id records a failure instead of quietly returning false, which would otherwise
        // satisfy an EXPECT_FALSE.
        ADD_FAILURE() << "no menu item " << id;
        return false;
    }

    std::shared_ptr<CKRecordingPlotView> view;
    std::unique_ptr<CWPlot2DToolWndw> window;
};

// One zoom drag: the tool, the two axis types, the drag ends in values, and the limits expected
// after the release.
struct ZoomCase {
    const char* what;
    int tool;
    int xType;
    int yType;
    double x0, y0, x1, y1;  // the drag, in values
    double xMin, xMax, yMin, yMax;  // the limits afterwards
};

TEST_F(ToolWindow, ZoomDragsRoundTheDraggedRangeByAxisType)
{
    // Limits that map whole values to whole pixels: x 0..303 (one pixel per
    // unit), y -110..15 and 0..125 (two pixels per unit).
    const ZoomCase cases[] = {
        { "dBm span 71 > 45: step 10", ID_PLOT_VERT_ZOOM_TOOL, AXIS_TIME, AXIS_MAG_DBM, 10, -83, 10, -12, 0, 303, -100, 0 },
        { "dBm span 48", ID_PLOT_VERT_ZOOM_TOOL, AXIS_TIME, AXIS_MAG_DBM, 10, -60, 10, -12, 0, 303, -90, 10 },
        { "dragged upwards", ID_PLOT_VERT_ZOOM_TOOL, AXIS_TIME, AXIS_MAG_DBM, 10, -12, 10, -60, 0, 303, -90, 10 },
        { "dB span 30: automatic step", ID_PLOT_VERT_ZOOM_TOOL, AXIS_TIME, AXIS_MAG_DB, 10, -43, 10, -13, 0, 303, -48, -8 },
        { "time kept", ID_PLOT_HORZ_ZOOM_TOOL, AXIS_TIME, AXIS_MAG_DBM, 12, -50, 48, -50, 12, 48, -110, 15 },
        { "frequency kept", ID_PLOT_HORZ_ZOOM_TOOL, AXIS_FREQ, AXIS_MAG_DBM, 48, -50, 12, -50, 12, 48, -110, 15 },
        { "I widened to ten steps", ID_PLOT_HORZ_ZOOM_TOOL, AXIS_I, AXIS_Q, 12, -50, 47, -50, 8, 48, -110, 15 },
        { "both axes", ID_PLOT_BOTH_ZOOM_TOOL, AXIS_I, AXIS_MAG_DBM, 12, -83, 47, -12, 8, 48, -100, 0 },
    };
    // Each case resets the same limits and axis types through SetAxes, so no case depends on the
    // one before. SCOPED_TRACE labels a failure with the case's text.
    for (const ZoomCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetAxes(c.xType, c.yType, 0, 303, -110, 15);
        // With two rows per y unit, the 71-unit drag of the first case spans 142 rows, and every
        // value end lands on a whole pixel.
        Drag(c.tool, Pixel(c.x0, c.y0), Pixel(c.x1, c.y1));
        EXPECT_DOUBLE_EQ(window->xMin, c.xMin);
        EXPECT_DOUBLE_EQ(window->xMax, c.xMax);
        EXPECT_DOUBLE_EQ(window->yMin, c.yMin);
        EXPECT_DOUBLE_EQ(window->yMax, c.yMax);
        // No zoom drag flag may survive the release, whichever tool started the drag.
        EXPECT_FALSE(window->zoomDragVert || window->zoomDragHorz || window->zoomDragBoth);
    }
}

TEST_F(ToolWindow, PhaseAndPercentTimeZoomsFollowTheirRules)
{
    // A phase drag reaching from -150 to 160 comes back as the full -180..180.
    SetAxes(AXIS_TIME, AXIS_PHASE, 0, 303, -200, 300);
    Drag(ID_PLOT_VERT_ZOOM_TOOL, Pixel(10, -150), Pixel(10, 160));
    EXPECT_EQ(window->yMin, -180);
    EXPECT_EQ(window->yMax, 180);
    // A band within 0 .. 180 keeps what was dragged on the axis.
    SetAxes(AXIS_TIME, AXIS_PHASE, 0, 303, -200, 300);
    Drag(ID_PLOT_VERT_ZOOM_TOOL, Pixel(10, 10), Pixel(10, 80));
    EXPECT_EQ(window->yMin, -20);
    EXPECT_EQ(window->yMax, 180);

    // Kept as dragged with the vertical tool; given an automatic step with both.
    SetAxes(AXIS_I, AXIS_PERCENT_TIME, 0, 303, 0, 125);
    Drag(ID_PLOT_VERT_ZOOM_TOOL, Pixel(10, 21), Pixel(10, 59));
    EXPECT_EQ(window->yMin, 21);
    EXPECT_EQ(window->yMax, 59);
    // The same 21..59 drag is kept as dragged by the vertical tool but becomes 20..60 with the
    // both-axes tool.
    SetAxes(AXIS_I, AXIS_PERCENT_TIME, 0, 303, 0, 125);
    Drag(ID_PLOT_BOTH_ZOOM_TOOL, Pixel(12, 21), Pixel(47, 59));
    EXPECT_EQ(window->yMin, 20);
    EXPECT_EQ(window->yMax, 60);
}

TEST_F(ToolWindow, AZoomWithoutExtentChangesNothing)
{
    // A click, and drags that have no extent along an axis they zoom.
    const struct {
        int tool;
        QPoint from, to;
    } clicks[] = {
        { ID_PLOT_VERT_ZOOM_TOOL, { 100, 100 }, { 100, 100 } },
        { ID_PLOT_VERT_ZOOM_TOOL, { 100, 100 }, { 150, 100 } },
        { ID_PLOT_HORZ_ZOOM_TOOL, { 100, 100 }, { 100, 150 } },
        { ID_PLOT_BOTH_ZOOM_TOOL, { 100, 100 }, { 150, 100 } },
    };
    for (const auto& click : clicks) {
        SetAxes(AXIS_TIME, AXIS_MAG_DBM, 0, 303, -110, 15);
        // Automatic scaling is switched back on after SetAxes, so any zoom that acted would show
        // by clearing it. Both flags staying set means nothing changed.
        window->autoScaleX = window->autoScaleY = true;
        // The cases are a plain click, a vertical zoom moved only sideways, a horizontal zoom
        // moved only up or down, and a rectangle with no height.
        Drag(click.tool, click.from, click.to);
        EXPECT_TRUE(window->autoScaleX);
        EXPECT_TRUE(window->autoScaleY);
    }
}

TEST_F(ToolWindow, PressesOutsideThePlotAreaAreIgnored)
{
    SetAxes(AXIS_TIME, AXIS_MAG_DBM, 0, 303, -110, 15);
    Command(ID_PLOT_VERT_ZOOM_TOOL);
    // (20, 100) lies left of the plot area, which starts at x = 67, so the press must not start a
    // vertical zoom drag.
    Mouse(CWPlotInput::Type::MouseDown, { 20, 100 });
    EXPECT_FALSE(window->zoomDragVert);
    Command(ID_PLOT_LOCATION_TOOL);
    // (380, 100) lies right of x = 370, so the location tool must not show its popup.
    Mouse(CWPlotInput::Type::MouseDown, { 380, 100 });
    EXPECT_FALSE(view->LastCall("ShowValuePopup"));
}

TEST_F(ToolWindow, LocationToolShowsTheValuesWhileTheButtonIsDown)
{
    SetAxes(AXIS_TIME, AXIS_MAG_DBM, 0, 303, -110, 15);
    Command(ID_PLOT_LOCATION_TOOL);
    const QPoint at = Pixel(100, -50);
    // The popup is placed at the pressed point and carries the values and axis types under it. It
    // stays up until the release, which hides it.
    Mouse(CWPlotInput::Type::MouseDown, at);
    const auto shown = view->LastCall("ShowValuePopup");
    ASSERT_TRUE(shown);
    EXPECT_EQ(QPoint(shown->popup.x, shown->popup.y), at);
    EXPECT_DOUBLE_EQ(shown->popup.xValue, 100);
    EXPECT_DOUBLE_EQ(shown->popup.yValue, -50);
    EXPECT_EQ(shown->popup.xAxisType, AXIS_TIME);
    EXPECT_EQ(shown->popup.yAxisType, AXIS_MAG_DBM);
    Mouse(CWPlotInput::Type::MouseUp, at, at, at);
    EXPECT_TRUE(view->LastCall("HideValuePopup"));
}

TEST_F(ToolWindow, ToolsPublishTheirCursorAndDragShape)
{
    const struct {
        int command;
        int tool;
        int cursor;
        CWDragShape shape;
    } tools[] = {
        { ID_PLOT_LOCATION_TOOL, 0, 201, CWDragShape::None },
        { ID_PLOT_VERT_ZOOM_TOOL, 1, 203, CWDragShape::VerticalBand },
        { ID_PLOT_HORZ_ZOOM_TOOL, 2, 203, CWDragShape::HorizontalBand },
        { ID_PLOT_BOTH_ZOOM_TOOL, 3, 203, CWDragShape::Rectangle },
        { ID_PLOT_PLACE_MARKER, 4, 0, CWDragShape::None },
    };
    // Tools are chosen one after another, and each time checkedButtons holds only that tool's
    // button. So a new choice unchecks the previous tool, and a fresh window has no lock button
    // checked.
    for (const auto& t : tools) {
        Command(t.command);
        const CWPlotUiState ui = view->LastFrame().ui;
        EXPECT_EQ(ui.currentTool, t.tool);
        EXPECT_EQ(ui.toolCursor, t.cursor);
        EXPECT_EQ(ui.dragShape, t.shape);
        EXPECT_EQ(ui.checkedButtons, std::vector<int> { t.command });
    }
}

TEST_F(ToolWindow, LockTogglesClearAndSetTheAutomaticScales)
{
    // A lock command toggles: the first one clears automatic scaling and checks its button, and a
    // second one sets it again.
    Command(ID_PLOT_LOCK_VERT_SCALE);
    EXPECT_FALSE(window->autoScaleY);
    Command(ID_PLOT_LOCK_HORZ_SCALE);
    EXPECT_FALSE(window->autoScaleX);
    // Both lock buttons can be checked at the same time, alongside the current tool.
    const std::vector<int> checked = view->LastFrame().ui.checkedButtons;
    EXPECT_NE(std::find(checked.begin(), checked.end(), ID_PLOT_LOCK_VERT_SCALE), checked.end());
    EXPECT_NE(std::find(checked.begin(), checked.end(), ID_PLOT_LOCK_HORZ_SCALE), checked.end());
    Command(ID_PLOT_LOCK_VERT_SCALE);
    EXPECT_TRUE(window->autoScaleY);
}

TEST_F(ToolWindow, LinesAndSymbolsOnInvertEachSet)
{
    window->SetNumDatasets(2);
    // Set 1 starts opposite to set 0. Each command flips every set's flag separately rather than
    // setting them all to one value, so afterwards the two sets are still opposite.
    window->linesOn[1] = false;
    window->symbolsOn[1] = true;
    Command(IDM_PLOT_LINES_ON);
    Command(IDM_PLOT_SYMBOLS_ON);
    EXPECT_FALSE(window->linesOn[0]);
    EXPECT_TRUE(window->linesOn[1]);
    // Index 7 lies beyond the two sets and is expected to stay false.
    EXPECT_FALSE(window->linesOn[7]);
    EXPECT_TRUE(window->symbolsOn[0]);
    EXPECT_FALSE(window->symbolsOn[1]);
    // The menu checks here match set 0's flags after the commands.
    EXPECT_FALSE(MenuChecked(IDM_PLOT_LINES_ON));
    EXPECT_TRUE(MenuChecked(IDM_PLOT_SYMBOLS_ON));
}

TEST_F(ToolWindow, HidingTheToolbarWidensTheImageOnWhicheverEdgeItDocks)
{
    EXPECT_EQ(window->Image().size(), QSize(400, 300));
    EXPECT_EQ(window->toolbarWidth, kToolbarWidth);
    // Hiding gives the image the whole client area and reports the new state to the view. The
    // frame published afterwards already has the new size.
    Command(IDM_PLOT_SHOW_TOOLBAR);
    EXPECT_FALSE(window->toolbarShown);
    EXPECT_EQ(view->LastCall("SetToolbarShown")->flag, false);
    EXPECT_EQ(window->Image().size(), QSize(kClientWidth, kClientHeight));
    EXPECT_EQ(window->toolbarWidth, 0);
    EXPECT_EQ(view->LastFrame().image.size(), QSize(kClientWidth, kClientHeight));
    // ShowToolbar(true) restores the left-docked layout without another resize input.
    window->ShowToolbar(true);
    EXPECT_EQ(window->Image().size(), QSize(400, 300));

    // Docked on top, the toolbar takes height, not width.
    Resize({ 0, 28, kClientWidth, kClientHeight }, true);
    EXPECT_EQ(window->Image().size(), QSize(kClientWidth, kClientHeight - 28));
    EXPECT_EQ(window->toolbarWidth, 0);
    window->ShowToolbar(false);
    EXPECT_EQ(window->Image().size(), QSize(kClientWidth, kClientHeight));
}

TEST_F(ToolWindow, ColorSchemesSwapTheChecksAndTheColors)
{
    // Paper colours change the palette indices of the background, data sets and labels, then
    // republish. (5, 5) lies outside the plot area and shows the background: white for paper,
    // black for screen.
    Command(IDM_PLOT_PAPER_COLORS);
    EXPECT_FALSE(window->screenColors);
    EXPECT_EQ(window->backgroundColor, 1);
    EXPECT_EQ(window->datasetColor[0], 5);
    EXPECT_EQ(window->datasetColor[3], 9);
    EXPECT_EQ(view->LastFrame().ui.backgroundColor, 0xFFFFFFu);
    EXPECT_EQ(view->LastFrame().image.pixel(5, 5), qRgb(255, 255, 255));
    // The two colour schemes are exclusive checks in the menu.
    EXPECT_TRUE(MenuChecked(IDM_PLOT_PAPER_COLORS));
    EXPECT_FALSE(MenuChecked(IDM_PLOT_SCREEN_COLORS));
    Command(IDM_PLOT_SCREEN_COLORS);
    EXPECT_EQ(window->axesLabelColor, 10);
    EXPECT_EQ(view->LastFrame().image.pixel(5, 5), qRgb(0, 0, 0));
    EXPECT_TRUE(MenuChecked(IDM_PLOT_SCREEN_COLORS));
}

TEST_F(ToolWindow, MemoriesKeepDataSetOneAndToggle)
{
    SetAxes(AXIS_TIME, AXIS_MAG_DBM, 0, 1, 0, 1);
    // Saving memory 2 copies set one's two points into slot 1 and turns it on. The memory's own
    // menu entry then toggles it off.
    Command(IDM_PLOT_SAVE_MEMORY2);
    EXPECT_TRUE(window->memoryOn[1]);
    EXPECT_EQ(window->memoryNumPoints[1], 2);
    EXPECT_TRUE(MenuChecked(IDM_PLOT_MEMORY2_ON));
    Command(IDM_PLOT_MEMORY2_ON);
    EXPECT_FALSE(window->memoryOn[1]);
    EXPECT_FALSE(MenuChecked(IDM_PLOT_MEMORY2_ON));
}

TEST_F(ToolWindow, ClearAllDatasetsLeavesTheEmptyFrameAndKeepsTheMemories)
{
    SetAxes(AXIS_TIME, AXIS_MAG_DBM, 0, 1, 0, 1);
    // The memory is saved before clearing, to show that clearing the data sets keeps the memories
    // but draws neither.
    window->SaveToMemory1();
    window->ClearAllDatasets();
    EXPECT_FALSE(window->hasData);
    EXPECT_EQ(window->numPoints[0], 0);
    EXPECT_EQ(window->memoryNumPoints[0], 2);
    // Neither the trace nor the memory is drawn, only the frame.
    const QImage image = view->LastFrame().image;
    // Every pixel is compared against the two palette entries, and ASSERT stops at the first match
    // so a failure reports one position.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            ASSERT_NE(image.pixel(x, y), CWColors::GetRGBColor(9)) << x << "," << y;
            ASSERT_NE(image.pixel(x, y), CWColors::GetRGBColor(16)) << x << "," << y;
        }
    }
    // The frame still stands: the left edge of the plot area at row 100 is drawn in palette entry
    // 2.
    EXPECT_EQ(image.pixel(window->plotRect.left, 100), CWColors::GetRGBColor(2));
}

TEST_F(ToolWindow, MarkerToolPlacesTheMarkerAndDrawsTheDiamond)
{
    SetAxes(AXIS_TIME, AXIS_MAG_DBM, 0, 303, -110, 15);
    Command(ID_PLOT_PLACE_MARKER);
    const QPoint at = Pixel(150, 0);
    // The marker tool places the marker at the pressed x value on the press itself, with no
    // release needed.
    Mouse(CWPlotInput::Type::MouseDown, at);
    EXPECT_TRUE(window->markerOn);
    EXPECT_DOUBLE_EQ(window->markerX, 150);
    // The base window leaves markerY at 0, where the diamond is drawn.
    const QImage image = view->LastFrame().image;
    // Red 5 pixels right of and 5 above the point, but none 9 to the right, bounds the diamond's
    // size.
    EXPECT_EQ(image.pixel(at.x() + 5, at.y()), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(at.x(), at.y() - 5), qRgb(255, 0, 0));
    EXPECT_NE(image.pixel(at.x() + 9, at.y()), qRgb(255, 0, 0));
    Command(ID_PLOT_MARKER_ON_OFF);
    EXPECT_FALSE(window->markerOn);
    // Turning the marker off also redraws, so the diamond's pixel is gone from the new frame.
    EXPECT_NE(view->LastFrame().image.pixel(at.x() + 5, at.y()), qRgb(255, 0, 0));
}

TEST_F(ToolWindow, MarkerReadOutFormatsByAxisType)
{
    const struct {
        int xType, yType;
        bool complex;
        double x, y;
        const wchar_t* xText;
        const wchar_t* yText;
    } cases[] = {
        { AXIS_POWER_ABOVE_AVG, AXIS_MAG_DB, false, 3.14159, -20.456, L"3.14 dB", L"-20.46 dB" },
        { AXIS_I, AXIS_MAG_DBM, false, 0, -7.001, nullptr, L"-7.00 dBm" },
        { AXIS_I, AXIS_PHASE, false, 0, 45, nullptr, L"45.00 Deg" },
        { AXIS_I, AXIS_EVM, false, 0, 2.5, nullptr, L"2.50 %" },
        { AXIS_I, AXIS_PERCENT_TIME, false, 0, 12.5, nullptr, L"12.50 %" },
        { AXIS_I, AXIS_PERCENT_TIME, false, 0, 0.0123, nullptr, L"1.23e-02 %" },
        { AXIS_I, AXIS_AMPLITUDE, true, 0, 0, nullptr, L"(1.500e-01, j-2.000e+00)" },
    };
    // Two decimals are used down to small values, where exponent form takes over: 12.5 % reads
    // "12.50 %" but 0.0123 % reads "1.23e-02 %". A null xText skips the x read-out, and only the
    // complex case reads markerRe and markerIm.
    for (const auto& c : cases) {
        window->xAxisType = c.xType;
        window->yAxisType = c.yType;
        window->markerIsComplex = c.complex;
        window->markerRe = 0.15f;
        window->markerIm = -2.0f;
        window->markerX = c.x;
        window->markerY = c.y;
        if (c.xText != nullptr) {
            EXPECT_EQ(window->MarkerXText(), c.xText);
        }
        EXPECT_EQ(window->MarkerYText(), c.yText);
    }
    // A negative zero imaginary part is printed without its sign, as j0.000e+00.
    window->markerIm = -0.0f;
    EXPECT_EQ(window->MarkerYText(), L"(1.500e-01, j0.000e+00)");
}

TEST_F(ToolWindow, AxesLimitsOpensTheDialogOfTheModeWithValuesInCaptionUnits)
{
    for (int mode : { 0, 1, 2, 3 }) {
        // Make rebuilds the window for each of the four limits modes.
        Make(mode);
        SetAxes(AXIS_TIME, AXIS_MAG_DBM, 0, 0.002, -80, 20);  // x in msec
        Command(ID_PLOT_AXES_LIMITS);
        const auto call = view->LastCall("OpenDialog");
        ASSERT_TRUE(call);
        // Modes 0 and 1 open the full axes dialog and modes 2 and 3 the vertical one. Odd modes
        // use the per-division layout.
        EXPECT_EQ(call->id, mode <= 1 ? PLOT_DIALOG_AXES_LIMITS : PLOT_DIALOG_VERT_AXIS_LIMITS);
        const auto& record = std::any_cast<const CWPlot2DLimitsRecord&>(call->record);
        EXPECT_EQ(record.perDivision, mode % 2 == 1);
        // x limits in seconds are shown in the caption's unit: 0.002 s becomes 2, with xScale
        // 0.001 carried along so the result can be converted back.
        EXPECT_DOUBLE_EQ(record.xMax, 2);
        EXPECT_DOUBLE_EQ(record.xScale, 0.001);
        EXPECT_EQ(record.xCaption, L"Time (msec)");
        EXPECT_DOUBLE_EQ(record.yPerDivision, 10);
        EXPECT_EQ(record.yCaption, L"Magnitude (dBm)");
        EXPECT_FALSE(record.autoScaleY);
    }
}

TEST_F(ToolWindow, LimitsDialogResultsApplyByModeWithTheCarriedScales)
{
    CWPlot2DLimitsRecord manual;
    manual.autoScaleX = false;
    manual.xMin = 1;
    manual.xMax = 3;
    manual.xScale = 0.001;  // the msec the user saw
    manual.autoScaleY = false;
    manual.yMin = -70;
    manual.yMax = 10;
    manual.yPerDivision = 5;
    CWPlot2DLimitsRecord automatic = manual;
    automatic.autoScaleY = true;
    CWPlot2DLimitsRecord zeroPerDivision = manual;
    zeroPerDivision.yPerDivision = 0;

    const struct {
        int mode;
        CWPlot2DLimitsRecord record;
        bool autoY;
        double yMin, yMax;
        bool xApplied;
    } cases[] = {
        { 0, manual, false, -70, 10, true },
        { 0, automatic, true, -5, 5, true },         // automatic: from the data
        { 1, manual, false, -40, 10, true },
        { 1, automatic, false, -40, 10, true },      // the per-division layout always clears it
        { 1, zeroPerDivision, false, 0, 10, true },  // 0 per division counts as 1
        { 2, manual, false, -70, 10, false },
        { 2, automatic, true, -5, 5, false },
        { 3, manual, false, -40, 10, false },
        { 3, automatic, true, -5, 5, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        Make(c.mode);
        // Each case starts from data and limits of -5..5, so an automatic y scale lands back on
        // -5..5.
        SetAxes(AXIS_TIME, AXIS_MAG_DBM, 0, 1, -5, 5);
        window->autoScaleX = true;
        CWPlotInput result;
        result.type = CWPlotInput::Type::DialogResult;
        // The dialog kind sent back matches the dialog that the mode opens.
        result.dialogKind = c.mode <= 1 ? PLOT_DIALOG_AXES_LIMITS : PLOT_DIALOG_VERT_AXIS_LIMITS;
        result.result = c.record;
        window->OnViewInput(result);
        // In per-division modes the minimum comes from yMax and the division size: -40 = 10 − 10 ×
        // 5. A size of 0 is taken as 1, so 10 − 10 × 1 = 0.
        EXPECT_EQ(window->autoScaleY, c.autoY);
        EXPECT_DOUBLE_EQ(window->yMin, c.yMin);
        EXPECT_DOUBLE_EQ(window->yMax, c.yMax);
        // Modes 2 and 3 leave x alone, so automatic x scaling stays on. Modes 0 and 1 apply 1..3
        // times xScale 0.001, which gives 0.001..0.003 s.
        EXPECT_EQ(window->autoScaleX, !c.xApplied);
        if (c.xApplied) {
            EXPECT_DOUBLE_EQ(window->xMin, 0.001);
            EXPECT_DOUBLE_EQ(window->xMax, 0.003);
        }
    }
}

TEST_F(ToolWindow, SaveImageAsksForANameThenWritesTheImage)
{
    CKTempDir folder;
    SetAxes(AXIS_TIME, AXIS_MAG_DBM, 0, 1, 0, 1);
    // Without a file name the command only asks, offering Plot.png with filter 3 of the four
    // preselected.
    Command(IDM_PLOT_SAVE_IMAGE);
    const auto ask = view->LastCall("AskFileName");
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->id, IDM_PLOT_SAVE_IMAGE);
    EXPECT_EQ(ask->request.defaultName, L"Plot.png");
    EXPECT_EQ(ask->request.selectedFilter, 3);
    ASSERT_EQ(ask->request.filters.size(), 4u);
    EXPECT_EQ(ask->request.filters[1].description, L"JPEG Files (*.jpg)");

    // The JPEG filter with a name without ".jpg" appends it.
    Command(IDM_PLOT_SAVE_IMAGE, (folder.Path() / "plot").wstring(), 1);
    QImageReader reader(QString::fromStdString(folder.File("plot.jpg")));
    EXPECT_EQ(reader.format(), "jpeg");
    EXPECT_EQ(reader.size(), window->Image().size());
}

TEST_F(ToolWindow, AFailedImageSaveIsReported)
{
    // The presenter exists before the command so that it records the error the failed save
    // reports.
    CKRecordingPresenter presenter;
    Command(IDM_PLOT_SAVE_IMAGE, L"/nonexistent-folder/plot.png", 3);
    ASSERT_EQ(presenter.Errors().size(), 1u);
    // The message joins a fixed text, the system's error text and the file name on separate lines.
    EXPECT_EQ(presenter.Errors()[0].GetMessageUTF8(),
        "Error saving image file.\nNo such file or directory.\nFile: /nonexistent-folder/plot.png");
}

TEST_F(ToolWindow, SaveFormattedDataAsksForDataTxtAndReportsWriteErrors)
{
    CKTempDir folder;
    CKRecordingPresenter presenter;
    SetAxes(AXIS_TIME, AXIS_MAG_DBM, 0, 1, 0, 1);
    // The data save offers data.txt and no filter list.
    Command(IDM_PLOT_SAVE_DATA);
    const auto ask = view->LastCall("AskFileName");
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->request.defaultName, L"data.txt");
    EXPECT_TRUE(ask->request.filters.empty());
    Command(IDM_PLOT_SAVE_DATA, (folder.Path() / "data.txt").wstring());
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "data.txt"));
    EXPECT_TRUE(presenter.Errors().empty());
    // A folder that does not exist makes the write fail, and the failure is reported once through
    // the presenter.
    Command(IDM_PLOT_SAVE_DATA, L"/nonexistent-folder/data.txt");
    ASSERT_EQ(presenter.Errors().size(), 1u);
    EXPECT_EQ(presenter.Errors()[0].GetMessageUTF8(),
        "Error creating output file.\nNo such file or directory.\nFile: /nonexistent-folder/data.txt");
}

TEST_F(ToolWindow, CopyAndPrintHandTheViewARecordingOfThePlot)
{
    SetAxes(AXIS_TIME, AXIS_MAG_DBM, 0, 1, 0, 1);
    // Copy and print each hand the view a recorded picture at the image size rather than the
    // bitmap.
    Command(IDM_PLOT_COPY_IMAGE);
    Command(IDM_PLOT_PRINT_IMAGE);
    for (const char* name : { "CopyToClipboard", "Print" }) {
        const auto call = view->LastCall(name);
        ASSERT_TRUE(call) << name;
        EXPECT_EQ(call->size, QSize(400, 300));
        EXPECT_GT(call->picture.size(), 0u);
        // Replayed, the recording shows the plot's frame where the image has it.
        QImage replay(400, 300, QImage::Format_RGB32);
        replay.fill(Qt::black);
        QPainter painter(&replay);
        painter.drawPicture(0, 0, call->picture);
        painter.end();
        const CKRect area = window->plotRect;
        // The left edge of the plot area at mid-height must match the window's own image.
        EXPECT_EQ(replay.pixel(area.left, (area.top + area.bottom) / 2), window->Image().pixel(area.left, (area.top + area.bottom) / 2));
    }
}

TEST_F(ToolWindow, TheContextMenuIsTheTableWithItsChecks)
{
    const std::vector<CWPlotMenuEntry> menu = view->LastFrame().ui.menu;
    const std::vector<CKMenuItem>& table = CKMenuTemplates::PlotContextMenu();
    // The published menu follows the template table item by item and in order; only the checks
    // come from the window.
    ASSERT_EQ(menu.size(), table.size());
    for (size_t i = 0; i < menu.size(); ++i) {
        EXPECT_EQ(menu[i].id, table[i].id);
        EXPECT_EQ(menu[i].text, table[i].text);
    }
    EXPECT_TRUE(MenuChecked(IDM_PLOT_SCREEN_COLORS));
    EXPECT_TRUE(MenuChecked(IDM_PLOT_LINES_ON));
    EXPECT_FALSE(MenuChecked(IDM_PLOT_SYMBOLS_ON));
    EXPECT_EQ(view->LastFrame().ui.toolbarId, IDR_PLOT_TOOLBAR);
}

TEST_F(ToolWindow, TheCloseBoxHidesTheWindow)
{
    // The window is made visible first so that the close can be seen to hide it. The hide is also
    // passed on to the view.
    window->SetVisible(true);
    CWPlotInput close;
    close.type = CWPlotInput::Type::CloseRequested;
    window->OnViewInput(close);
    EXPECT_FALSE(window->IsVisible());
    EXPECT_EQ(view->LastCall("SetVisible")->flag, false);
}

} // namespace
