/*
 * Tests drive a CWPlotCTDWndw, which plots blocks of complex samples (CKCArrayTD) against time or
 * as Q against I. Tone builds synthetic blocks, and the fixture feeds them through SetData and
 * DrawPlot, or sends commands and keys through OnViewInput. The window's data arrays are compared
 * with the block's own conversions (MakeCopyOf...). Recorded frames are checked pixel by pixel,
 * against the mapping and against a plain rendering of the same points. The SaveIQData fixture
 * adds a temporary folder and a presenter, writes each file format and reads it back through
 * CKIQReaderSet.
 */
#include "plotting/CWPlotCTDWndw.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/CKArrayMath.h"
#include "core/CKMessageBox.h"
#include "core/CKUtf8.h"
#include "iqfiles/CKIQDataRecord.h"
#include "iqfiles/CKIQFileInfo.h"
#include "iqfiles/CKIQReaderSet.h"
#include "plotting/CKAxisScale.h"
#include "plotting/CWColors.h"
#include "plotting/CWTextFit.h"
#include "plotting/CWTextMetrics.h"
#include "plotting/testsupport/CKPlainLines.h"
#include "plotting/testsupport/CKRecordingPlotView.h"
#include "resources/CKMenuTemplates.h"
#include "resources/CKToolbarTemplates.h"
#include "tests/support/CKCatchError.h"
#include "tests/support/CKRecordingPresenter.h"
#include "tests/support/CKTempDir.h"

namespace {

// Sample rate in samples per second. The first sample lies 0.125 s in, which the time captions
// turn into msec. The centre frequency is carried into saved files.
constexpr double kRate = 1e6;
constexpr double kStart = 0.125;
constexpr double kCenter = 2.4e9;

// count samples of a tone of `cycles` periods over the block, amplitude 0.5,
// starting at phase 30 degrees.
std::unique_ptr<CKCArrayTD> Tone(int count, double cycles = 1.5)
{
    // The phase grows by 2π·cycles/count per sample from π/6. With count 400 and cycles 1, sample
    // 100 has phase 2π/3 and is (-0.25, 0.433).
    std::vector<CKComplex> samples(count);
    for (int k = 0; k < count; ++k) {
        const double phase = 2 * M_PI * cycles * k / count + M_PI / 6;
        samples[k] = { static_cast<float>(0.5 * std::cos(phase)), static_cast<float>(0.5 * std::sin(phase)) };
    }
    auto block = std::make_unique<CKCArrayTD>();
    // Set copies the samples with the rate and start time; the centre frequency is set separately.
    block->Set(samples.data(), count, kRate, kStart);
    block->SetCenterFreq(kCenter);
    return block;
}

// A time-domain window fed directly, without a thread: a 400 x 300 canvas,
// so the plot area is (67, 10)-(370, 260).
class TimeDomainWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        view = std::make_shared<CKRecordingPlotView>();
        window = std::make_unique<CWPlotCTDWndw>();
        // Unlike the tool-window tests, no resize is sent. The 400 x 300 frame given to Create is
        // the canvas.
        window->Create(view, { 0, 0, 400, 300 });
    }

    void Show(const CKCArrayTD& block)
    {
        // Drawing is a separate step from SetData, so tests can change fields in between and
        // choose when a frame is published.
        window->SetData(&block);
        window->DrawPlot();
    }

    void Command(int id, std::wstring fileName = {})
    {
        CWPlotInput input = CWPlotInput::MakeCommand(id);
        input.fileName = std::move(fileName);
        window->OnViewInput(input);
    }

    void Key(int key)
    {
        CWPlotInput input;
        input.type = CWPlotInput::Type::Key;
        input.key = key;
        window->OnViewInput(input);
    }

    void PlaceMarker(double x)
    {
        // markerX is written directly, and UpdateMarker snaps it to a sample or turns the marker
        // off, as the marker tests show.
        window->markerX = x;
        window->markerOn = true;
        window->UpdateMarker();
    }

    std::vector<CWPlotMenuEntry> Menu() const { return view->LastFrame().ui.menu; }

    bool MenuChecked(int id) const
    {
        for (const CWPlotMenuEntry& entry : Menu()) {
            if (entry.id == id)
                return entry.checked;
        }
        ADD_FAILURE() << "no menu item " << id;
        return false;
    }

    // Takes a 1-based set number and reads set - 1 of the window's y data.
    std::vector<float> YValues(int set) const { return window->yFloatData[set - 1]; }

    std::shared_ptr<CKRecordingPlotView> view;
    std::unique_ptr<CWPlotCTDWndw> window;
};

std::vector<float> Values(const std::unique_ptr<CKFArray>& array)
{
    // Copies a CKFArray into a vector so whole traces can be compared with ==.
    return { array->GetData(), array->GetData() + array->GetNumPoints() };
}

TEST_F(TimeDomainWindow, MenuAddsSaveIQDataAndThePlotTypesInBothWordings)
{
    std::vector<std::wstring> texts;
    for (const CWPlotMenuEntry& entry : Menu())
        texts.push_back(entry.text);
    const auto saveData = std::find(texts.begin(), texts.end(), L"Save Formatted Data...");
    // Save IQ Data must sit directly before Save Formatted Data, so Save Formatted Data cannot be
    // the first entry.
    ASSERT_NE(saveData, texts.begin());
    EXPECT_EQ(*(saveData - 1), L"Save IQ Data...");
    // The last seven entries are a separator, with empty text, and the six plot types. "&&" is the
    // menu's escaped ampersand.
    const std::vector<std::wstring> tail(texts.end() - 7, texts.end());
    EXPECT_EQ(tail,
        (std::vector<std::wstring> { L"", L"Log Mag vs Time", L"Phase vs Time", L"Unwrapped Phase vs Time",
            L"Deriv Unwrapped Phase vs Time", L"Imaginary vs Real", L"Real && Imaginary vs Time" }));
    EXPECT_TRUE(MenuChecked(IDM_TD_LOG_MAG));

    // SetIQNames(true) renames only the last two entries.
    window->SetIQNames(true);
    EXPECT_EQ(Menu()[Menu().size() - 2].text, L"Q vs I");
    EXPECT_EQ(Menu().back().text, L"I && Q vs Time");
}

TEST_F(TimeDomainWindow, EachPlotTypeShowsItsValuesAgainstTimeWithItsAxes)
{
    const auto block = Tone(64, 3.7);
    // The expected times come from the block itself, so they include the 0.125 s start and the
    // 1/kRate step.
    const std::vector<double> times = [&] {
        const auto t = block->MakeCopyOfTime();
        return std::vector<double>(t->GetData(), t->GetData() + t->GetNumPoints());
    }();
    const struct {
        int command;
        bool iqNames;
        int xAxis;
        int yAxis;
        std::vector<float> y1;
        std::vector<float> y2;  // set 2 of type 5
    } cases[] = {
        { IDM_TD_LOG_MAG, true, AXIS_TIME, AXIS_MAG_DBM, Values(block->MakeCopyOfMagdBm()), {} },
        { IDM_TD_PHASE, true, AXIS_TIME, AXIS_PHASE, Values(block->MakeCopyOfPhaseDeg()), {} },
        { IDM_TD_UNWRAPPED_PHASE, true, AXIS_TIME, AXIS_PHASE, Values(block->MakeCopyOfUnwrappedPhaseDeg()), {} },
        { IDM_TD_DERIV_UNWRAPPED_PHASE, true, AXIS_TIME, AXIS_FREQ, Values(block->MakeCopyOfDerivUWPhaseDeg()), {} },
        { IDM_TD_Q_VS_I, true, AXIS_I, AXIS_Q, Values(block->MakeCopyOfImag()), {} },
        { IDM_TD_Q_VS_I, false, AXIS_REAL, AXIS_IMAG, Values(block->MakeCopyOfImag()), {} },
        { IDM_TD_I_AND_Q, true, AXIS_TIME, AXIS_AMPLITUDE, Values(block->MakeCopyOfReal()),
            Values(block->MakeCopyOfImag()) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        window->SetIQNames(c.iqNames);
        Command(c.command);
        Show(*block);
        // The command ids are consecutive, so the plot type is the command's offset from
        // IDM_TD_LOG_MAG.
        EXPECT_EQ(window->plotType, c.command - IDM_TD_LOG_MAG);
        EXPECT_TRUE(MenuChecked(c.command));
        EXPECT_EQ(window->xAxisType, c.xAxis);
        EXPECT_EQ(window->yAxisType, c.yAxis);
        EXPECT_FALSE(window->logX || window->logY);
        EXPECT_EQ(window->numDatasets, c.y2.empty() ? 1 : 2);
        EXPECT_EQ(YValues(1), c.y1);
        if (c.xAxis == AXIS_TIME) {
            EXPECT_EQ(window->xDoubleData[0], times);
        } else {
            EXPECT_EQ(window->xFloatData[0], Values(block->MakeCopyOfReal()));
        }
        if (!c.y2.empty()) {
            EXPECT_EQ(YValues(2), c.y2);
            EXPECT_EQ(window->xDoubleData[1], times);
        }
        EXPECT_DOUBLE_EQ(window->firstSampleTime, kStart);
        EXPECT_DOUBLE_EQ(window->sampleInterval, 1 / kRate);
    }
    // The captions follow the axes: the block lies 125 ms in.
    EXPECT_EQ(window->xCaption, L"Time (msec)");
}

TEST_F(TimeDomainWindow, SwitchingToIAndQTurnsTheMemoriesOffAndShowsTwoLabelledTraces)
{
    const auto block = Tone(300);
    Show(*block);
    // Both memories are saved in log magnitude so the type switch can be seen to turn them off.
    Command(IDM_PLOT_SAVE_MEMORY1);
    Command(IDM_PLOT_SAVE_MEMORY2);
    ASSERT_TRUE(window->memoryOn[0] && window->memoryOn[1]);

    window->SetIQNames(true);
    Command(IDM_TD_I_AND_Q);
    EXPECT_FALSE(window->memoryOn[0] || window->memoryOn[1]);
    EXPECT_TRUE(window->legendOn);
    std::vector<std::wstring> legend;
    for (const CWPlotText& text : window->LayoutLegend())
        legend.push_back(text.text);
    // The legend lays its labels out from the right, so Q comes before I.
    EXPECT_EQ(legend, (std::vector<std::wstring> { L"Q", L"I" }));  // drawn from the right
    const QImage image = view->LastFrame().image;
    int iPixels = 0;
    int qPixels = 0;
    // The loop scans only the plot area, (67, 10)-(370, 260), counting pixels in each trace's
    // colour.
    for (int y = 10; y < 260; ++y) {
        for (int x = 67; x < 370; ++x) {
            iPixels += image.pixel(x, y) == CWColors::GetRGBColor(window->datasetColor[0]);
            qPixels += image.pixel(x, y) == CWColors::GetRGBColor(window->datasetColor[1]);
        }
    }
    EXPECT_GT(iPixels, 300);
    EXPECT_GT(qPixels, 300);

    // The other wording, and the memories of type 5: I to 1, Q to 2; memory 2
    // alone does nothing there.
    window->SetIQNames(false);
    window->DrawPlot();
    EXPECT_EQ(window->datasetLabel[0], L"Real");
    EXPECT_EQ(window->datasetLabel[1], L"Imaginary");
    Command(IDM_PLOT_SAVE_MEMORY2);
    EXPECT_FALSE(window->memoryOn[1]);
    Command(IDM_PLOT_SAVE_MEMORY1);
    EXPECT_TRUE(window->memoryOn[0] && window->memoryOn[1]);
    EXPECT_EQ(window->memoryYFloatData[0], YValues(1));
    EXPECT_EQ(window->memoryYFloatData[1], YValues(2));

    // Choosing the current type again keeps the memories; another one with
    // no block does not draw but still turns them off.
    Command(IDM_TD_I_AND_Q);
    EXPECT_TRUE(window->memoryOn[0]);
    // ClearPlot drops the block; a different type then still turns the memories off and moves the
    // menu check, although nothing is drawn.
    window->ClearPlot();
    Command(IDM_TD_PHASE);
    EXPECT_FALSE(window->memoryOn[0] || window->memoryOn[1]);
    EXPECT_TRUE(MenuChecked(IDM_TD_PHASE));
}

TEST_F(TimeDomainWindow, BlocksOfOneLengthReuseTheBuffersAndFollowTheirTimeAxis)
{
    Command(IDM_TD_I_AND_Q);
    Show(*Tone(256));
    // Pointers into the window's copy and its arrays, kept to show that a block of the same length
    // reuses that storage.
    const CKComplex* copy = window->inputData->GetData();
    const float* values = window->yFloatData[1].data();
    const double* times = window->xDoubleData[1].data();

    // Another rate and start: new times, new values, the same storage.
    auto next = Tone(256, 9.0);
    // Doubling the rate halves the interval, and a negative start moves the whole time axis, yet
    // the buffers stay the same.
    next->SetSampleRate(2 * kRate);
    next->SetTimeOfFirstSample(-1e-3);
    Show(*next);
    EXPECT_EQ(window->inputData->GetData(), copy);
    EXPECT_EQ(window->yFloatData[1].data(), values);
    EXPECT_EQ(window->xDoubleData[1].data(), times);
    const auto expectedTimes = next->MakeCopyOfTime();
    for (int set = 0; set < 2; ++set)
        EXPECT_EQ(window->xDoubleData[set], std::vector<double>(expectedTimes->GetData(), expectedTimes->GetData() + 256));
    EXPECT_EQ(YValues(2), Values(next->MakeCopyOfImag()));
    EXPECT_DOUBLE_EQ(window->sampleInterval, 0.5 / kRate);

    // Another length is copied afresh.
    Show(*Tone(100));
    EXPECT_EQ(window->inputData->GetNumPoints(), 100);
    EXPECT_EQ(window->numPoints[0], 100);
    EXPECT_EQ(window->numPoints[1], 100);
}

TEST_F(TimeDomainWindow, SetPlotTypeChecksTheMenuWithoutDrawingAndCorrectsOutOfRange)
{
    Show(*Tone(50));
    window->SaveToMemory1();
    // The frame's cache key identifies the last image, so an unchanged key shows that SetPlotType
    // published nothing.
    const qint64 drawn = view->LastFrame().image.cacheKey();
    window->SetPlotType(2);
    EXPECT_EQ(window->plotType, 2);
    EXPECT_FALSE(window->memoryOn[0]);
    EXPECT_TRUE(MenuChecked(IDM_TD_UNWRAPPED_PHASE));
    EXPECT_EQ(view->LastFrame().image.cacheKey(), drawn);
    // The y axis type stays log magnitude until the next draw.
    EXPECT_EQ(window->yAxisType, AXIS_MAG_DBM);  // still the log magnitude drawn
    // An out-of-range type falls back to 0, log magnitude.
    window->SetPlotType(9);
    EXPECT_EQ(window->plotType, 0);
    EXPECT_TRUE(MenuChecked(IDM_TD_LOG_MAG));
}

TEST_F(TimeDomainWindow, MarkerSnapsToSamplesAndTheArrowsStepWithinTheBlock)
{
    // A rate whose sample times are exact binary fractions, so halves are halves.
    constexpr double kInterval = 1.0 / 1024;
    auto block = Tone(10);
    block->SetSampleRate(1024);
    Show(*block);
    const auto dBm = Values(block->MakeCopyOfMagdBm());
    const auto at = [](double samples) { return kStart + samples * kInterval; };

    // The marker snaps to the nearest sample, with halves rounded away from zero: 3.4 goes to
    // sample 3 and 4.5 to sample 5. markerY then takes that sample's dBm value.
    PlaceMarker(at(3.4));
    EXPECT_TRUE(window->markerOn);
    EXPECT_EQ(window->markerX, at(3));
    EXPECT_EQ(window->markerY, dBm[3]);
    PlaceMarker(at(4.5));  // halves away from zero
    EXPECT_EQ(window->markerX, at(5));

    Key(Qt::Key_Left);
    EXPECT_EQ(window->markerX, at(4));
    // The arrow keys step one sample and stop at the block's ends: eight steps right from sample 4
    // stop at 9, and twelve steps left stop at 0.
    for (int i = 0; i < 8; ++i)
        Key(Qt::Key_Right);
    EXPECT_EQ(window->markerX, at(9));  // stays at the last sample
    EXPECT_EQ(window->markerY, dBm[9]);
    for (int i = 0; i < 12; ++i)
        Key(Qt::Key_Left);
    EXPECT_EQ(window->markerX, at(0));
    EXPECT_EQ(window->markerY, dBm[0]);

    // Beyond the block the marker goes off; off, the arrows do nothing.
    PlaceMarker(at(9.5));
    EXPECT_FALSE(window->markerOn);
    Key(Qt::Key_Right);
    EXPECT_FALSE(window->markerOn);
    PlaceMarker(at(-0.6));
    EXPECT_FALSE(window->markerOn);
}

TEST_F(TimeDomainWindow, MarkerIsOffInQVsIAndReadsTheComplexSampleInIAndQ)
{
    const auto block = Tone(10);
    Command(IDM_TD_Q_VS_I);
    Show(*block);
    Command(ID_PLOT_PLACE_MARKER);
    CWPlotInput press;
    press.type = CWPlotInput::Type::MouseDown;
    press.point = { 200, 100 };
    window->OnViewInput(press);
    EXPECT_FALSE(window->markerOn);

    Command(IDM_TD_I_AND_Q);
    window->OnViewInput(press);
    ASSERT_TRUE(window->markerOn);
    EXPECT_TRUE(window->markerIsComplex);
    // The sample index is recovered from markerX, as (time - start) × rate rounded to the nearest
    // sample.
    const int index = static_cast<int>(std::lround((window->markerX - kStart) * kRate));
    const CKComplex sample = block->GetData()[index];
    EXPECT_EQ(window->markerRe, sample.re);
    EXPECT_EQ(window->markerIm, sample.im);
    // markerY is the real part; the read-out shows both parts in exponent form.
    EXPECT_EQ(window->markerY, sample.re);
    wchar_t expected[64];
    std::swprintf(expected, 64, L"(%.3e, j%.3e)", sample.re, sample.im);
    EXPECT_EQ(window->MarkerYText(), expected);

    // Back in a real-valued type the read-out is one value again.
    Command(IDM_TD_PHASE);
    EXPECT_FALSE(window->markerIsComplex);
}

// The marker's read-out lies on an opaque box of the background colour that
// covers each line's whole cell, ascent and descent, also for a line without
// descenders, and so the rows between the two lines: there only the
// read-out's red and the background show, never the grid or a trace under
// it (a 700 x 420 canvas, magnitude and I and Q).
TEST(TimeDomainMarker, ReadOutCoversTheGridAndTracesUnderIt)
{
    const auto view = std::make_shared<CKRecordingPlotView>();
    const auto block = Tone(4000, 37.5);
    for (int type : { IDM_TD_LOG_MAG, IDM_TD_I_AND_Q }) {
        SCOPED_TRACE(type);
        CWPlotCTDWndw window;
        window.Create(view, { 0, 0, 700, 420 });
        window.OnViewInput(CWPlotInput::MakeCommand(type));
        window.SetData(block.get());
        window.DrawPlot();
        // The marker is placed at sample 1234 of the 4000, then drawn in a second pass.
        window.markerX = kStart + 1234 / kRate;
        window.markerOn = true;
        window.UpdateMarker();
        ASSERT_TRUE(window.markerOn);
        window.DrawPlot();
        const QImage image = view->LastFrame().image;
        const CWTextMetrics metrics(window.markerFont);
        // The alpha byte is forced to opaque so the value compares equal to what QImage::pixel
        // reports for an opaque pixel.
        const QRgb background = CWColors::GetRGBColor(window.backgroundColor) | 0xFF000000;
        const std::vector<CWPlotText> placed = window.PlacedTexts();
        // Red pixels in the rectangle; any pixel neither red nor background fails.
        const auto redIn = [&](const QRect& area) {
            int red = 0;
            for (int y = area.top(); y <= area.bottom(); ++y) {
                for (int x = area.left(); x <= area.right(); ++x) {
                    const QRgb pixel = image.pixel(x, y);
                    red += pixel == qRgb(255, 0, 0) ? 1 : 0;
                    if (pixel != qRgb(255, 0, 0) && pixel != background) {
                        ADD_FAILURE() << std::hex << pixel << " at " << std::dec << x << ", " << y;
                        return -1;
                    }
                }
            }
            return red;
        };
        QRect above;
        for (const CWPlotText& text : window.MarkerTexts()) {
            // Every marker text must be among the texts the window placed.
            ASSERT_NE(std::find(placed.begin(), placed.end(), text), placed.end());
            QRect cell = CWTextFit::Box(text, metrics);
            // The cell's height is set to ascent plus descent, so the box covers the full line
            // height even for a line without descenders.
            cell.setHeight(metrics.ascent() + metrics.descent());
            EXPECT_GT(redIn(cell), 0);
            // The rows between this line and the one above, where both stand.
            if (!above.isNull()) {
                // The columns both lines share, from the top of the line above down to the row
                // just before this one. Here only foreign pixels matter: the result is at least 0
                // unless redIn met one.
                EXPECT_GE(redIn(QRect(QPoint(std::max(cell.left(), above.left()), above.top()),
                              QPoint(std::min(cell.right(), above.right()), cell.top() - 1))),
                    0);
            }
            above = cell;
        }
    }
}

// Before any block the frame carries the captions of the chosen type.
TEST_F(TimeDomainWindow, AnEmptyPlotShowsTheCaptionsOfItsType)
{
    EXPECT_EQ(window->xCaption, L"Time (sec)");
    EXPECT_EQ(window->yCaption, L"Magnitude (dBm)");
    // Choosing a plot type republishes the empty frame, so the frame count grows and the captions
    // change before any block arrives.
    const int frames = view->FrameCount();
    Command(IDM_TD_PHASE);
    EXPECT_GT(view->FrameCount(), frames);
    EXPECT_EQ(window->yCaption, L"Phase (deg)");
    window->SetIQNames(true);
    Command(IDM_TD_Q_VS_I);
    EXPECT_EQ(window->xCaption, L"I");
    EXPECT_EQ(window->yCaption, L"Q");
}

TEST_F(TimeDomainWindow, AnEmptyBlockLeavesTheWindowEmpty)
{
    CKCArrayTD empty;
    empty.SetSampleRate(kRate);
    // An empty block and then a null pointer both leave the window with no block and no data.
    Show(empty);
    window->SetData(nullptr);
    window->DrawPlot();
    EXPECT_FALSE(window->HasBlock());
    EXPECT_FALSE(window->hasData);
    // Only the empty frame: no trace.
    const QImage blank = view->LastFrame().image;
    // No pixel of the whole frame may be in palette entry 9.
    for (int y = 0; y < blank.height(); ++y) {
        for (int x = 0; x < blank.width(); ++x)
            ASSERT_NE(blank.pixel(x, y), CWColors::GetRGBColor(9)) << x << "," << y;
    }

    // After a block, an empty one drops the copy and draws nothing new.
    Show(*Tone(20));
    const int frames = view->FrameCount();
    // After a real block, an empty one drops the copy and publishes no frame.
    Show(empty);
    EXPECT_FALSE(window->HasBlock());
    EXPECT_EQ(view->FrameCount(), frames);
}

TEST_F(TimeDomainWindow, DerivativeOfAConstantOrOneSampleDrawsAVisibleTrace)
{
    // Forty equal samples make the derivative of the unwrapped phase zero throughout; a single
    // sample has no derivative span at all.
    const std::vector<CKComplex> constant(40, CKComplex(0.3f, -0.1f));
    CKCArrayTD flat;
    flat.Set(constant.data(), 40, kRate, 0.0);
    CKCArrayTD single;
    single.Set(constant.data(), 1, kRate, 0.0);
    Command(IDM_TD_DERIV_UNWRAPPED_PHASE);
    for (const CKCArrayTD* block : { &flat, &single }) {
        SCOPED_TRACE(block->GetNumPoints());
        Show(*block);
        // The limits must straddle 0 with a non-empty x range, and the pixel scales must stay
        // finite, so a zero-width range is never divided by.
        EXPECT_LT(window->yMin, 0.0);
        EXPECT_GT(window->yMax, 0.0);
        EXPECT_LT(window->xMin, window->xMax);
        EXPECT_TRUE(std::isfinite(window->yPixelsPerUnit) && std::isfinite(window->xPixelsPerUnit));
        // A trace lies on the row of 0 Hz.
        int x = 0;
        int y = 0;
        window->ValueToPixel(0.0, 0.0, x, y);
        const QImage image = view->LastFrame().image;
        const QRgb trace = CWColors::GetRGBColor(window->datasetColor[0]);
        int onRow = 0;
        // The trace's colour is counted along the 0 Hz row inside the plot area's columns.
        for (int column = 68; column < 369; ++column)
            onRow += image.pixel(column, y) == trace;
        // One sample makes no line, but the plot around it is drawn.
        EXPECT_GT(onRow, block->GetNumPoints() > 1 ? 250 : -1);
        EXPECT_NE(image.pixel(200, y - 3), trace);
        EXPECT_EQ(image.pixel(67, 100), CWColors::GetRGBColor(window->gridColor));
    }
}

TEST_F(TimeDomainWindow, ToneCrossesThePlotWhereTheMappingSays)
{
    // One cycle of I over 400 samples in a fixed frame of +-0.5.
    const auto block = Tone(400, 1.0);
    window->SetIQNames(true);
    Command(IDM_TD_I_AND_Q);
    // Fixed limits of ±0.6 around the 0.5 amplitude keep the whole tone inside the frame.
    window->autoScaleY = false;
    window->yMin = -0.6;
    window->yMax = 0.6;
    Show(*block);
    const QImage image = view->LastFrame().image;
    const QRgb iColor = CWColors::GetRGBColor(window->datasetColor[0]);
    const QRgb qColor = CWColors::GetRGBColor(window->datasetColor[1]);
    // Samples where I is steep or flat, away from the crossings with Q.
    for (int k : { 10, 80, 150, 190, 230, 330, 390 }) {
        SCOPED_TRACE(k);
        const double t = kStart + k / kRate;
        const float i = block->GetData()[k].re;
        int x = 0;
        int y = 0;
        // ValueToPixel is asserted to succeed for these in-frame values; the trace must then lie
        // within one row of the mapped point.
        ASSERT_TRUE(window->ValueToPixel(t, i, x, y));
        bool found = false;
        for (int dy = -1; dy <= 1; ++dy)
            found = found || image.pixel(x, y + dy) == iColor;
        EXPECT_TRUE(found);
        // Nowhere near: ten rows off the trace is background or Q.
        const QRgb away = image.pixel(x, y + (i > 0 ? 10 : -10));
        EXPECT_TRUE(away != iColor || away == qColor);
    }
}

TEST_F(TimeDomainWindow, EachPlotTypeDrawsThePlainRenderingOfItsTraces)
{
    // A noisy tone, so that every type has dense columns, wraps and jumps.
    auto block = Tone(6000, 40.0);
    CKCArrayTD& samples = *block;
    for (int k = 0; k < samples.GetNumPoints(); k += 7)
        samples.GetData()[k].re += 0.05f * static_cast<float>((k * 7919) % 13 - 6);
    // The grid is turned off so that it cannot hide a trace difference.
    window->gridOn = false;
    for (int type = 0; type < CWPlotCTDWndw::kNumPlotTypes; ++type) {
        SCOPED_TRACE(type);
        window->SetPlotType(type);
        window->autoScaleY = true;
        Show(*block);
        const QImage drawn = view->LastFrame().image;
        // The same plot without its traces, then each trace the plain way.
        for (int i = 0; i < window->numDatasets; ++i)
            window->linesOn[i] = false;
        window->Repaint();
        QImage plain = view->LastFrame().image.copy();
        for (int i = 0; i < window->numDatasets; ++i) {
            // Each set's lines are turned back on so the next type starts with traces drawn.
            window->linesOn[i] = true;
            const int count = window->numPoints[i];
            std::vector<int> x(count);
            std::vector<int> y(count);
            // Each set is mapped through the window's own MapToPoints, using the double or float x
            // array it holds.
            if (window->xDataType[i] == CWPlot2D::kDoubleData)
                window->MapToPoints(window->xDoubleData[i].data(), window->yFloatData[i].data(), x.data(), y.data(), count);
            else
                window->MapToPoints(window->xFloatData[i].data(), window->yFloatData[i].data(), x.data(), y.data(), count);
            std::vector<QPoint> points;
            for (int k = 0; k < count; ++k)
                points.emplace_back(x[k], y[k]);
            CKPlainLines::Polyline(plain, points, CWColors::GetRGBColor(window->datasetColor[i]));
        }
        // The window's drawing must match CKPlainLines' polyline through the same points, pixel
        // for pixel.
        EXPECT_TRUE(drawn == plain);
    }
}

// ---- Save IQ Data ----

// How a format keeps a block: whether it holds the time of the first
// sample, whether it stores the samples scaled to a peak of 1, and how close
// the samples come back (text digits, 16-bit steps and a level written to
// 0.01 dB).
struct SavedFormat {
    // The file name's extension chooses the writer, and reader is the format used to read the file
    // back.
    const char* fileName;
    CKIQFormat reader;
    bool keepsTimeOrigin;
    // Normalised formats store the samples scaled so that the largest magnitude is 1.
    bool normalised;
    // The largest allowed difference between a read-back part and the expected one.
    double sampleTolerance;
};

class SaveIQData : public TimeDomainWindow
{
protected:
    // Gives the folder's path as a wide string for the window, which takes wide file names.
    std::wstring Path(const char* name) const { return CKUtf8::Decode(dir.File(name)); }

    CKTempDir dir;
    CKRecordingPresenter presenter;
};

TEST_F(SaveIQData, EachFormatReadsBackThroughItsReader)
{
    const auto block = Tone(1000, 17.3);
    Show(*block);
    const SavedFormat formats[] = {
        { "a.iqbin", CKIQFormat::IQBin, true, false, 0 },
        { "a.iqtxt", CKIQFormat::IQTxt, false, false, 1e-6 },
        { "a.wvd", CKIQFormat::RSWvdh, false, false, 3e-4 },
        { "a.wv", CKIQFormat::RSWv, false, true, 2e-5 },
        { "a.txt", CKIQFormat::ADIVSATxt, true, false, 1e-6 },
    };
    for (const SavedFormat& format : formats) {
        SCOPED_TRACE(format.fileName);
        // The file name is passed straight in, so the window writes without asking.
        Command(IDM_TD_SAVE_IQ_DATA, Path(format.fileName));
        CKIQReaderSet readers;
        const CKTxtFileSettings txt;
        CKIQFileInfo info;
        // Reading follows the readers' order: name, file info, then data, and finally closing the
        // files.
        readers.SetFileName(format.reader, Path(format.fileName).c_str());
        readers.GetFileInfo(format.reader, txt, info);
        CKIQDataRecord record;
        // blockRead is cleared so that the whole file is read into record.data.
        record.blockRead = false;
        readers.ReadFileData(format.reader, txt, record);
        readers.CloseDataFiles();
        ASSERT_TRUE(record.data);
        const CKCArrayTD& read = *record.data;
        ASSERT_EQ(read.GetNumPoints(), block->GetNumPoints());
        // The rate may differ by one part in 10^9 after the round trip; the centre frequency must
        // come back exactly.
        EXPECT_NEAR(read.GetSampleRate(), kRate, kRate * 1e-9);
        EXPECT_DOUBLE_EQ(read.GetCenterFreq(), kCenter);
        EXPECT_DOUBLE_EQ(read.GetTimeOfFirstSample(), format.keepsTimeOrigin ? kStart : 0.0);
        // For normalised formats the expected samples are the block scaled by 1 over its peak
        // magnitude.
        const double scale = format.normalised ? 1 / CKArrayMath::FindMaxMag(block->GetData(), 1000) : 1;
        double worst = 0;
        for (int k = 0; k < read.GetNumPoints(); ++k) {
            worst = std::max(worst, std::fabs(read.GetData()[k].re - scale * block->GetData()[k].re));
            worst = std::max(worst, std::fabs(read.GetData()[k].im - scale * block->GetData()[k].im));
        }
        EXPECT_LE(worst, format.sampleTolerance);
    }
    // The .wv writer scales to full scale in its own buffer, not in the block.
    for (int k = 0; k < block->GetNumPoints(); ++k) {
        // The window's copy must be unchanged after all five saves, sample for sample.
        ASSERT_EQ(window->inputData->GetData()[k].re, block->GetData()[k].re);
        ASSERT_EQ(window->inputData->GetData()[k].im, block->GetData()[k].im);
    }
    // Writing the .wvd name also leaves a .wvh file in the folder.
    EXPECT_TRUE(std::filesystem::exists(dir.File("a.wvh")));
    EXPECT_TRUE(presenter.Errors().empty());
    EXPECT_TRUE(presenter.MessageBoxes().empty());
}

TEST_F(SaveIQData, TheCommandAsksForANameFirst)
{
    Command(IDM_TD_SAVE_IQ_DATA);
    const auto asked = view->LastCall("AskFileName");
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->id, IDM_TD_SAVE_IQ_DATA);
    // The request offers IQ data.iqbin with filter 0 of six.
    EXPECT_EQ(asked->request.defaultName, L"IQ data.iqbin");
    EXPECT_EQ(asked->request.selectedFilter, 0);
    ASSERT_EQ(asked->request.filters.size(), 6u);
    EXPECT_EQ(asked->request.filters[4].description, L"R&S wv File");
    ASSERT_TRUE(asked->request.onFilterChanged);
    // Changing the filter in the dialog swaps the name's extension, here .iqbin to .wv for filter
    // 4.
    EXPECT_EQ(asked->request.onFilterChanged(4, L"IQ data.iqbin"), L"IQ data.wv");
}

TEST_F(SaveIQData, ANameNoWriterTakesSavesNothingAndSaysSo)
{
    Show(*Tone(100));
    // An unknown extension writes nothing and warns once through a message box, not as an error.
    Command(IDM_TD_SAVE_IQ_DATA, Path("a.dat"));
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
    const auto boxes = presenter.MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"Unsupported file type: nothing was saved.");
    EXPECT_EQ(boxes[0].type, CKMessageBox::kWarning);

    // A failing writer is shown with the file's name and its trace; the plot stays.
    Command(IDM_TD_SAVE_IQ_DATA, Path("no such folder/a.iqbin"));
    const auto errors = presenter.Errors();
    ASSERT_EQ(errors.size(), 1u);
    // The error names the failing file type, the system's reason and the full path.
    EXPECT_EQ(errors[0].GetMessageUTF8(),
        "Error creating the output IQ binary file.\nNo such file or directory.\nFile: "
            + dir.File("no such folder/a.iqbin"));
    // The error's call stack includes both the writer and the command handler.
    EXPECT_NE(errors[0].GetCallStack().find("CWPlotCTDWndw::SaveIQDataToFile"), std::string::npos);
    EXPECT_NE(errors[0].GetCallStack().find("CWPlotCTDWndw::OnSaveIQData"), std::string::npos);
    EXPECT_TRUE(window->HasBlock());
}

TEST_F(SaveIQData, WithoutABlockNothingIsWritten)
{
    // Without a block nothing is written, and the call still returns true.
    EXPECT_TRUE(window->SaveIQDataToFile(Path("a.iqbin").c_str()));
    EXPECT_FALSE(std::filesystem::exists(dir.File("a.iqbin")));
    Show(*Tone(10));
    // With a block, a null file name raises a CKError, which CatchError returns instead of letting
    // it end the test.
    const CKError error = CatchError([&] { window->SaveIQDataToFile(nullptr); });
    EXPECT_EQ(error.GetMessage(), L"Null pointer to file name.");
}

} // namespace
