// Every window that saves a file, on a full disk: the error says that no
// space is left and which file, below the writer's own message.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plotting/CWPlot2DToolWndw.h"
#include "plotting/CWPlotCTDWndw.h"
#include "plotting/CWPlotCorrWndw.h"
#include "plotting/CWPlotImageFile.h"
#include "plotting/CWPlotPersSpecWndw.h"
#include "plotting/CWPlotSpgmWndw.h"
#include "plotting/tests/CWImageWindowTestSupport.h"
#include "resources/CKMenuTemplates.h"
#include "tests/support/CKRecordingPresenter.h"
#include "tests/support/CKTinyFileSystem.h"

namespace {

constexpr CKRect kClient { 0, 0, 430, 330 };
constexpr CKRect kCanvas { 30, 0, 430, 330 };

// A window of each kind with something to save.
std::unique_ptr<CWPlotWindow> ToolWindow(const std::shared_ptr<CKRecordingPlotView>& view)
{
    auto window = std::make_unique<CWPlot2DToolWndw>(0);
    window->Create(view, kClient);
    const std::vector<float> x { 0, 1, 2 };
    const std::vector<float> y { 1, -1, 0.5f };
    // Three x-y points in one dataset give both the x-y image and the x-y data saves something to
    // write.
    window->SetDatasetData(x.data(), y.data(), 3, 1);
    window->Repaint();
    return window;
}

std::unique_ptr<CWPlotWindow> TimeDomainWindow(const std::shared_ptr<CKRecordingPlotView>& view)
{
    auto window = std::make_unique<CWPlotCTDWndw>();
    window->Create(view, kClient);
    // The block TwoTones returns is destroyed at the end of this statement. Only the pointer
    // reaches SetData.
    window->SetData(TwoTones(256, 1e4, 2e4).get());
    window->DrawPlot();
    return window;
}

std::unique_ptr<CWPlotWindow> CorrelationWindow(const std::shared_ptr<CKRecordingPlotView>& view)
{
    auto window = std::make_unique<CWPlotCorrWndw>();
    window->Create(view, kClient);
    window->SetData(TwoTones(21, 1e4, 2e4).get());
    window->DrawPlot();
    return window;
}

// One maker serves both the spectrogram and the persistence windows. It relies only on Create,
// Resize, SetInputData and Repaint.
template <class Window>
std::unique_ptr<CWPlotWindow> ImageWindow(const std::shared_ptr<CKRecordingPlotView>& view)
{
    auto window = std::make_unique<Window>();
    window->Create(view, kClient);
    Resize(*window, { kClient.right, kClient.bottom }, kCanvas);
    window->SetInputData(TwoTones(1 << 12, -2e5, 1.5e5).get());
    window->Repaint();
    return window;
}

struct Saver {
    const char* what;
    std::function<std::unique_ptr<CWPlotWindow>(const std::shared_ptr<CKRecordingPlotView>&)> make;
    int command;
    const char* typed;      // the name the user gives
    const char* saved;      // the file's name, with the extension the filter adds
    const char* message;    // the writer's own
};

TEST(PlotSaves, OnAFullDiskEveryWindowSaysNoSpaceIsLeftAndNamesTheFile)
{
    // All five time-domain rows use the same command and differ only in the extension typed, so
    // the name alone picks the writer and its message.
    const Saver savers[] = {
        { "x-y image", ToolWindow, IDM_PLOT_SAVE_IMAGE, "plot", "plot.png", "Error saving image file." },
        { "x-y data", ToolWindow, IDM_PLOT_SAVE_DATA, "data.txt", "data.txt", "Error writing output file." },
        { "time domain, .iqbin", TimeDomainWindow, IDM_TD_SAVE_IQ_DATA, "a.iqbin", "a.iqbin",
            "Error writing the header to an IQ binary file." },
        { "time domain, .iqtxt", TimeDomainWindow, IDM_TD_SAVE_IQ_DATA, "a.iqtxt", "a.iqtxt",
            "Error writing to the IQTxt file." },
        { "time domain, .wv", TimeDomainWindow, IDM_TD_SAVE_IQ_DATA, "a.wv", "a.wv", "Error writing to R&S wv file." },
        { "time domain, .wvd", TimeDomainWindow, IDM_TD_SAVE_IQ_DATA, "a.wvd", "a.wvd",
            "Error writing to R&S wvh header file." },
        { "time domain, ADI text", TimeDomainWindow, IDM_TD_SAVE_IQ_DATA, "a.txt", "a.txt",
            "Error writing header to ADI VSA txt file." },
        { "correlation, .iqbin", CorrelationWindow, IDM_CORR_SAVE_COEFF, "c.iqbin", "c.iqbin",
            "Error writing the header to an IQ binary file." },
        { "correlation, .iqtxt", CorrelationWindow, IDM_CORR_SAVE_COEFF, "c.iqtxt", "c.iqtxt",
            "Error writing to the IQTxt file." },
        { "spectrogram image", ImageWindow<CWPlotSpgmWndw>, IDM_SPGM_SAVE_IMAGE, "s", "s.png",
            "Error saving image file." },
        { "persistence image", ImageWindow<CWPlotPersSpecWndw>, IDM_PERS_SAVE_IMAGE, "p", "p.png",
            "Error saving image file." },
    };
    // The full disk may not be available where the test runs. The test is then skipped with the
    // reason given, rather than failed.
    CKTinyFileSystem disk(CKTinyFileSystem::Kind::Full);
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Why();
    // Each row gets its own presenter, view and window, so no error or state carries over from one
    // save to the next.
    for (const Saver& saver : savers) {
        SCOPED_TRACE(saver.what);
        CKRecordingPresenter presenter;
        const auto view = std::make_shared<CKRecordingPlotView>();
        const std::unique_ptr<CWPlotWindow> window = saver.make(view);
        const std::string typed = disk.File(saver.typed);
        // Each char is widened to one wchar_t. The typed path therefore comes through unchanged
        // only when it is ASCII. The PNG filter is the one that appends ".png" to the image names.
        Command(*window, saver.command, std::wstring(typed.begin(), typed.end()), CWPlotImageFile::kPng);
        const std::vector<CKError> errors = presenter.Errors();
        // ASSERT returns from the whole test, so a count other than one stops all later rows too.
        // errors[0] is never read when there is no error.
        ASSERT_EQ(errors.size(), 1u);
        // The file named is the saved name, after the extension is added. For the first row the
        // message ends "File: " and the full path of plot.png.
        EXPECT_EQ(errors[0].GetMessageUTF8(),
            saver.message + std::string("\nNo space left on device.\nFile: ") + disk.File(saver.saved));
    }
}

} // namespace
