// Settings a plot window's computation refuses, recalled from a settings file:
// during the run each is shown once (not per block), the window keeps its
// last picture with a line saying its settings are refused, Stop ends the
// run at once, and after a valid setting made in the window's own dialog the
// next run updates the window again.

#include "tests/e2e/CKEndToEndFixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QTest>

#include <cctype>
#include <ostream>

#include "core/gui/CWDialogBuilder.h"
#include "plotting/gui/CWPlotCanvas.h"
#include "resources/CKDialogTemplates.h"

namespace {

using namespace std::chrono_literals;

struct Refusal {
    const char* name;
    CWRovanPlotKind kind;
    std::string lines;   // the settings file's keys
    std::string message;
    QString menuItem;    // the window's settings dialog
    int autoBox;         // checked in that dialog to mend the setting
    int accept;
};

void PrintTo(const Refusal& refusal, std::ostream* out)
{
    *out << refusal.name;
}

const Refusal kRefusals[] {
    { "crossed start and stop", CWRovanPlotKind::Spectrum,
        "PlotSpectrum1:Auto freq limits on = 0\r\nPlotSpectrum1:Start freq = 5.000000e+05\r\n"
        "PlotSpectrum1:Stop freq = -5.000000e+05\r\n",
        "Invalid frequency limits.", "Spectrum Settings...", IDC_SA_AUTO_FREQ, IDC_SA_ACCEPT },
    { "RBW 0", CWRovanPlotKind::Spectrum, "PlotSpectrum1:Auto RBW on = 0\r\nPlotSpectrum1:RBW = 0.000000e+00\r\n",
        "Invalid resolution bandwidth.", "Spectrum Settings...", IDC_SA_AUTO_RBW, IDC_SA_ACCEPT },
    { "spectrogram RBW too large", CWRovanPlotKind::Spgm, "PlotSpgm1:Auto RBW = 0\r\nPlotSpgm1:RBW = 5.000000e+06\r\n",
        "RBW too large. Please select a smaller value.", "Settings...", IDC_SPGM_RBW_AUTO, IDC_SPGM_ACCEPT },
    { "persistence limits outside the band", CWRovanPlotKind::PersSpec,
        "PlotPersSpec1:Auto freq limits = 0\r\nPlotPersSpec1:Freq min = 2.000000e+06\r\n"
        "PlotPersSpec1:Freq max = 3.000000e+06\r\n",
        "Invalid frequency limits.", "Settings...", IDC_PERS_FREQ_AUTO, IDC_PERS_ACCEPT },
};

// Pixels of the refusal line's band in the plot area the window shows.
int RefusalPixels(const CWPlotCanvas& canvas)
{
    const CWPlotFrame& frame = canvas.Frame();
    const CKRect& r = frame.ui.plotRect;
    int count = 0;
    for (int y = std::max(r.top, 0); y < std::min(r.bottom, frame.image.height()); ++y)
        for (int x = std::max(r.left, 0); x < std::min(r.right, frame.image.width()); ++x)
            count += frame.image.pixel(x, y) == qRgb(0x90, 0, 0) ? 1 : 0;
    return count;
}

class CKEndToEndRefusal : public CKEndToEndFixture, public testing::WithParamInterface<Refusal>
{
protected:
    int Shown(const std::string& message) const
    {
        int n = 0;
        for (const CKError& e : presenter.Errors())
            n += e.GetMessageUTF8() == message ? 1 : 0;
        return n;
    }

    // Recall Settings... of a file holding these lines.
    void RecallSettingsLines(const std::string& lines)
    {
        const std::filesystem::path file = work.Path() / "refused.config";
        CKTempDir::WriteBytes(file, "Settings File v1\r\n" + lines);
        RecallSettingsFile(file);
    }

    bool NewFrames(CWRovanPlotKind kind, int count)
    {
        const int before = FramesShown(kind, 1);
        return PumpUntil([&] { return FramesShown(kind, 1) >= before + count; }, 20s);
    }
};

TEST_P(CKEndToEndRefusal, ShownOnceThenStopAndMend)
{
    const Refusal& c = GetParam();
    WriteStartupFile(MainScenarioSettings() + "PlotPersSpec1:Visible = 1\r\nPlotSpgm1:Visible = 1\r\n");
    StartProgram();
    ASSERT_TRUE(StartAndWaitForBlocks());
    ASSERT_TRUE(NewFrames(c.kind, 3));
    ASSERT_TRUE(presenter.Errors().empty()) << presenter.Errors()[0].GetMessageUTF8();

    // The settings file brings the refused values; during the next run they
    // are shown once over many blocks, with the refusal line over the last
    // picture.
    app->MainWindow()->DoToolbarStop();
    ASSERT_TRUE(WaitEngineState(ENGINE_STATE_STOPPED));
    RecallSettingsLines(MainScenarioSettings() + c.lines);
    ASSERT_TRUE(StartAndWaitForBlocks() || !presenter.Errors().empty());
    ASSERT_TRUE(NewFrames(c.kind, 15));
    EXPECT_TRUE(Eventually([&] { return Shown(c.message); }, 1));
    EXPECT_EQ(presenter.Errors().size(), 1u);
    CWPlotCanvas& canvas = *PlotView(c.kind, 1).Canvas();
    EXPECT_TRUE(Eventually([&] { return RefusalPixels(canvas); }, testing::Gt(100)));

    // Stop ends the run within a second.
    const auto pressed = std::chrono::steady_clock::now();
    app->MainWindow()->DoToolbarStop();
    EXPECT_TRUE(WaitEngineState(ENGINE_STATE_STOPPED, 1s));
    EXPECT_LT(std::chrono::steady_clock::now() - pressed, 1s);

    // A valid setting in the window's dialog, and the next run draws again.
    ChooseFromContextMenu(c.kind, 1, c.menuItem);
    QDialog* dialog = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
        dialog = PlotView(c.kind, 1).findChild<QDialog*>();
        return dialog != nullptr && dialog->isVisible();
    }));
    CWDialogBuilder::Control<QCheckBox>(dialog, c.autoBox)->setChecked(true);
    QTest::mouseClick(CWDialogBuilder::Control<QAbstractButton>(dialog, c.accept), Qt::LeftButton);
    ASSERT_TRUE(PumpUntil([&] { return PlotView(c.kind, 1).findChild<QDialog*>() == nullptr; }));
    ASSERT_TRUE(StartAndWaitForBlocks());
    ASSERT_TRUE(NewFrames(c.kind, 5));
    EXPECT_TRUE(Eventually([&] { return RefusalPixels(canvas); }, 0));
    EXPECT_EQ(presenter.Errors().size(), 1u);

    app->MainWindow()->DoToolbarStop();
    EXPECT_TRUE(WaitEngineState(ENGINE_STATE_STOPPED));
    EXPECT_EQ(Exit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Causes, CKEndToEndRefusal, testing::ValuesIn(kRefusals),
    [](const testing::TestParamInfo<Refusal>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

} // namespace
