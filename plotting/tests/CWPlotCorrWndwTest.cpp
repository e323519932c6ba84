/*
 * Tests the correlation plot window by feeding a synthetic 21-point complex result straight into
 * it and checking what it hands a recording plot view: menu entries, display types with their axes
 * and data arrays, the peak and centre-frequency notations, marker snapping, and saving the
 * coefficients. The fixture creates the window on a 400 x 300 canvas. Show sets the data and then
 * draws, and Command routes a menu id through OnViewInput as the view would. SaveCorrelation adds
 * a temporary directory and a recording presenter so written files and message boxes can be
 * checked.
 */
#include "plotting/CWPlotCorrWndw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/CKFormatUtils.h"
#include "core/CKMessageBox.h"
#include "core/CKUtf8.h"
#include "iqfiles/CKIQBinFile.h"
#include "iqfiles/CKIQFileInfo.h"
#include "iqfiles/CKIQTxtFile.h"
#include "plotting/CKAxisScale.h"
#include "plotting/testsupport/CKRecordingPlotView.h"
#include "resources/CKMenuTemplates.h"
#include "tests/support/CKRecordingPresenter.h"
#include "tests/support/CKTempDir.h"

namespace {

// Sample k sits at kStart + k / kRate, so sample 7 is at 5 microseconds.
constexpr double kRate = 1e6;
constexpr double kStart = -2e-6;

// A correlation result of 21 points: a small ripple with its peak of 0.5 at
// phase 90 degrees on sample 7.
std::unique_ptr<CKCArrayTD> Correlation(double centerFreq = 915e6)
{
    std::vector<CKComplex> samples(21);
    for (int k = 0; k < 21; ++k)
        samples[k] = { 0.02f * static_cast<float>(std::cos(k)), 0.01f * static_cast<float>(k % 3) };
    // This sample has magnitude 0.5 and phase 90 degrees, while every other sample stays below
    // about 0.03 in magnitude, so sample 7 is the unique peak.
    samples[7] = { 0.0f, 0.5f };
    auto block = std::make_unique<CKCArrayTD>();
    block->Set(samples.data(), 21, kRate, kStart);
    block->SetCenterFreq(centerFreq);
    return block;
}

std::vector<float> Values(const std::unique_ptr<CKFArray>& array)
{
    // Copying into a vector lets EXPECT_EQ compare whole arrays element by element.
    return { array->GetData(), array->GetData() + array->GetNumPoints() };
}

// A correlation window fed directly: a 400 x 300 canvas.
class CorrelationWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        view = std::make_shared<CKRecordingPlotView>();
        window = std::make_unique<CWPlotCorrWndw>();
        window->Create(view, { 0, 0, 400, 300 });
    }

    void Show(const CKCArrayTD& block)
    {
        window->SetData(&block);
        window->DrawPlot();
    }

    // With an empty name the window asks the view for one, as the AskFileName check shows; with a
    // name it acts on that file directly.
    void Command(int id, std::wstring fileName = {})
    {
        CWPlotInput input = CWPlotInput::MakeCommand(id);
        input.fileName = std::move(fileName);
        window->OnViewInput(input);
    }

    bool MenuChecked(int id) const
    {
        // The first entry with the id wins; a missing id records a failure without stopping the
        // test and reads as unchecked.
        for (const CWPlotMenuEntry& entry : view->LastFrame().ui.menu) {
            if (entry.id == id)
                return entry.checked;
        }
        ADD_FAILURE() << "no menu item " << id;
        return false;
    }

    // The notation lines as the engine lays them out, top to bottom.
    std::vector<std::wstring> NotationLines() const
    {
        std::vector<std::wstring> lines;
        for (const CWPlotText& text : window->LayoutNotations())
            lines.push_back(text.text);
        return lines;
    }

    std::shared_ptr<CKRecordingPlotView> view;
    std::unique_ptr<CWPlotCorrWndw> window;
};

TEST_F(CorrelationWindow, MenuAddsSaveCoefficientsAndTheDisplayTypes)
{
    std::vector<std::wstring> texts;
    for (const CWPlotMenuEntry& entry : view->LastFrame().ui.menu)
        texts.push_back(entry.text);
    const auto saveData = std::find(texts.begin(), texts.end(), L"Save Formatted Data...");
    // This guarantees that saveData - 1 is a valid element to dereference.
    ASSERT_NE(saveData, texts.begin());
    EXPECT_EQ(*(saveData - 1), L"Save Correlation Coefficient...");
    // The menu ends with an empty-text separator followed by the three display types, and log
    // magnitude is checked by default.
    EXPECT_EQ(std::vector<std::wstring>(texts.end() - 4, texts.end()),
        (std::vector<std::wstring> { L"", L"Log Mag vs Time", L"Linear Mag vs Time", L"Phase vs Time" }));
    EXPECT_TRUE(MenuChecked(IDM_CORR_LOG_MAG));
}

TEST_F(CorrelationWindow, EachDisplayTypeShowsItsValuesAndKeepsTheMemories)
{
    const auto block = Correlation();
    const struct {
        int command;
        int yAxis;
        std::vector<float> y;
    } cases[] = {
        { IDM_CORR_LOG_MAG, AXIS_MAG_DB, Values(block->MakeCopyOfMagdB20()) },
        { IDM_CORR_LINEAR_MAG, AXIS_MAG, Values(block->MakeCopyOfMag()) },
        { IDM_CORR_PHASE, AXIS_PHASE, Values(block->MakeCopyOfPhaseDeg()) },
    };
    Show(*block);
    // Memory 1 is saved once before any switch, so the loop shows that changing type never turns a
    // memory off.
    Command(IDM_PLOT_SAVE_MEMORY1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // Clearing the flag before each command lets the closing check show that a change of type
        // set it again.
        window->autoScaleY = false;
        Command(c.command);
        // The display type is the offset from IDM_CORR_LOG_MAG, so the three ids must be
        // consecutive: 0 log, 1 linear, 2 phase.
        EXPECT_EQ(window->displayType, c.command - IDM_CORR_LOG_MAG);
        EXPECT_TRUE(MenuChecked(c.command));
        EXPECT_EQ(window->xAxisType, AXIS_TIME);
        EXPECT_EQ(window->yAxisType, c.yAxis);
        EXPECT_EQ(window->yFloatData[0], c.y);
        const auto times = block->MakeCopyOfTime();
        EXPECT_EQ(window->xDoubleData[0], std::vector<double>(times->GetData(), times->GetData() + 21));
        EXPECT_TRUE(window->memoryOn[0]);
    }
    // A change of type scales y to the data again; the same type leaves it.
    EXPECT_TRUE(window->autoScaleY);
    window->autoScaleY = false;
    Command(IDM_CORR_PHASE);
    EXPECT_FALSE(window->autoScaleY);

    // An out-of-range type falls back to 0, log magnitude.
    window->SetDisplayType(7);
    EXPECT_EQ(window->displayType, 0);
}

TEST_F(CorrelationWindow, PeakNotationShowsMagnitudeAndPhaseOnThreeLines)
{
    Show(*Correlation());
    EXPECT_TRUE(window->topLeftNotationOn);
    EXPECT_FALSE(window->bottomLeftNotationOn);
    // Magnitude is printed with two decimals and phase with one decimal and a degree sign.
    EXPECT_EQ(NotationLines(), (std::vector<std::wstring> { L"Max", L"0.50", L"90.0\u00B0" }));

    const struct {
        CKComplex peak;
        const wchar_t* text;
    } peaks[] = {
        { { 0.0f, -0.25f }, L"Max|0.25|-90.0\u00B0" },
        { { 0.0f, 0.0f }, L"Max|0.00|0.0\u00B0" },
        { { -1.0f, 0.0f }, L"Max|1.00|180.0\u00B0" },
        { { 3.0f, -4.0f }, L"Max|5.00|-53.1\u00B0" },
        { { 1.0f, -0.0005f }, L"Max|1.00|0.0\u00B0" }, // -0.03 degrees: no "-0.0"
    };
    // The static formatter joins its lines with '|'. For example, (3, -4) gives magnitude 5 and
    // atan2(-4, 3) = -53.13 degrees, printed as -53.1.
    for (const auto& p : peaks)
        EXPECT_EQ(CWPlotCorrWndw::PeakNotation(p.peak), p.text);
}

TEST_F(CorrelationWindow, CentreFrequencyNotationOnRequest)
{
    window->showCenterFreq = true;
    Show(*Correlation(915.25e6));
    EXPECT_TRUE(window->bottomLeftNotationOn);
    wchar_t expected[128];
    // Building the expected text with the same formatter at 1 Hz resolution ties the check to that
    // formatter, while the find below still requires the digits.
    CKFormatUtils::FormatFrequencyWithResolution(915.25e6, expected, 128, 1.0);
    EXPECT_EQ(window->bottomLeftNotation, expected);
    EXPECT_NE(window->bottomLeftNotation.find(L"915.25"), std::wstring::npos);
    EXPECT_EQ(NotationLines().back(), expected);

    // With the flag cleared, a redraw alone removes the bottom-left notation.
    window->showCenterFreq = false;
    window->DrawPlot();
    EXPECT_FALSE(window->bottomLeftNotationOn);
}

TEST_F(CorrelationWindow, MarkerSnapsAndStaysInsideTheResult)
{
    const auto block = Correlation();
    // Linear magnitude makes markerY read the peak magnitude 0.5 directly.
    window->SetDisplayType(1);
    Show(*block);
    window->markerOn = true;
    // A position 7.3 samples past the start snaps to sample 7.
    window->markerX = kStart + 7.3 / kRate;
    window->UpdateMarker();
    EXPECT_NEAR(window->markerX, kStart + 7 / kRate, 1e-15);
    EXPECT_FLOAT_EQ(window->markerY, 0.5f);
    EXPECT_FALSE(window->markerIsComplex);
    CWPlotInput right;
    right.type = CWPlotInput::Type::Key;
    right.key = Qt::Key_Right;
    // Thirty steps from sample 7 would pass the end, but the marker stops on the last sample, 20.
    for (int i = 0; i < 30; ++i)
        window->OnViewInput(right);
    EXPECT_NEAR(window->markerX, kStart + 20 / kRate, 1e-15);
    EXPECT_EQ(window->markerY, window->yFloatData[0][20]);

    // Clearing drops both the block and the data flag.
    window->ClearPlot();
    EXPECT_FALSE(window->HasBlock());
    EXPECT_FALSE(window->hasData);
}

class SaveCorrelation : public CorrelationWindow
{
protected:
    // The temporary directory yields narrow UTF-8 paths, and the window takes wide names.
    std::wstring Path(const char* name) const { return CKUtf8::Decode(dir.File(name)); }

    CKTempDir dir;
    CKRecordingPresenter presenter;
};

TEST_F(SaveCorrelation, OwnFormatsReadBackAndOthersAreRefused)
{
    // With no name the window only opens the file dialog, offering a default binary name and three
    // filters, the first covering every listed extension.
    Command(IDM_CORR_SAVE_COEFF);
    const auto asked = view->LastCall("AskFileName");
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->request.defaultName, L"Corr coeff.iqbin");
    ASSERT_EQ(asked->request.filters.size(), 3u);
    EXPECT_EQ(asked->request.filters[0].pattern, L"*.iqbin *.iqtxt *.txt");

    const auto block = Correlation();
    Show(*block);
    // The extension picks the writer: .iqbin for binary and .iqtxt for text.
    Command(IDM_CORR_SAVE_COEFF, Path("c.iqbin"));
    Command(IDM_CORR_SAVE_COEFF, Path("c.iqtxt"));

    CKIQBinFile bin;
    CKIQFileInfo info;
    bin.SetFileName(Path("c.iqbin").c_str());
    // The binary read-back must reproduce every sample exactly, along with the rate, start time
    // and centre frequency.
    bin.GetFileInfo(dir.File("c.iqbin").c_str(), &info);
    bin.ReadFromFile();
    ASSERT_EQ(bin.data->GetNumPoints(), 21);
    for (int k = 0; k < 21; ++k) {
        EXPECT_EQ(bin.data->GetData()[k].re, block->GetData()[k].re);
        EXPECT_EQ(bin.data->GetData()[k].im, block->GetData()[k].im);
    }
    EXPECT_EQ(info.sampleRate, kRate);
    EXPECT_EQ(bin.data->GetTimeOfFirstSample(), kStart);
    EXPECT_EQ(bin.data->GetCenterFreq(), 915e6);

    CKIQTxtFile txt;
    txt.SetFileName(Path("c.iqtxt").c_str());
    txt.GetFileInfo(dir.File("c.iqtxt").c_str(), &info);
    txt.ReadFromFile();
    ASSERT_EQ(txt.data->GetNumPoints(), 21);
    // The text read-back is checked only at the peak, within float tolerance.
    EXPECT_FLOAT_EQ(txt.data->GetData()[7].im, 0.5f);
    EXPECT_EQ(txt.data->GetCenterFreq(), 915e6);
    // Neither supported save raised any message box.
    EXPECT_TRUE(presenter.MessageBoxes().empty());

    // The dialog offers .txt, but no writer here takes it; nor ".wvd".
    for (const char* name : { "c.txt", "c.wvd" })
        Command(IDM_CORR_SAVE_COEFF, Path(name));
    EXPECT_FALSE(std::filesystem::exists(dir.File("c.txt")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("c.wvd")));
    const auto boxes = presenter.MessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, L"Unsupported file type: nothing was saved.");
    EXPECT_EQ(boxes[1].type, CKMessageBox::kWarning);
    // A refusal is reported as a warning, never as an error.
    EXPECT_TRUE(presenter.Errors().empty());
}

} // namespace
