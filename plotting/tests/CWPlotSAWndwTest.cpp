/*
 * Tests the spectrum window by driving it the way its plot thread and view would: blocks go
 * through SetData, ComputeSpectrum and DrawPlot in that order, while commands, keys, resizes and
 * dialog results arrive as inputs through OnViewInput. A recording view captures the dialogs
 * opened and the frames painted, and a recording presenter captures the errors shown, so each test
 * checks the window's fields against both. The fixture feeds the window directly; the
 * parameterised edge cases reuse it through lambdas, and one final test runs the same owner on a
 * real plot thread with its inbox.
 */
#include "plotting/CWPlotSAWndw.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/CKUtf8.h"
#include "plotting/CWACPRDlgRecord.h"
#include "plotting/CWColors.h"
#include "plotting/CWPiBDlgRecord.h"
#include "plotting/CWPlot2DLimitsRecord.h"
#include "plotting/CWPlotSADlgRecord.h"
#include "plotting/testsupport/CKPlotTestThread.h"
#include "plotting/testsupport/CKRecordingPlotView.h"
#include "resources/CKMenuTemplates.h"
#include "resources/CKToolbarTemplates.h"
#include "tests/support/CKRecordingPresenter.h"
#include "tests/support/CKTempDir.h"
#include "tests/support/CKWatchdog.h"

namespace {

// The canvas runs from x = 30 to x = 430, so it is 400 x 300 pixels once the toolbar is taken off.
constexpr int kClientWidth = 430;
constexpr int kClientHeight = 300;
constexpr int kToolbarWidth = 30;

// A block of n samples at fs holding a complex tone of the amplitude at
// toneOffset from the centre (amplitude 0: all zeros).
std::unique_ptr<CKCArrayTD> Tone(int n, double fs, double centre, double span, double toneOffset, double amplitude)
{
    auto block = std::make_unique<CKCArrayTD>(n);
    CKComplex* data = block->GetData();
    for (int i = 0; i < n; i++) {
        // A complex exponential: with fs = 10 MHz and toneOffset = 992 kHz the phase advances by
        // 2π·0.0992 per sample. The tone's frequency is relative to the block, so it appears at
        // centre + toneOffset on the plot's axis.
        const double phase = 2.0 * M_PI * toneOffset * i / fs;
        data[i].Set(amplitude * std::cos(phase), amplitude * std::sin(phase));
    }
    // The sample rate, centre and span only describe the block. The spectrum takes its default
    // frequency range from them, as the edge cases below show.
    block->SetSampleRate(fs);
    block->SetCenterFreq(centre);
    block->SetSpan(span);
    return block;
}

CKPiBMeasBand Band(bool on, double offset, double bandwidth)
{
    CKPiBMeasBand band;
    band.on = on;
    band.offset = offset;
    band.bandwidth = bandwidth;
    return band;
}

// Keeps the measurement texts painted on row y, in the order the layout produced them. The ACPR
// and power-in-band read-outs sit on rows 31, 17 and 3 pixels above the draw rectangle's bottom.
std::vector<std::wstring> Texts(const std::vector<CWPlotSAWndw::MeasurementText>& items, int y)
{
    std::vector<std::wstring> texts;
    for (const auto& item : items) {
        if (item.text.y == y)
            texts.push_back(item.text.text);
    }
    return texts;
}

// An owner fed directly, without a thread: a 400 x 300 canvas right of a
// 30-pixel toolbar.
class SpectrumWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        // Create must come before the resize. The window rectangle is 30 pixels taller than the
        // client area, and the resize then supplies the real client size and a canvas starting
        // right of the toolbar.
        view = std::make_shared<CKRecordingPlotView>();
        window = std::make_unique<CWPlotSAWndw>(L"Spectrum 1");
        window->Create(view, { 0, 0, kClientWidth, kClientHeight + 30 });
        CWPlotInput input;
        input.type = CWPlotInput::Type::Resize;
        input.clientSize = QSize(kClientWidth, kClientHeight);
        input.canvas = { kToolbarWidth, 0, kClientWidth, kClientHeight };
        input.toolbarVisible = true;
        window->OnViewInput(input);
    }

    // What the plot thread does with each block.
    void Feed(const CKCArrayTD& block)
    {
        window->SetData(&block);
        window->ComputeSpectrum();
        window->DrawPlot();
    }

    void Input(CWPlotInput input) { window->OnViewInput(input); }

    // The file name only matters to commands that write a file, such as saving the data.
    void Command(int id, std::wstring fileName = {})
    {
        CWPlotInput input = CWPlotInput::MakeCommand(id);
        input.fileName = std::move(fileName);
        Input(input);
    }

    void Key(int key)
    {
        CWPlotInput input;
        input.type = CWPlotInput::Type::Key;
        input.key = key;
        Input(input);
    }

    void DialogResult(int kind, std::any result)
    {
        CWPlotInput input;
        input.type = CWPlotInput::Type::DialogResult;
        input.dialogKind = kind;
        input.result = std::move(result);
        Input(input);
    }

    // The dialog the last command opened, with its record.
    template <class Record>
    Record OpenedRecord(int kind)
    {
        // On a mismatch this reports a failure and returns a default record, so the test goes on
        // without crashing. A record of another type would still throw from any_cast.
        const auto call = view->LastCall("OpenDialog");
        if (!call || call->id != kind) {
            ADD_FAILURE() << "no dialog " << kind << " opened";
            return {};
        }
        return std::any_cast<Record>(call->record);
    }

    void TurnOnACPR(const CKACPRMeasBands& bands)
    {
        // The command opens the ACPR dialog, and the record the window offered is edited and sent
        // back. The result must follow the command, because OpenedRecord reads the last OpenDialog
        // call.
        Command(IDM_SPECTRUM_ACPR);
        CWACPRDlgRecord record = OpenedRecord<CWACPRDlgRecord>(PLOT_DIALOG_ACPR);
        record.acprOn = true;
        record.bands.Set(&bands);
        DialogResult(PLOT_DIALOG_ACPR, record);
    }

    // Power in band on with the two bands given (offset, bandwidth, on).
    void TurnOnPiB(const std::vector<CKPiBMeasBand>& bands)
    {
        Command(IDM_SPECTRUM_PIB);
        CWPiBDlgRecord record = OpenedRecord<CWPiBDlgRecord>(PLOT_DIALOG_PIB);
        record.pibOn = true;
        // The band list is resized to the count passed before each item is copied in, so the
        // window sees exactly these bands.
        record.bands.SetSize(static_cast<int>(bands.size()));
        for (int i = 0; i < static_cast<int>(bands.size()); i++)
            record.bands.SetItem(i, &bands[i]);
        DialogResult(PLOT_DIALOG_PIB, record);
    }

    std::vector<std::pair<double, double>> Blocks() const
    {
        std::vector<std::pair<double, double>> blocks;
        // Each background block is reported as its start and stop frequency, in the order the
        // window stores them.
        for (int i = 0; i < window->backgroundBlocks.numItems; i++)
            blocks.emplace_back(window->backgroundBlocks.GetItem(i)->start, window->backgroundBlocks.GetItem(i)->stop);
        return blocks;
    }

    std::shared_ptr<CKRecordingPlotView> view;
    std::unique_ptr<CWPlotSAWndw> window;
};

// Declared ahead of time because EdgeCase holds a function taking the fixture before the fixture's
// class is defined.
class SpectrumEdgeCases;

struct EdgeCase {
    const char* what;
    std::function<void(SpectrumEdgeCases&)> run;
};

// The using-declarations make the fixture's protected members public, so the lambdas in edgeCases,
// written outside the class, can reach them.
class SpectrumEdgeCases : public SpectrumWindow, public testing::WithParamInterface<EdgeCase>
{
public:
    using SpectrumWindow::Blocks;
    using SpectrumWindow::DialogResult;
    using SpectrumWindow::Feed;
    using SpectrumWindow::Key;
    using SpectrumWindow::TurnOnACPR;
    using SpectrumWindow::TurnOnPiB;
    using SpectrumWindow::view;
    using SpectrumWindow::window;
};

TEST_P(SpectrumEdgeCases, Run)
{
    // Each instance runs one case's lambda against a freshly set up window.
    GetParam().run(*this);
}

const EdgeCase edgeCases[] = {
    { "a 10000-point block at 10 MHz spanning 8 MHz: 501 points over +/-4 MHz with RBW and span notations",
        [](SpectrumEdgeCases& t) {
            // The window defaults to 501 frequencies over centre ± span/2, here 96 to 104 MHz, so
            // the grid step is 8 MHz / 500 = 16 kHz. The tone at 992 kHz = 62 × 16 kHz therefore
            // lands exactly on point 250 + 62.
            t.Feed(*Tone(10000, 10e6, 100e6, 8e6, 992e3, 1.0));
            const CKFArrayFD& spectrum = *t.window->plotSpectrum;
            EXPECT_EQ(spectrum.GetNumPoints(), 501);
            EXPECT_DOUBLE_EQ(spectrum.GetStartFreq(), 96e6);
            EXPECT_NEAR(spectrum.GetStopFreq(), 104e6, 1e-6);
            EXPECT_NEAR(spectrum.GetRBW(), 25010.96, 0.01);
            EXPECT_EQ(t.window->topLeftNotation, L"RBW|25.0|kHz");
            EXPECT_EQ(t.window->bottomLeftNotation, L"Span|8.00|MHz");
            EXPECT_TRUE(t.window->topLeftNotationOn && t.window->bottomLeftNotationOn);
            EXPECT_EQ(t.window->xAxisType, AXIS_FREQ);
            EXPECT_EQ(t.window->yAxisType, AXIS_MAG_DBM);
            // The tone of amplitude 1 lies on grid point 62 above the centre: 10 dBm there.
            EXPECT_NEAR(spectrum.GetData()[250 + 62], 10.0, 0.05);
        } },
    { "ACPR while power in band is on is refused and changes neither setting",
        [](SpectrumEdgeCases& t) {
            // The presenter is created before the commands so it records the error raised by the
            // refused command.
            CKRecordingPresenter presenter;
            t.TurnOnPiB({ Band(true, 0, 1e6), Band(false, 0, 1e6) });
            // The calls made while turning power in band on are cleared, so any OpenDialog seen
            // afterwards could only come from the ACPR command.
            t.view->ClearCalls();
            t.window->OnViewInput(CWPlotInput::MakeCommand(IDM_SPECTRUM_ACPR));
            EXPECT_FALSE(t.view->LastCall("OpenDialog").has_value());
            ASSERT_EQ(presenter.Errors().size(), 1u);
            EXPECT_EQ(presenter.Errors()[0].GetMessageUTF8(),
                "You must turn off Power in a Band measurements before performing ACPR measurements.");
            EXPECT_NE(presenter.Errors()[0].GetCallStack().find("CWPlotSAWndw::OnPopupMenuACPRDialog"),
                std::string::npos);
            EXPECT_TRUE(t.window->pibOn);
            EXPECT_FALSE(t.window->acprOn);
        } },
    { "ACPR with default bands at 2.4 GHz: hatched centre and adjacent blocks, then the powers and ratios",
        [](SpectrumEdgeCases& t) {
            t.TurnOnACPR(CKACPRMeasBands());
            // Turning ACPR on widens the bottom margin to 76 pixels to make room for the three
            // read-out rows, even before any block arrives.
            EXPECT_EQ(t.window->bottomMargin, 76);
            t.Feed(*Tone(10000, 10e6, 2.4e9, 8e6, 0.0, 1.0));
            const auto blocks = t.Blocks();
            // With the default bands, the centre block is 1 MHz wide around 2.4 GHz and the
            // adjacent blocks are 1 MHz wide, centred 1.2 MHz below and above it.
            const std::vector<std::pair<double, double>> want { { 2.3995e9, 2.4005e9 }, { 2.3983e9, 2.3993e9 },
                { 2.4007e9, 2.4017e9 } };
            ASSERT_EQ(blocks.size(), want.size());
            for (size_t i = 0; i < want.size(); i++) {
                EXPECT_NEAR(blocks[i].first, want[i].first, 1e-3) << i;
                EXPECT_NEAR(blocks[i].second, want[i].second, 1e-3) << i;
            }
            const auto texts = t.window->LayoutACPR();
            const int y0 = t.window->drawRect.bottom;
            EXPECT_EQ(Texts(texts, y0 - 31), (std::vector<std::wstring> { L"Center", L"Lower", L"Upper" }));
            const auto powers = Texts(texts, y0 - 17);
            ASSERT_EQ(powers.size(), 3u);
            // An amplitude-1 tone at the centre puts about 10 dBm into the centre band.
            EXPECT_NEAR(std::stod(CKUtf8::Encode(powers[0])), 10.0, 0.1) << CKUtf8::Encode(powers[0]);
            EXPECT_EQ(Texts(texts, y0 - 3).size(), 2u);
            EXPECT_EQ(t.window->acprBands->GetName(), std::wstring(L"Spectrum 1"));
        } },
    { "power in band with only band 1 on: both bands described, no Delta",
        [](SpectrumEdgeCases& t) {
            // Band 2 is off but is still labelled, at 1 GHz + 2 MHz = 1.002 GHz. Only band 1
            // yields a result and a hatched block.
            t.TurnOnPiB({ Band(true, 0, 1e6), Band(false, 2e6, 5e5) });
            t.Feed(*Tone(10000, 10e6, 1e9, 8e6, 0.0, 1.0));
            const auto texts = t.window->LayoutPiB();
            const int y0 = t.window->drawRect.bottom;
            EXPECT_EQ(Texts(texts, y0 - 31),
                (std::vector<std::wstring> { L"CF 1.000000 GHz", L"CF 1.002000 GHz" }));
            EXPECT_EQ(Texts(texts, y0 - 17), (std::vector<std::wstring> { L"BW 1.0000 MHz", L"BW 500.0000 kHz" }));
            const auto results = Texts(texts, y0 - 3);
            ASSERT_EQ(results.size(), 1u);
            EXPECT_NEAR(std::stod(CKUtf8::Encode(results[0])), 10.0, 0.1);
            for (const auto& item : texts)
                EXPECT_NE(item.text.text, L"Delta");
            ASSERT_EQ(t.Blocks().size(), 1u);
        } },
    { "the marker snaps to the 625 Hz grid and steps with the arrow keys, held at the last point",
        [](SpectrumEdgeCases& t) {
            CWPlotSADlgRecord record;
            record.autoFreqLimits = false;
            record.startFreq = 0;
            record.stopFreq = 500e3;
            // 801 frequencies over 0 to 500 kHz give a step of 500 kHz / 800 = 625 Hz. Grid point
            // k then lies at k × 625 Hz, so 100 kHz is point 160.
            record.numFreqs = 801;
            record.autoRBW = true;
            record.autoNumAvgs = true;
            t.DialogResult(PLOT_DIALOG_SPECTRUM_SETTINGS, record);
            t.Feed(*Tone(10000, 1e6, 0.0, 0.0, 1e5, 1.0));
            ASSERT_DOUBLE_EQ(t.window->plotSpectrum->GetFreqStep(), 625.0);
            t.window->markerOn = true;
            t.window->markerX = 100.3e3;
            // 100.3 kHz lies 300 Hz from point 160 and 325 Hz from point 161, so the marker snaps
            // down to 100 kHz. Its y value is read from the spectrum at that point.
            t.window->UpdateMarker();
            EXPECT_DOUBLE_EQ(t.window->markerX, 100e3);
            EXPECT_FLOAT_EQ(t.window->markerY, t.window->plotSpectrum->GetData()[160]);
            // Each arrow key moves the marker by one grid step: right gives point 161 at 100.625
            // kHz, and two lefts then give point 159 at 99.375 kHz.
            t.Key(Qt::Key_Right);
            EXPECT_DOUBLE_EQ(t.window->markerX, 100.625e3);
            EXPECT_FLOAT_EQ(t.window->markerY, t.window->plotSpectrum->GetData()[161]);
            t.Key(Qt::Key_Left);
            t.Key(Qt::Key_Left);
            EXPECT_DOUBLE_EQ(t.window->markerX, 99.375e3);
            // 500 kHz is point 800, the last one, so a step right keeps it there.
            t.window->markerX = 500e3;
            t.Key(Qt::Key_Right);
            EXPECT_DOUBLE_EQ(t.window->markerX, 500e3);
            // A marker beyond the spectrum goes off.
            t.window->markerX = 500.4e3;
            t.window->UpdateMarker();
            EXPECT_FALSE(t.window->markerOn);
        } },
};

// One test instance is generated for each entry of edgeCases.
INSTANTIATE_TEST_SUITE_P(Part, SpectrumEdgeCases, testing::ValuesIn(edgeCases));

TEST_F(SpectrumWindow, StartsWithFixedDbmScaleAndAppendsItsMenuItems)
{
    // A new window starts with a fixed vertical scale of -80 to 20 dBm and a fixed count of 501
    // frequencies.
    EXPECT_FALSE(window->autoScaleY);
    EXPECT_EQ(window->yMin, -80.0);
    EXPECT_EQ(window->yMax, 20.0);
    EXPECT_EQ(window->avgSpectrum->GetNumFreqs(), 501);
    EXPECT_FALSE(window->avgSpectrum->GetAutoNumFreqs());
    const auto& menu = view->LastFrame().ui.menu;
    const auto& items = CKMenuTemplates::SpectrumMenuItems();
    ASSERT_GE(menu.size(), items.size());
    // The spectrum items must be the last entries of the menu, in the template's order, after
    // whatever the base window puts first.
    for (size_t i = 0; i < items.size(); i++) {
        EXPECT_EQ(menu[menu.size() - items.size() + i].id, items[i].id);
        EXPECT_EQ(menu[menu.size() - items.size() + i].text, items[i].text);
    }
    EXPECT_EQ(view->LastFrame().ui.toolbarId, IDR_PLOT_VERT_TOOLBAR);
    // Nothing to draw before the first block, and an empty block is ignored.
    window->DrawPlot();
    window->SetData(nullptr);
    window->ComputeSpectrum();
    EXPECT_EQ(window->plotSpectrum, nullptr);
}

TEST_F(SpectrumWindow, AllZeroBlockRestsOnTheFloorWithFiniteAutomaticLimits)
{
    Command(ID_PLOT_LOCK_VERT_SCALE); // automatic vertical scale
    ASSERT_TRUE(window->autoScaleY);
    // 4096 zero samples, with no centre or span set.
    Feed(*Tone(4096, 1e6, 0.0, 0.0, 0.0, 0.0));
    const CKFArrayFD& spectrum = *window->plotSpectrum;
    for (int i = 0; i < spectrum.GetNumPoints(); i++)
        ASSERT_EQ(spectrum.GetData()[i], -200.0f) << i;
    // The automatic scale must stay finite and straddle the floor, even though every value is the
    // same.
    EXPECT_TRUE(std::isfinite(window->yMin) && std::isfinite(window->yMax));
    EXPECT_LT(window->yMin, -200.0);
    EXPECT_GT(window->yMax, -200.0);
}

TEST_F(SpectrumWindow, PowerInBandPaintsOnlyTheBandsTheListHolds)
{
    // Band 1 holds the tone at the centre, while band 2, from 0.5 to 1.5 MHz, holds almost
    // nothing. The difference between them therefore exceeds 100 dB.
    TurnOnPiB({ Band(true, 0, 1e6), Band(true, 1e6, 1e6) });
    Feed(*Tone(10000, 10e6, 0.0, 8e6, 0.0, 1.0));
    const int y0 = window->drawRect.bottom;
    // Two valid results: Delta is band 1's dBm minus band 2's.
    auto texts = window->LayoutPiB();
    // The Delta label is the last item on the middle row, and its value is the last item of all,
    // centred and painted red.
    EXPECT_EQ(Texts(texts, y0 - 17).back(), L"Delta");
    EXPECT_EQ(texts.back().text.hAlign, CWPlotText::kCenter);
    EXPECT_EQ(texts.back().color, qRgb(255, 0, 0));
    const float delta = window->pibBands->GetItem(0)->powerdBm - window->pibBands->GetItem(1)->powerdBm;
    EXPECT_NEAR(std::stod(CKUtf8::Encode(texts.back().text.text)), delta, 0.051);
    EXPECT_GT(delta, 100.0f);

    // A list of one band (as a settings file may leave it): that band, no Delta, no error.
    CKRecordingPresenter presenter;
    // The window's band list is edited directly, not through the dialog, to reach the one-band
    // case.
    window->pibBands->SetSize(1);
    const CKPiBMeasBand only = Band(true, 0, 1e6);
    window->pibBands->SetItem(0, &only);
    Feed(*Tone(10000, 10e6, 0.0, 8e6, 0.0, 1.0));
    texts = window->LayoutPiB();
    EXPECT_EQ(Texts(texts, y0 - 31).size(), 1u);
    EXPECT_EQ(Texts(texts, y0 - 17), (std::vector<std::wstring> { L"BW 1.0000 MHz" }));
    // With an empty list, the repaint lays out no texts and reports no error.
    window->pibBands->SetSize(0);
    window->Repaint();
    EXPECT_TRUE(window->LayoutPiB().empty());
    EXPECT_TRUE(presenter.Errors().empty());
}

TEST_F(SpectrumWindow, TraceAndHatchPixels)
{
    CKACPRMeasBands bands;
    // With relative set to false, the adjacent blocks are placed at ±adjOffset from the centre,
    // that is 2 to 3 MHz on each side.
    bands.relative = false;
    bands.adjOffset = 2.5e6;
    TurnOnACPR(bands);
    window->autoScaleY = false;
    window->yMin = -120;
    window->yMax = 20;
    // A tone on the grid point 992 kHz above the centre at 0 dBm (amplitude 10^-0.5).
    Feed(*Tone(10000, 10e6, 0.0, 8e6, 992e3, std::pow(10.0, -0.5)));
    const QImage image = view->LastFrame().image;
    int x = 0;
    int y = 0;
    // ValueToPixel turns a frequency and a level into pixel coordinates, returning true here
    // because the peak lies inside the plot.
    ASSERT_TRUE(window->ValueToPixel(992e3, 0.0, x, y));
    const QRgb trace = CWColors::GetRGBColor(window->datasetColor[0]);
    EXPECT_EQ(image.pixel(x, y), trace);
    // The peak is the trace's highest pixel in that column.
    for (int row = window->plotRect.top + 1; row < y - 1; row++)
        ASSERT_NE(image.pixel(x, row), trace) << row;

    // Hatch pixels (palette 6) only inside the blocks' columns: the centre
    // block from -0.5 to 0.5 MHz and the adjacent blocks at -/+2.5 MHz.
    const QRgb hatch = CWColors::GetRGBColor(6);
    std::vector<bool> hatched(image.width(), false);
    // The plot's border rows and columns are skipped. A column counts as hatched if any pixel in
    // it has the hatch colour.
    for (int col = window->plotRect.left + 1; col < window->plotRect.right - 1; col++) {
        for (int row = window->plotRect.top + 1; row < window->plotRect.bottom - 1; row++)
            hatched[col] = hatched[col] || image.pixel(col, row) == hatch;
    }
    const auto column = [this](double hz) {
        int px = 0;
        int py = 0;
        window->ValueToPixel(hz, 0.0, px, py);
        return px;
    };
    const double edges[][2] = { { -0.5e6, 0.5e6 }, { -3e6, -2e6 }, { 2e6, 3e6 } };
    // Columns within one pixel of a block edge are excused, since rounding may put an edge's hatch
    // on either side.
    for (int col = window->plotRect.left + 1; col < window->plotRect.right - 1; col++) {
        bool inside = false;
        bool nearEdge = false;
        for (const auto& edge : edges) {
            inside = inside || (col > column(edge[0]) && col < column(edge[1]));
            nearEdge = nearEdge || std::abs(col - column(edge[0])) <= 1 || std::abs(col - column(edge[1])) <= 1;
        }
        if (!inside && !nearEdge) {
            EXPECT_FALSE(hatched[col]) << "column " << col;
        }
    }
    EXPECT_TRUE(hatched[column(0.2e6)]); // off the centre grid line
    EXPECT_TRUE(hatched[column(2.5e6)]);
    EXPECT_TRUE(hatched[column(-2.5e6)]);

    // The read-outs are painted in the bottom margin: "Center" and its power
    // in green, centred under the plot.
    const int centre = (window->plotRect.left + window->plotRect.right) / 2;
    const int y0 = window->drawRect.bottom;
    int green = 0;
    // The search covers an 81-column by 40-row area centred under the plot. More than 20 pixels of
    // that green must be found there.
    for (int col = centre - 40; col <= centre + 40; col++) {
        for (int row = y0 - 40; row < y0; row++)
            green += image.pixel(col, row) == qRgb(0, 160, 50);
    }
    EXPECT_GT(green, 20);
    EXPECT_GE(y0 - 40, window->plotRect.bottom); // below the plot area
}

TEST_F(SpectrumWindow, MeasurementDialogsSwitchTheMarginAndResetAveraging)
{
    CKACPRMeasBands bands;
    bands.numAvgs = 10;
    TurnOnACPR(bands);
    // Two blocks with averaging over 10 leave the running average after 2 blocks.
    Feed(*Tone(10000, 10e6, 0.0, 8e6, 0.0, 1.0));
    Feed(*Tone(10000, 10e6, 0.0, 8e6, 0.0, 1.0));
    EXPECT_EQ(window->acprBands->avgsSoFar, 2);

    // Resetting both clears the running count and marks the results invalid until new blocks
    // arrive.
    Command(IDM_SPECTRUM_RESET_MEAS_AVERAGING);
    EXPECT_EQ(window->acprBands->avgsSoFar, 0);
    EXPECT_FALSE(window->acprBands->resultsValid);

    // Reopening shows the current settings; turning it off restores the margin.
    Command(IDM_SPECTRUM_ACPR);
    CWACPRDlgRecord record = OpenedRecord<CWACPRDlgRecord>(PLOT_DIALOG_ACPR);
    EXPECT_TRUE(record.acprOn);
    EXPECT_EQ(record.bands.numAvgs, 10);
    record.acprOn = false;
    DialogResult(PLOT_DIALOG_ACPR, record);
    EXPECT_FALSE(window->acprOn);
    EXPECT_EQ(window->bottomMargin, CWPlot2D::kDefaultBottomMargin);
    EXPECT_EQ(window->backgroundBlocks.numItems, 0);

    // Now power in band may open, and refuses ACPR in turn.
    CKRecordingPresenter presenter;
    TurnOnPiB({ Band(true, 0, 1e6), Band(true, 1e6, 1e6) });
    EXPECT_TRUE(window->pibOn);
    EXPECT_EQ(window->bottomMargin, 76);
    EXPECT_EQ(window->backgroundBlocks.numItems, 2);
    EXPECT_TRUE(window->pibBands->GetItem(0)->resultValid);
    Command(IDM_SPECTRUM_RESET_MEAS_AVERAGING);
    EXPECT_FALSE(window->pibBands->GetItem(0)->resultValid);
    EXPECT_TRUE(presenter.Errors().empty());

    // A PiB result that would turn it on while ACPR came on meanwhile is refused.
    window->pibOn = false;
    window->acprOn = true;
    CWPiBDlgRecord pib;
    pib.pibOn = true;
    DialogResult(PLOT_DIALOG_PIB, pib);
    EXPECT_FALSE(window->pibOn);
    ASSERT_EQ(presenter.Errors().size(), 1u);
    EXPECT_EQ(presenter.Errors()[0].GetMessageUTF8(),
        "You must turn off ACPR measurements before performing Power in a Band measurements.");
}

TEST_F(SpectrumWindow, SpectrumDialogCarriesTheSettingsAndItsRefusalsAreShown)
{
    // At 1 MHz with no span, the automatic range is ±500 kHz across the 501 default frequencies.
    Feed(*Tone(10000, 1e6, 0.0, 0.0, 0.0, 1.0));
    Command(IDM_SPECTRUM_SETTINGS);
    CWPlotSADlgRecord record = OpenedRecord<CWPlotSADlgRecord>(PLOT_DIALOG_SPECTRUM_SETTINGS);
    EXPECT_TRUE(record.autoFreqLimits && record.autoRBW && record.autoNumAvgs);
    EXPECT_EQ(record.numFreqs, 501);
    EXPECT_EQ(record.numAvgs, 100);
    EXPECT_DOUBLE_EQ(record.startFreq, -500e3);
    EXPECT_DOUBLE_EQ(record.stopFreq, 500e3);
    EXPECT_DOUBLE_EQ(record.rbw, 2500.0);
    // What the dialog checks the settings against.
    EXPECT_EQ(record.block, (CKBlockShape { 1e6, 10000, 0.0, true }));

    // The fixed average count of 7 takes effect only because automatic averaging is switched off
    // in the same record.
    record.numFreqs = 201;
    record.autoNumAvgs = false;
    record.numAvgs = 7;
    DialogResult(PLOT_DIALOG_SPECTRUM_SETTINGS, record);
    EXPECT_EQ(window->plotSpectrum->GetNumPoints(), 201);
    EXPECT_EQ(window->avgSpectrum->GetNumAvgs(), 7);
    EXPECT_FALSE(window->avgSpectrum->GetAutoNumFreqs());

    // A manual RBW of 0 is refused by the computation: shown, the trace kept.
    CKRecordingPresenter presenter;
    record.autoRBW = false;
    record.rbw = 0;
    DialogResult(PLOT_DIALOG_SPECTRUM_SETTINGS, record);
    ASSERT_EQ(presenter.Errors().size(), 1u);
    EXPECT_EQ(presenter.Errors()[0].GetMessageUTF8(), "Invalid resolution bandwidth.");
    EXPECT_NE(presenter.Errors()[0].GetCallStack().find("CWPlotSAWndw::ComputeSpectrum"), std::string::npos);
    // The failed computation keeps the previous 201-point spectrum.
    EXPECT_EQ(window->plotSpectrum->GetNumPoints(), 201);
}

TEST_F(SpectrumWindow, LockScaleRedrawsWithMeasurementsAndKeepsTheFrequencyAxisAutomatic)
{
    TurnOnACPR(CKACPRMeasBands());
    Feed(*Tone(10000, 10e6, 0.0, 8e6, 0.0, 1.0));
    // Horizontal scaling is automatic again after this command.
    Command(ID_PLOT_LOCK_HORZ_SCALE);
    EXPECT_TRUE(window->autoScaleX); // the redraw spans the spectrum again
    // Each press of the vertical lock toggles it: from the fixed start to automatic, then back to
    // fixed.
    Command(ID_PLOT_LOCK_VERT_SCALE);
    EXPECT_TRUE(window->autoScaleY);
    Command(ID_PLOT_LOCK_VERT_SCALE);
    EXPECT_FALSE(window->autoScaleY);
}

TEST_F(SpectrumWindow, SaveFormattedDataWritesFrequencyAndMagnitude)
{
    CKTempDir dir;
    // The first grid point is 2.4 GHz − 8 MHz / 2 = 2.396 GHz.
    Feed(*Tone(10000, 10e6, 2.4e9, 8e6, 0.0, 1.0));
    const std::string file = dir.File("data.txt");
    Command(IDM_PLOT_SAVE_DATA, CKUtf8::Decode(file));
    const std::string bytes = CKTempDir::ReadBytes(file);
    // Lines end in CR LF, and the columns are separated by tabs.
    const std::string header = "Frequency \tMagnitude \r\n";
    ASSERT_EQ(bytes.substr(0, header.size()), header);
    const std::string first = bytes.substr(header.size(), bytes.find("\r\n", header.size()) - header.size());
    char want[64];
    // Each line is the frequency in %.12E format, a tab, and the magnitude in %f format, so the
    // first line must match point 0 printed the same way.
    std::snprintf(want, sizeof want, "%.12E\t%f", 2.396e9, static_cast<double>(window->plotSpectrum->GetData()[0]));
    EXPECT_EQ(first, want);
}

// On a plot thread: blocks keep arriving while the ACPR dialog is open, and
// its result reaches the owner through the inbox like any other input.
TEST(CWPlotSAWndwThread, BlocksFlowWhileTheACPRDialogIsOpen)
{
    // The watchdog guards the waits below, which block until the plot thread produces the expected
    // state.
    CKWatchdog watchdog;
    auto view = std::make_shared<CKRecordingPlotView>();
    // The owner is created on the plot thread by this factory and receives the recording view.
    CKPlotTestThread thread(
        [](std::shared_ptr<IPlotView> v) {
            auto owner = std::make_unique<CWPlotSAWndw>(L"Spectrum 2");
            owner->Create(std::move(v), { 0, 0, 400, 300 });
            return owner;
        },
        view);
    ASSERT_TRUE(thread.Start());
    CWPlotInput resize;
    resize.type = CWPlotInput::Type::Resize;
    resize.clientSize = QSize(400, 300);
    resize.canvas = { 0, 0, 400, 300 };
    thread.Inbox()->Post(resize);
    // The block is held in a shared_ptr copied into each posted task, so it stays alive however
    // long a task waits on the thread.
    const std::shared_ptr<CKCArrayTD> block = Tone(10000, 10e6, 2.4e9, 8e6, 0.0, 1.0);
    const auto feed = [&thread, block] {
        thread.Post([block](CWPlotWindow& owner) {
            auto& window = static_cast<CWPlotSAWndw&>(owner);
            window.SetData(block.get());
            window.ComputeSpectrum();
            window.DrawPlot();
        });
    };

    feed();
    thread.Inbox()->Post(CWPlotInput::MakeCommand(IDM_SPECTRUM_ACPR));
    // The ACPR command is answered by an OpenDialog call. The test waits for it before feeding
    // again.
    ASSERT_TRUE(view->WaitFor([](const CKRecordingPlotView& v) { return v.LastCall("OpenDialog").has_value(); }));
    const int framesBefore = view->FrameCount();
    feed();
    // A new frame painted after the second block shows that blocks are still computed and drawn
    // while the dialog is open.
    ASSERT_TRUE(view->WaitFor([framesBefore](const CKRecordingPlotView& v) { return v.FrameCount() > framesBefore; }));

    CWACPRDlgRecord record = std::any_cast<CWACPRDlgRecord>(view->LastCall("OpenDialog")->record);
    record.acprOn = true;
    CWPlotInput result;
    result.type = CWPlotInput::Type::DialogResult;
    result.dialogKind = PLOT_DIALOG_ACPR;
    result.result = record;
    // The dialog result goes through the same inbox as the resize and the command, and so is
    // handled in order with them.
    thread.Inbox()->Post(result);
    // The plot area moves up to make room for the read-outs.
    EXPECT_TRUE(view->WaitFor([](const CKRecordingPlotView& v) {
        return v.LastFrame().ui.plotRect.bottom == 300 - CWPlotSAWndw::kMeasurementBottomMargin;
    }));
}

} // namespace
