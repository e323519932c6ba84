/*
 * Tests CWPlotPersSpecWndw, the persistence-spectrum tool window, called directly with no plot
 * thread. The fixture creates it on a CKRecordingPlotView, sets the canvas and hands it a two-tone
 * block. Each test calls Compute, Repaint, commands, drags or dialog results, then reads the
 * recorded frames and calls. The plot's left edge depends on the power axis's labels, so the tests
 * read it from plotRect rather than fixing it.
 */
#include "plotting/CWPlotPersSpecWndw.h"

#include <gtest/gtest.h>

#include <memory>

#include "plotting/CKAxisScale.h"
#include "plotting/CWColors.h"
#include "plotting/CWPersBitmap.h"
#include "plotting/CWPlotImageFile.h"
#include "plotting/tests/CWImageWindowTestSupport.h"
#include "resources/CKMenuTemplates.h"
#include "resources/CKToolbarTemplates.h"
#include "tests/support/CKRecordingPresenter.h"

namespace {

constexpr int kClientWidth = 560;
constexpr int kClientHeight = 300;
// The canvas is 530 x 300: the plot 250 high at (left, 10), to 30 pixels
// from the right edge.
constexpr int kCanvasWidth = 530;
// 250 rows: 300 high, less 10 above the plot and 40 below it for the frequency axis.
constexpr int kPlotHeight = 300 - 10 - 40;

class PersWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        view = std::make_shared<CKRecordingPlotView>();
        window = std::make_unique<CWPlotPersSpecWndw>();
        window->Create(view, { 0, 0, kClientWidth, kClientHeight });
        // The canvas starts 30 pixels from the client's left edge, so it is 560 - 30 = 530 wide.
        Resize(*window, { kClientWidth, kClientHeight }, { 30, 0, kClientWidth, kClientHeight });
        // 16384 samples with tones at -200 kHz and +150 kHz.
        block = TwoTones(1 << 14, -2e5, 1.5e5);
        window->SetInputData(block.get());
    }

    int Left() const { return window->plotRect.left; }
    // The plot ends 30 pixels before the canvas's right edge.
    int PlotWidth() const { return kCanvasWidth - 30 - Left(); }

    // The persistence of the cell where the first tone's trace peaks.
    float PeakCell()
    {
        CWPersBitmap& bitmap = window->GetModel().GetBitmap();
        // -200 kHz lies (−200 + 500) / 1000 = 0.3 of the way across the band, and adding 0.5
        // rounds to the nearest column before truncation.
        const int column = 0.3 * (PlotWidth() - 1) + 0.5; // -200 kHz of -500 .. +500
        // GetTraceHigh gives the row of the trace in that column, and row × width + column indexes
        // the row-major persistence.
        return bitmap.GetPersistence()[bitmap.GetTraceHigh(column) * PlotWidth() + column];
    }

    CKRecordingPresenter presenter;
    std::shared_ptr<CKRecordingPlotView> view;
    std::unique_ptr<CWPlotPersSpecWndw> window;
    std::unique_ptr<CKCArrayTD> block;
};

} // namespace

TEST_F(PersWindow, LayoutOnTheCanvas)
{
    // Right of the power axis's labels and caption.
    EXPECT_GE(Left(), 67);
    // Top at 10 and bottom 10 + 250 = 260 inside the 530-wide canvas.
    EXPECT_EQ(window->plotRect, (CKRect { Left(), 10, kCanvasWidth - 30, 10 + kPlotHeight }));
    EXPECT_EQ(window->GetModel().GetBitmap().GetWidth(), PlotWidth());
    // With the canvas moved down 30 and starting at x 0, the right edge is 560 - 30 = 530 and the
    // bottom is 300 - 30 - 40 = 230.
    Resize(*window, { kClientWidth, kClientHeight }, { 0, 30, kClientWidth, kClientHeight });
    EXPECT_EQ(window->plotRect, (CKRect { Left(), 10, kClientWidth - 30, kClientHeight - 30 - 40 }));
}

// Every computation adds the kept block again; a new image size, the reset
// and a zoom start from nothing.
TEST_F(PersWindow, PersistenceAccumulatesUntilAReset)
{
    window->Compute();
    const float once = PeakCell();
    EXPECT_GT(once, 8.0f); // the first tone lasts for half the block: 8 of its 16 spectra
    window->Compute();
    EXPECT_GT(PeakCell(), once);
    Command(*window, IDM_PERS_RESET);
    EXPECT_FALSE(window->GetModel().drawn);
    EXPECT_EQ(PeakCell(), 0.0f);
    window->Compute();
    // After the reset one computation gives exactly the first value again, so the total is built
    // from zero each time.
    EXPECT_EQ(PeakCell(), once);
    // A resize clears and adds the block once.
    Resize(*window, { kClientWidth, kClientHeight + 20 }, { 30, 0, kClientWidth, kClientHeight + 20 });
    // The bitmap follows the new plot height, 270 rows.
    EXPECT_EQ(window->GetModel().GetBitmap().GetHeight(), kPlotHeight + 20);
    EXPECT_GT(PeakCell(), 0.0f);
}

TEST_F(PersWindow, FramesEqualThePictureDrawnAfreshThroughBlocksAndChanges)
{
    // SetInputData hands over the block, Compute adds its spectra to the persistence, and Repaint
    // publishes a frame to the view.
    const auto show = [&](const CKCArrayTD* next) {
        window->SetInputData(next);
        window->Compute();
        window->Repaint();
    };
    ExpectFramesAsDrawnAfresh(*window, *view, show,
        {
            { "grid off", [&] { Command(*window, IDM_PERS_GRID_ON); } },
            { "paper colours", [&] { Command(*window, IDM_PERS_PAPER_COLORS); } },
            { "reset", [&] { Command(*window, IDM_PERS_RESET); } },
            { "grid on", [&] { Command(*window, IDM_PERS_GRID_ON); } },
            { "smaller canvas", [&] { Resize(*window, { 360, 170 }, { 30, 0, 360, 170 }); } },
            { "printed", [&] { Command(*window, IDM_PERS_PRINT_IMAGE); } },
        });
    EXPECT_TRUE(presenter.Errors().empty());
}

TEST_F(PersWindow, PointToValue)
{
    window->Compute();
    float power = 1;
    double frequency = 1;
    // A point left of the plot returns false and zeroes both outputs.
    EXPECT_FALSE(window->PointToValue({ Left() - 1, 50 }, power, frequency));
    EXPECT_EQ(power, 0.0f);
    EXPECT_EQ(frequency, 0.0);
    // The bottom-left pixel maps to the bottom of the default power scale, -100 dBm, and to the
    // lowest frequency.
    ASSERT_TRUE(window->PointToValue({ Left(), 10 + kPlotHeight - 1 }, power, frequency));
    EXPECT_EQ(power, -100.0f);
    EXPECT_EQ(frequency, -kTestRate / 2);
    // The top-right pixel maps to 0 dBm and +rate/2. DOUBLE_EQ allows for rounding in the
    // column-to-frequency arithmetic.
    ASSERT_TRUE(window->PointToValue({ Left() + PlotWidth() - 1, 10 }, power, frequency));
    EXPECT_EQ(power, 0.0f);
    EXPECT_DOUBLE_EQ(frequency, kTestRate / 2);

    CWPlotInput down;
    down.type = CWPlotInput::Type::MouseDown;
    down.point = { Left(), 10 };
    window->OnViewInput(down);
    const auto popup = view->LastCall("ShowValuePopup");
    ASSERT_TRUE(popup);
    // The popup shows the absolute frequency: the 915 MHz centre plus the baseband offset of the
    // left edge.
    EXPECT_EQ(popup->popup.xValue, 915e6 - kTestRate / 2);
    EXPECT_EQ(popup->popup.yValue, 0.0);
    EXPECT_EQ(popup->popup.yAxisType, AXIS_MAG_DBM);
}

TEST_F(PersWindow, PowerZoomMakesNiceLimitsAndStartsAgain)
{
    window->Compute();
    Command(*window, ID_PERS_VERT_ZOOM_TOOL);
    EXPECT_EQ(view->LastFrame().ui.dragShape, CWDragShape::VerticalBand);
    // From -30 dBm down to -70 dBm (a row is 100 / 249 dB).
    const auto y = [](double dBm) { return static_cast<int>(10 + kPlotHeight - 1 - (dBm + 100) * 249 / 100); };
    // With row 0 at y 259 and 2.49 rows per dB, -30 dBm is y 84 and -70 dBm is y 184.
    Drag(*window, { 300, y(-30) }, { 300, y(-70) });
    // The dragged -70..-30 widens outward to -75..-25, 50 dB in ten steps of 5 dB.
    EXPECT_EQ(window->settings.powerScaleMin, -75.0f); // ten steps of 5 dB
    EXPECT_EQ(window->settings.powerScaleMax, -25.0f);
    EXPECT_EQ(window->GetModel().powerMax, -25.0f);
    EXPECT_GT(PeakCell(), 0.0f); // started again with this block
    // From the top row to below the plot: the bottom row counts, the range stays.
    Drag(*window, { 300, 10 }, { 300, 400 });
    EXPECT_EQ(window->settings.powerScaleMin, -75.0f);
    EXPECT_EQ(window->settings.powerScaleMax, -25.0f);
    EXPECT_TRUE(presenter.Errors().empty());
}

TEST_F(PersWindow, SettingsDialogRestartsOnlyForItsLimits)
{
    window->Compute();
    Command(*window, ID_PERS_AXES_LIMITS);
    const auto open = view->LastCall("OpenDialog");
    ASSERT_TRUE(open);
    EXPECT_EQ(open->id, PLOT_DIALOG_PERS_SETTINGS);
    CWPlotPersSpecDlgRecord record = std::any_cast<CWPlotPersSpecDlgRecord>(open->record);
    // 16 is the default number of spectra.
    EXPECT_EQ(record.numSpectra, 16);
    // What the dialog checks the values against: the block and the image's width.
    EXPECT_EQ(record.block.sampleRate, kTestRate);
    // columns is the model's number of frequency points, the plot's width in pixels.
    EXPECT_EQ(record.columns, window->GetModel().numFreqPoints);

    const float once = PeakCell();
    // No limit changed, so there is no restart and the block is added on top of what is there.
    DialogResult(*window, PLOT_DIALOG_PERS_SETTINGS, record); // unchanged: the block is added again
    EXPECT_GT(PeakCell(), once);
    record.powerMax = 10.0f;
    // An oversized count is clamped to maxNumSpectra when the settings take it.
    record.numSpectra = 100000;
    DialogResult(*window, PLOT_DIALOG_PERS_SETTINGS, record);
    EXPECT_EQ(window->settings.powerScaleMax, 10.0f);
    EXPECT_EQ(window->settings.numSpectra, CWPlotPersSpecSettings::maxNumSpectra);
    EXPECT_TRUE(presenter.Errors().empty());
}

TEST_F(PersWindow, FrameShowsTheImageWithTheLastTraceInYellow)
{
    window->gridOn = false;
    window->Repaint();
    // Before any block, the plot area shows palette colour 0.
    EXPECT_EQ(Pixel(*view, 200, 100), CWColors::GetRGBColor(0)); // nothing before a block
    window->Compute();
    window->Repaint();
    CWPersBitmap& bitmap = window->GetModel().GetBitmap();
    int yellow = 0;
    for (int r = 0; r < kPlotHeight; r++)
        for (int c = 0; c < PlotWidth(); c++) {
            // Bitmap row r counts up from the plot's bottom, so the screen y runs the other way.
            const QRgb pixel = Pixel(*view, Left() + c, 10 + kPlotHeight - 1 - r);
            ASSERT_EQ(pixel, bitmap.GetPixels()[r * PlotWidth() + c]) << r << "," << c;
            yellow += pixel == CWPersBitmap::yellow;
        }
    // More yellow pixels than the plot has columns.
    EXPECT_GT(yellow, PlotWidth());
}

TEST_F(PersWindow, ToolbarMenusAndSaveRequest)
{
    const CWPlotUiState ui = view->LastFrame().ui;
    EXPECT_EQ(ui.toolbarId, IDR_PERS_SPEC_TOOLBAR);
    // The location tool is the only button checked after creation.
    EXPECT_EQ(ui.checkedButtons, std::vector<int> { ID_PERS_LOCATION_TOOL });
    EXPECT_EQ(ui.menu.size(), CKMenuTemplates::PersSpecContextMenu().size());
    Command(*window, IDM_PERS_SAVE_IMAGE);
    const auto ask = view->LastCall("AskFileName");
    ASSERT_TRUE(ask);
    // The save request suggests a PNG name and preselects the PNG filter.
    EXPECT_EQ(ask->request.defaultName, L"Persistence spectrum.png");
    EXPECT_EQ(ask->request.selectedFilter, CWPlotImageFile::kPng);
}
