/*
 * Tests for the spectrogram window, driven through a recording view that keeps each frame and each
 * call the window makes. The fixture creates the window on the full client rectangle, then resizes
 * it so a 30-pixel toolbar docks on the left, and prepares a block of 1 << 14 samples. Show feeds
 * that block and refreshes, so each call redraws from the same input. The checks cover the layout,
 * the frame's pixels against the model's image, when the axes are laid out again, the rebasing of
 * the block's time, zoom snapping, the value read-out, clearing, saving, printing, the settings
 * dialog, the toolbar and menus, and the colour scale's labels.
 */
#include "plotting/CWPlotSpgmWndw.h"

#include <QImageReader>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "plotting/CKAxisScale.h"
#include "plotting/CWColors.h"
#include "plotting/CWImagePlotLimits.h"
#include "plotting/CWPlotImageFile.h"
#include "plotting/tests/CWImageWindowTestSupport.h"
#include "plotting/tests/CWPlotTextChecks.h"
#include "resources/CKMenuTemplates.h"
#include "resources/CKToolbarTemplates.h"
#include "tests/support/CKRecordingPresenter.h"
#include "tests/support/CKTempDir.h"

namespace {

// The client is 560 wide; with the 30-pixel toolbar docked on the left, 530 of it is left for the
// canvas.
constexpr int kClientWidth = 560;
constexpr int kClientHeight = 300;
constexpr int kToolbarWidth = 30;
// The canvas is 530 x 300: the plot 250 high at (left, 10), to 30 pixels
// from the right edge.
constexpr int kCanvasWidth = 530;
// 250 = 300 less the 10 above the plot and the 40 below it that the frequency axis takes, so
// freqAxisRect runs from 260 to the canvas bottom at 300.
constexpr int kPlotHeight = 300 - 10 - 40;
// The grid's colour.
const QRgb kGridColor = qRgb(128, 128, 128);

class SpgmWindow : public testing::Test
{
protected:
    // Create takes the whole client rectangle; only the following Resize docks the toolbar and
    // sets the canvas, so the tests see the layout of a 530 x 300 canvas.
    void SetUp() override
    {
        view = std::make_shared<CKRecordingPlotView>();
        window = std::make_unique<CWPlotSpgmWndw>();
        window->Create(view, { 0, 0, kClientWidth, kClientHeight });
        Resize(*window, { kClientWidth, kClientHeight }, { kToolbarWidth, 0, kClientWidth, kClientHeight });
        // The block's length, 16384 samples, is what a one-click time zoom later widens the range
        // to.
        block = TwoTones(1 << 14, -2e5, 1.5e5);
    }

    // Each call feeds the same block again, which lets the tests tell a redraw with unchanged
    // inputs from one that lays the axes out anew.
    void Show()
    {
        window->SetInputData(block.get());
        window->Refresh();
    }

    int Left() const { return window->plotRect.left; }
    // The plot's column count: for a left edge at 100 it is 530 - 30 - 100 = 400, which the model
    // must match point for point.
    int PlotWidth() const { return kCanvasWidth - 30 - Left(); }

    CKRecordingPresenter presenter;
    std::shared_ptr<CKRecordingPlotView> view;
    std::unique_ptr<CWPlotSpgmWndw> window;
    std::unique_ptr<CKCArrayTD> block;
};

} // namespace

TEST_F(SpgmWindow, PlotFillsTheCanvasTheToolbarLeaves)
{
    window->Compute();
    // Right of the colour scale and the time axis's labels.
    EXPECT_GT(Left(), window->ColorScaleRect().right() + 20);
    // The plot runs from 10 to 260 and ends 30 pixels short of the canvas's 530, at 500.
    EXPECT_EQ(window->plotRect, (CKRect { Left(), 10, kCanvasWidth - 30, 10 + kPlotHeight }));
    // The frequency axis band starts 50 left of the plot and fills the 40 rows under it, from 260
    // to 300.
    EXPECT_EQ(window->freqAxisRect, (CKRect { Left() - 50, 10 + kPlotHeight, kCanvasWidth + 20, 50 + kPlotHeight }));
    EXPECT_EQ(window->GetModel().numFreqPoints, PlotWidth());
    // Docked on top, the toolbar takes height, not width.
    Resize(*window, { kClientWidth, kClientHeight }, { 0, 30, kClientWidth, kClientHeight });
    EXPECT_EQ(window->plotRect, (CKRect { Left(), 10, kClientWidth - 30, kClientHeight - 30 - 40 }));
    EXPECT_EQ(window->GetModel().numFreqPoints, kClientWidth - 30 - Left());
    // A short, narrow canvas shrinks the plot, so that the axes stay on it,
    // and keeps the plot it can.
    Resize(*window, { 250, 80 }, { 0, 0, 250, 80 });
    EXPECT_EQ(window->plotRect.bottom, 40);
    EXPECT_EQ(window->plotRect.right, 220);
    EXPECT_LE(Left(), 250 / 2);
    // Even at 100 pixels wide the model keeps at least two frequency points.
    Resize(*window, { 100, 80 }, { 0, 0, 100, 80 });
    EXPECT_GE(window->GetModel().numFreqPoints, 2);
}

TEST_F(SpgmWindow, OnlyTheEmptyFrameBeforeTheFirstBlock)
{
    // Without input the frame shows only colour 0 and the grey grid inside the plot; any other
    // pixel fails with its coordinates.
    window->Repaint();
    // The plot area holds the background and the grid, no spectrogram.
    const QImage image = view->LastFrame().image;
    const QRgb background = CWColors::GetRGBColor(0);
    for (int y = 10; y < 10 + kPlotHeight; ++y)
        for (int x = Left(); x < Left() + PlotWidth(); ++x)
            ASSERT_TRUE(image.pixel(x, y) == background || image.pixel(x, y) == kGridColor)
                << x << "," << y;
    // No tool acts on a click.
    Drag(*window, { 200, 100 }, { 250, 150 });
    EXPECT_FALSE(view->LastCall("ShowValuePopup"));
    EXPECT_TRUE(window->settings.autoTimeRange);
}

// The image shows the model's cells one per pixel, earliest row at the
// bottom; the grid runs over it while it is on; the colour scale runs from
// the first colour at the bottom to the last at the top.
TEST_F(SpgmWindow, FrameShowsTheImageScaleAndGrid)
{
    // With the grid off, every plot pixel is an image cell, so the frame can be compared with the
    // model's pixels.
    window->gridOn = false;
    Show();
    const CWBitmap& image = window->GetModel().image;
    ASSERT_EQ(image.points, PlotWidth());
    ASSERT_EQ(image.rows, kPlotHeight);
    // Rows are sampled every 13 and columns every 17; row r is drawn at y = 259 - r, so row 0 sits
    // on the plot's last line.
    for (int r = 0; r < kPlotHeight; r += 13)
        for (int c = 0; c < PlotWidth(); c += 17)
            ASSERT_EQ(Pixel(*view, Left() + c, 10 + kPlotHeight - 1 - r), image.pixels[r * PlotWidth() + c]) << r << "," << c;
    const std::vector<std::uint32_t>& colors = window->GetModel().colorMap.colors;
    const QRect scale = window->ColorScaleRect();
    // Only the low 24 bits are compared, since the colour map holds RGB values without alpha.
    EXPECT_EQ(Pixel(*view, scale.center().x(), scale.bottom()) & 0xFFFFFF, colors[0]);
    EXPECT_EQ(Pixel(*view, scale.center().x(), scale.top()) & 0xFFFFFF, colors[255]);

    // Grid lines at the tenths of the axes, as the x-y plots': the one at 4
    // tenths.
    const int gridX = static_cast<int>(Left() + 4 * PlotWidth() / 10.0 + 0.5);
    EXPECT_NE(Pixel(*view, gridX, 100), kGridColor);
    // The command toggles the grid on, redraws it at the tenths, and checks its menu item, the
    // sixth.
    Command(*window, IDM_SPGM_GRID_ON);
    EXPECT_TRUE(window->gridOn);
    EXPECT_EQ(Pixel(*view, gridX, 100), kGridColor);
    EXPECT_TRUE(view->LastFrame().ui.menu[5].checked);
}

// A block like the last one, on the same canvas under the same settings,
// is drawn without laying the axes out again, into the frame that a window
// laying them out for it draws; each thing the layout shows lays them out
// anew.
TEST_F(SpgmWindow, AxesAreLaidOutAgainOnlyWhenWhatTheyShowChanges)
{
    // The layout count after the first draw is the baseline; two more draws of the same block must
    // not raise it or change a pixel.
    Show();
    const QImage first = view->LastFrame().image;
    const int layouts = window->AxesLayoutCount();
    Show();
    Show();
    EXPECT_EQ(window->AxesLayoutCount(), layouts);
    EXPECT_EQ(view->LastFrame().image, first);
    // A second window, set up the same way and drawing the block once, must produce the very frame
    // the cached window reused.
    auto freshView = std::make_shared<CKRecordingPlotView>();
    CWPlotSpgmWndw fresh;
    fresh.Create(freshView, { 0, 0, kClientWidth, kClientHeight });
    Resize(fresh, { kClientWidth, kClientHeight }, { kToolbarWidth, 0, kClientWidth, kClientHeight });
    fresh.SetInputData(block.get());
    fresh.Refresh();
    EXPECT_EQ(freshView->LastFrame().image, first);

    // The changes apply one after another to the same window: each must raise the layout count,
    // and a redraw right after it must not raise it again.
    const std::pair<const char*, std::function<void()>> changes[] = {
        { "grid", [&] { Command(*window, IDM_SPGM_GRID_ON); } },
        { "colour scheme", [&] { Command(*window, IDM_SPGM_PAPER_COLORS); } },
        { "canvas", [&] { Resize(*window, { kClientWidth, 250 }, { kToolbarWidth, 0, kClientWidth, 250 }); } },
        { "frequency limits", [&] {
             Command(*window, ID_SPGM_FREQ_ZOOM_TOOL);
             Drag(*window, { Left() + 20, 100 }, { Left() + 200, 100 });
         } },
        { "power range", [&] {
             // The power range is set directly; Refresh is what makes the window notice it.
             window->settings.powerScaleMax = 20.0f;
             window->Refresh();
         } },
    };
    for (const auto& [name, change] : changes) {
        const int before = window->AxesLayoutCount();
        change();
        EXPECT_GT(window->AxesLayoutCount(), before) << name;
        const int after = window->AxesLayoutCount();
        Show();
        EXPECT_EQ(window->AxesLayoutCount(), after) << name;
    }
    EXPECT_TRUE(presenter.Errors().empty());
}

TEST_F(SpgmWindow, FramesEqualThePictureDrawnAfreshThroughBlocksAndChanges)
{
    // Feeds a given block and refreshes, as each step of the comparison does.
    const auto show = [&](const CKCArrayTD* next) {
        window->SetInputData(next);
        window->Refresh();
    };
    // The grid is toggled off and on again and the screen scheme restored, so the later steps run
    // under the starting grid and colours.
    ExpectFramesAsDrawnAfresh(*window, *view, show,
        {
            { "grid off", [&] { Command(*window, IDM_SPGM_GRID_ON); } },
            { "paper colours", [&] { Command(*window, IDM_SPGM_PAPER_COLORS); } },
            { "grid on", [&] { Command(*window, IDM_SPGM_GRID_ON); } },
            { "screen colours", [&] { Command(*window, IDM_SPGM_SCREEN_COLORS); } },
            { "smaller canvas", [&] { Resize(*window, { 360, 170 }, { kToolbarWidth, 0, 360, 170 }); } },
            { "power range", [&] {
                 window->settings.powerScaleMax = 20.0f;
                 window->Refresh();
             } },
            { "frequency zoom", [&] {
                 Command(*window, ID_SPGM_FREQ_ZOOM_TOOL);
                 Drag(*window, { Left() + 20, 60 }, { Left() + 150, 60 });
             } },
            { "printed", [&] { Command(*window, IDM_SPGM_PRINT_IMAGE); } },
            { "cleared", [&] { window->ClearPlot(); } },
        });
    EXPECT_TRUE(presenter.Errors().empty());
}

TEST_F(SpgmWindow, TheBlockIsRebasedToItsFirstSample)
{
    // Moving the first sample 1.5 s later from 23:59:59.0 crosses midnight: the kept copy starts
    // at time 0, its date moves to the next day, and its clock reads hour 0, second 0.5.
    block->SetTimeOfFirstSample(1.5);
    block->dateTime.date = { 1, 3, 2024 };
    block->dateTime.time = { 23, 59, 59.0 };
    window->SetInputData(block.get());
    const CKCArrayTD* kept = window->GetInputData();
    EXPECT_EQ(kept->GetTimeOfFirstSample(), 0.0);
    EXPECT_EQ(kept->dateTime.date, (CKDate { 2, 3, 2024 }));
    EXPECT_EQ(kept->dateTime.time.hour, 0);
    EXPECT_DOUBLE_EQ(kept->dateTime.time.second, 0.5);
}

TEST_F(SpgmWindow, ZoomsSnapToCellsAndAutoLimitsReturn)
{
    Show();
    const CKAltTDSpgm& spgm = window->GetModel().GetSpgm();
    // Cell steps: the time span over 249 row gaps and the frequency span over the column gaps, so
    // a zoom can be checked to land on whole cells.
    const double rowStep = (spgm.GetStopTime() - spgm.GetStartTime()) / (kPlotHeight - 1);
    const double columnStep = (spgm.GetStopFreq() - spgm.GetStartFreq()) / (PlotWidth() - 1);
    const double firstTime = spgm.GetStartTime();
    const double firstFreq = spgm.GetStartFreq();
    // From the cell of row 200, column 50 to that of row 40, column 300.
    Command(*window, ID_SPGM_BOTH_ZOOM_TOOL);
    // Screen y for row r is 259 - r; dragging from row 200 down to row 40 selects columns 50..300
    // and a range starting at row 40, 160 rows long.
    Drag(*window, { Left() + 50, 10 + kPlotHeight - 1 - 200 }, { Left() + 300, 10 + kPlotHeight - 1 - 40 });
    EXPECT_FALSE(window->settings.autoTimeRange);
    EXPECT_FALSE(window->settings.autoFreq);
    EXPECT_NEAR(window->settings.startTime, firstTime + 40 * rowStep, 1e-12);
    EXPECT_NEAR(window->settings.startFreq, firstFreq + 50 * columnStep, 1e-6);
    EXPECT_NEAR(window->settings.stopFreq, firstFreq + 300 * columnStep, 1e-6);
    EXPECT_NEAR(window->settings.timeRange, 160 * rowStep, 1e-12);

    // Auto limits switch both automatic flags back on and reset the start time to 0.
    Command(*window, ID_SPGM_AUTO_LIMITS);
    EXPECT_TRUE(window->settings.autoTimeRange);
    EXPECT_TRUE(window->settings.autoFreq);
    EXPECT_EQ(window->settings.startTime, 0.0);

    // A time zoom by a click: a range of 0, which the computation widens to
    // the whole block.
    Command(*window, ID_SPGM_TIME_ZOOM_TOOL);
    EXPECT_EQ(view->LastFrame().ui.dragShape, CWDragShape::VerticalBand);
    EXPECT_EQ(view->LastFrame().ui.checkedButtons, std::vector<int> { ID_SPGM_TIME_ZOOM_TOOL });
    // A click selects a zero range, which becomes the whole block: 16384 samples over the test
    // rate.
    Drag(*window, { 200, 100 }, { 200, 100 });
    EXPECT_FALSE(window->settings.autoTimeRange);
    EXPECT_DOUBLE_EQ(window->settings.timeRange, (1 << 14) / kTestRate);
    EXPECT_TRUE(presenter.Errors().empty());
}

TEST_F(SpgmWindow, ValueToolReadsTheCell)
{
    Show();
    const CKAltTDSpgm& spgm = window->GetModel().GetSpgm();
    CWPlotInput down;
    down.type = CWPlotInput::Type::MouseDown;
    // The bottom-left pixel of the plot is cell row 0, column 0.
    down.point = { Left(), 10 + kPlotHeight - 1 }; // the first cell
    window->OnViewInput(down);
    const auto popup = view->LastCall("ShowValuePopup");
    ASSERT_TRUE(popup);
    // The read-out frequency is absolute: 915e6 plus the spectrogram's start offset.
    EXPECT_DOUBLE_EQ(popup->popup.xValue, 915e6 + spgm.GetStartFreq());
    EXPECT_DOUBLE_EQ(popup->popup.yValue, spgm.GetStartTime());
    EXPECT_EQ(popup->popup.xAxisType, AXIS_FREQ);
    EXPECT_EQ(popup->popup.yAxisType, AXIS_TIME);
}

TEST_F(SpgmWindow, ClearLeavesABlackImageAndTheAxes)
{
    Show();
    // Colour 10 is the text colour; the lambda counts its pixels from the plot's bottom edge down,
    // where the frequency axis is drawn.
    const QRgb textColor = CWColors::GetRGBColor(10);
    auto textPixels = [&] {
        int count = 0;
        const QImage image = view->LastFrame().image;
        for (int y = 10 + kPlotHeight; y < image.height(); y++)
            for (int x = 0; x < image.width(); x++)
                count += image.pixel(x, y) == textColor;
        return count;
    };
    const int before = textPixels();
    window->ClearPlot();
    EXPECT_GT(before, 0);
    // Clearing keeps the axis text pixel for pixel, paints the image opaque black, and the model
    // still counts as drawn.
    EXPECT_EQ(textPixels(), before);
    EXPECT_EQ(Pixel(*view, Left() + 60, 10 + kPlotHeight - 1), 0xFF000000);
    EXPECT_TRUE(window->GetModel().drawn);
}

TEST_F(SpgmWindow, SavedPictureSizeAndName)
{
    Show();
    // Without a name the command asks for one, offering Spectrogram.jpg under the JPEG filter.
    Command(*window, IDM_SPGM_SAVE_IMAGE);
    const auto ask = view->LastCall("AskFileName");
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->request.defaultName, L"Spectrogram.jpg");
    EXPECT_EQ(ask->request.selectedFilter, CWPlotImageFile::kJpeg);

    CKTempDir dir;
    const std::string plain = (dir.Path() / "plot").string();
    // A name without an extension is given the selected filter's, so the file is plot.png.
    Command(*window, IDM_SPGM_SAVE_IMAGE, std::wstring(plain.begin(), plain.end()), CWPlotImageFile::kPng);
    QImageReader reader(QString::fromStdString(plain + ".png"));
    EXPECT_EQ(reader.format(), "png");
    // The saved picture is as wide as the frequency band's right edge and one row taller than its
    // bottom: 550 x 301.
    EXPECT_EQ(reader.size(), QSize(window->freqAxisRect.right, window->freqAxisRect.bottom + 1));
    EXPECT_EQ(reader.size(), QSize(kCanvasWidth + 20, 10 + kPlotHeight + 40 + 1));
    // A name that ends in an image extension is used as typed.
    const std::string typed = (dir.Path() / "a.gif").string();
    // The typed .gif extension wins over the PNG filter, and the file is written as GIF.
    Command(*window, IDM_SPGM_SAVE_IMAGE, std::wstring(typed.begin(), typed.end()), CWPlotImageFile::kPng);
    EXPECT_EQ(QImageReader(QString::fromStdString(typed)).format(), "gif");
    EXPECT_TRUE(presenter.Errors().empty());
}

TEST_F(SpgmWindow, PrintUsesThePaperColoursAndMakesAPdf)
{
    Show();
    // Printing hands the view a picture and its size; the window itself stays in the screen scheme
    // with background 0.
    Command(*window, IDM_SPGM_PRINT_IMAGE);
    auto print = view->LastCall("Print");
    ASSERT_TRUE(print);
    EXPECT_EQ(print->size, window->PictureSize());
    EXPECT_TRUE(window->screenColors);
    EXPECT_EQ(window->backgroundColor, 0);

    // Played onto an image, the picture shows colour 1, the paper background, so it is drawn under
    // the paper scheme.
    QImage paper(print->size, QImage::Format_RGB32);
    {
        QPainter painter(&paper);
        print->picture.play(&painter);
    }
    EXPECT_EQ(paper.pixel(1, 1), CWColors::GetRGBColor(1));

    CKTempDir dir;
    const QString pdf = QString::fromStdString((dir.Path() / "print.pdf").string());
    {
        // setWindow maps the picture's pixel coordinates onto the page, so the whole picture lands
        // in the PDF.
        QPdfWriter writer(pdf);
        QPainter painter(&writer);
        painter.setWindow(QRect(QPoint(0, 0), print->size));
        print->picture.play(&painter);
    }
    std::ifstream file(pdf.toStdString(), std::ios::binary);
    // The fifth byte stays zero, ending the four read bytes as a string for the comparison.
    char head[5] = {};
    file.read(head, 4);
    EXPECT_STREQ(head, "%PDF");
    EXPECT_GT(std::filesystem::file_size(pdf.toStdString()), 1000u);
}

TEST_F(SpgmWindow, SettingsDialogRoundTrip)
{
    Show();
    // The dialog's record carries the current settings; the default RBW here is the sample rate
    // over 400.
    Command(*window, IDM_SPGM_SETTINGS);
    const auto open = view->LastCall("OpenDialog");
    ASSERT_TRUE(open);
    EXPECT_EQ(open->id, PLOT_DIALOG_SPGM_SETTINGS);
    CWPlotSpgmDlgRecord record = std::any_cast<CWPlotSpgmDlgRecord>(open->record);
    EXPECT_EQ(record.rbw, kTestRate / 400);
    // What the dialog checks the values against: the block and the plot's rows.
    EXPECT_EQ(record.block.sampleRate, kTestRate);
    EXPECT_EQ(record.rows, window->GetModel().numTimePoints);

    // The colour scale image is kept to show that a new colour map redraws it.
    const QImage scale = window->colorScaleImage;
    record.colorMapType = 1;
    record.autoRBW = false;
    record.rbw = 5e3;
    // Applying the record sets the RBW on both the settings and the model, and switches the colour
    // map type.
    DialogResult(*window, PLOT_DIALOG_SPGM_SETTINGS, record);
    EXPECT_EQ(window->settings.rbw, 5e3);
    EXPECT_EQ(window->GetModel().rbw, 5e3);
    EXPECT_EQ(window->GetModel().colorMap.type, 1);
    EXPECT_NE(window->colorScaleImage, scale);
    EXPECT_TRUE(presenter.Errors().empty());

    // An RBW whose window is shorter than 2 samples is reported.
    record.rbw = 2e6;
    DialogResult(*window, PLOT_DIALOG_SPGM_SETTINGS, record);
    ASSERT_EQ(presenter.Errors().size(), 1u);
    EXPECT_EQ(presenter.Errors()[0].GetMessageUTF8(), "RBW too large. Please select a smaller value.");
}

TEST_F(SpgmWindow, ToolbarAndMenus)
{
    // Before any command the value tool's button is the only one checked and its cursor is shown.
    const CWPlotUiState ui = view->LastFrame().ui;
    EXPECT_EQ(ui.toolbarId, IDR_SPGM_TOOLBAR);
    EXPECT_EQ(ui.checkedButtons, std::vector<int> { ID_SPGM_VALUE_TOOL });
    EXPECT_EQ(ui.toolCursor, CWPlotSpgmWndw::kValueCursor);
    ASSERT_EQ(ui.menu.size(), CKMenuTemplates::SpgmContextMenu().size());
    EXPECT_TRUE(ui.menu[7].checked);  // screen scheme
    EXPECT_FALSE(ui.menu[8].checked); // paper scheme
    Command(*window, IDM_SPGM_PAPER_COLORS);
    // The paper scheme sets background colour 1, and the view's background gets its RGB value
    // without alpha.
    EXPECT_EQ(window->backgroundColor, 1);
    EXPECT_EQ(view->LastFrame().ui.backgroundColor, CWColors::GetRGBColor(1) & 0xFFFFFF);
    // Hiding the toolbar gives the canvas the whole 560-pixel client, so the plot now ends at 530.
    Command(*window, IDM_SPGM_SHOW_TOOLBAR);
    EXPECT_FALSE(window->toolbarShown);
    EXPECT_EQ(window->plotRect.right, kClientWidth - 30); // the canvas grew by the toolbar
}

// The colour scale's labels for power ranges the settings dialog accepts, on
// a canvas of the usual shape and a short, wide one, before the first block
// and after it: at least the two ends, each a number near its place on the
// scale, distinct and evenly stepped.
TEST_F(SpgmWindow, ColourScaleLabelsEveryAcceptedRange)
{
    // Scale labels are the right-aligned texts 4 pixels left of the colour scale; with n of them,
    // label i must lie within 1% of a step of min + i * (max - min) / (n - 1).
    const auto expectScale = [](const CWPlotSpgmWndw& shown, double min, double max) {
        std::vector<CWPlotText> labels;
        for (const CWPlotText& text : shown.DrawnTexts())
            if (text.hAlign == CWPlotText::kRight && text.x == shown.ColorScaleRect().left() - 4)
                labels.push_back(text);
        ASSERT_GE(labels.size(), 2u);
        EXPECT_TRUE(StepEvenly(labels));
        // For example, -20 .. -18.7 with three labels gives a step of 0.65, so the middle label
        // must read about -19.35.
        const double step = (max - min) / (labels.size() - 1);
        for (size_t i = 0; i < labels.size(); ++i) {
            const double value = std::wcstod(labels[i].text.c_str(), nullptr);
            EXPECT_TRUE(std::isfinite(value)) << std::string(labels[i].text.begin(), labels[i].text.end());
            EXPECT_NEAR(value, min + i * step, 0.01 * std::fabs(step));
        }
    };
    // The ranges run from 1.3 dB wide to the whole float range and up to 1e30, testing that labels
    // stay finite and distinct.
    const float widest = std::numeric_limits<float>::max();
    const std::pair<float, float> ranges[] = { { -20.0f, -18.7f }, { 50.0f, 51.0f }, { 50.0f, 51.5f },
        { -widest, widest }, { -1e-3f, 0.0f }, { 1e30f, 3e30f } };
    const QSize canvases[] = { { 700, 420 }, { 1860, 160 } };
    for (const QSize canvas : canvases) {
        const QSize client(canvas.width() + kToolbarWidth, canvas.height());
        const CKRect canvasRect { kToolbarWidth, 0, client.width(), client.height() };
        Resize(*window, client, canvasRect);
        for (const auto& [min, max] : ranges) {
            SCOPED_TRACE(std::to_string(min) + " .. " + std::to_string(max) + " dBm on "
                + std::to_string(canvas.width()) + " x " + std::to_string(canvas.height()));
            // A new empty window for each range checks the scale as drawn before any block, under
            // the range the computation will resolve.
            CWPlotSpgmWndw empty;
            empty.Create(view, { 0, 0, client.width(), client.height() });
            empty.settings.powerScaleMin = min;
            empty.settings.powerScaleMax = max;
            Resize(empty, client, canvasRect);
            empty.Repaint();
            // The range the computation will take (one narrower than 1 dB
            // becomes -100 .. 0 dBm).
            float shownMin = min;
            float shownMax = max;
            CWImagePlotLimits::ResolvePowerScale(shownMin, shownMax);
            expectScale(empty, shownMin, shownMax);
            window->settings.powerScaleMin = min;
            window->settings.powerScaleMax = max;
            Show();
            // After a block the labels follow the power range the model computed, not the raw
            // settings.
            expectScale(*window, window->GetModel().powerMin, window->GetModel().powerMax);
        }
    }
}
