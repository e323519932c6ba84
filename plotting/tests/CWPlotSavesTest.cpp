// Every window that saves a file: the name and format an image gets, and
// what a save that cannot be made says (on a full disk, onto a FIFO): the
// cause and the file, below the writer's own message.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "plotting/CWPlot2DToolWndw.h"
#include "plotting/CWPlotCTDWndw.h"
#include "plotting/CWPlotCorrWndw.h"
#include "plotting/CWPlotImageFile.h"
#include "plotting/CWPlotPersSpecWndw.h"
#include "plotting/CWPlotSAWndw.h"
#include "plotting/CWPlotSpgmWndw.h"
#include "plotting/tests/CWImageWindowTestSupport.h"
#include "resources/CKMenuTemplates.h"
#include "tests/support/CKRecordingPresenter.h"
#include "tests/support/CKTempDir.h"
#include "tests/support/CKTinyFileSystem.h"
#include "tests/support/CKWatchdog.h"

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
    window->SetDatasetData(x.data(), y.data(), 3, 1);
    window->Repaint();
    return window;
}

std::unique_ptr<CWPlotWindow> TimeDomainWindow(const std::shared_ptr<CKRecordingPlotView>& view)
{
    auto window = std::make_unique<CWPlotCTDWndw>();
    window->Create(view, kClient);
    window->SetData(TwoTones(256, 1e4, 2e4).get());
    window->DrawPlot();
    return window;
}

std::unique_ptr<CWPlotWindow> SpectrumWindow(const std::shared_ptr<CKRecordingPlotView>& view)
{
    auto window = std::make_unique<CWPlotSAWndw>(L"Spectrum 1");
    window->Create(view, kClient);
    const std::unique_ptr<CKCArrayTD> block = TwoTones(1 << 12, 1e4, 2e4);
    window->SetData(block.get());
    window->ComputeSpectrum();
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

using WindowMaker = std::function<std::unique_ptr<CWPlotWindow>(const std::shared_ptr<CKRecordingPlotView>&)>;

struct Saver {
    const char* what;
    WindowMaker make;
    int command;
    const char* typed;      // the name the user gives
    const char* saved;      // the file's name, with the extension the filter adds
    const char* message;    // the writer's own when a write fails
    const char* refusal;    // the start of the writer's own when the file cannot be made
};

// Every save of every window, the user choosing the PNG filter where there
// is a choice.
std::vector<Saver> EverySave()
{
    constexpr const char* image = "Error saving image file.";
    constexpr const char* iqbin = "Error writing the header to an IQ binary file.";
    constexpr const char* iqbinRefused = "Error creating the output IQ binary file.";
    constexpr const char* iqtxt = "Error writing to the IQTxt file.";
    constexpr const char* iqtxtRefused = "Error creating the output IQTxt file.";
    return {
        { "x-y image", ToolWindow, IDM_PLOT_SAVE_IMAGE, "plot", "plot.png", image, image },
        { "x-y data", ToolWindow, IDM_PLOT_SAVE_DATA, "data.txt", "data.txt", "Error writing output file.",
            "Error creating output file." },
        { "time domain, .iqbin", TimeDomainWindow, IDM_TD_SAVE_IQ_DATA, "a.iqbin", "a.iqbin", iqbin, iqbinRefused },
        { "time domain, .iqtxt", TimeDomainWindow, IDM_TD_SAVE_IQ_DATA, "a.iqtxt", "a.iqtxt", iqtxt, iqtxtRefused },
        { "time domain, .wv", TimeDomainWindow, IDM_TD_SAVE_IQ_DATA, "a.wv", "a.wv", "Error writing to R&S wv file.",
            "Error creating R&S wv file." },
        { "time domain, .wvd", TimeDomainWindow, IDM_TD_SAVE_IQ_DATA, "a.wvd", "a.wvd",
            "Error writing to R&S wvh header file.", "Error creating R&S wvd data file: " },
        { "time domain, ADI text", TimeDomainWindow, IDM_TD_SAVE_IQ_DATA, "a.txt", "a.txt",
            "Error writing header to ADI VSA txt file.", "Error creating ADI VSA txt file." },
        { "correlation, .iqbin", CorrelationWindow, IDM_CORR_SAVE_COEFF, "c.iqbin", "c.iqbin", iqbin, iqbinRefused },
        { "correlation, .iqtxt", CorrelationWindow, IDM_CORR_SAVE_COEFF, "c.iqtxt", "c.iqtxt", iqtxt, iqtxtRefused },
        { "spectrogram image", ImageWindow<CWPlotSpgmWndw>, IDM_SPGM_SAVE_IMAGE, "s", "s.png", image, image },
        { "persistence image", ImageWindow<CWPlotPersSpecWndw>, IDM_PERS_SAVE_IMAGE, "p", "p.png", image, image },
    };
}

// Runs the save as the user would, with the name typed into the file dialog
// (UTF-8 text) and the PNG filter; the errors shown.
std::vector<CKError> Save(const Saver& saver, const std::string& typed)
{
    CKRecordingPresenter presenter;
    const auto view = std::make_shared<CKRecordingPlotView>();
    const std::unique_ptr<CWPlotWindow> window = saver.make(view);
    Command(*window, saver.command, std::wstring(typed.begin(), typed.end()), CWPlotImageFile::kPng);
    return presenter.Errors();
}

TEST(PlotSaves, OnAFullDiskEveryWindowSaysNoSpaceIsLeftAndNamesTheFile)
{
    CKTinyFileSystem disk(CKTinyFileSystem::Kind::Full);
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Why();
    for (const Saver& saver : EverySave()) {
        SCOPED_TRACE(saver.what);
        const std::vector<CKError> errors = Save(saver, disk.File(saver.typed));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].GetMessageUTF8(),
            saver.message + std::string("\nNo space left on device.\nFile: ") + disk.File(saver.saved));
    }
}

// A FIFO under the name is never written to nor waited on: with no reader
// its open for writing would fail (or wait, without O_NONBLOCK), and with a
// reader the data would go to it. Either way the save says that the target
// is no regular file.
TEST(PlotSaves, OntoAFifoEveryWindowSaysItIsNotARegularFile)
{
    CKWatchdog watchdog(60);
    for (const bool withReader : { false, true }) {
        for (const Saver& saver : EverySave()) {
            SCOPED_TRACE(std::string(saver.what) + (withReader ? ", a reader waiting" : ", no reader"));
            CKTempDir dir;
            const std::string fifo = dir.File(saver.saved);
            ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
            const int reader = withReader ? ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK) : -1;
            const std::vector<CKError> errors = Save(saver, dir.File(saver.typed));
            ASSERT_EQ(errors.size(), 1u);
            const std::string message = errors[0].GetMessageUTF8();
            const size_t cause = message.find('\n');
            EXPECT_TRUE(message.substr(0, cause).starts_with(saver.refusal)) << message;
            EXPECT_EQ(message.substr(cause), "\nNot a regular file.\nFile: " + fifo);
            if (withReader) {
                char byte = 0;
                EXPECT_EQ(::read(reader, &byte, 1), 0) << "nothing was written, and the writer has gone";
                ::close(reader);
            }
            EXPECT_TRUE(std::filesystem::is_fifo(fifo));
        }
    }
}

// The first n bytes of a file; none when there is no such file.
std::string Head(const std::filesystem::path& file, size_t n)
{
    std::ifstream in(file, std::ios::binary);
    std::string bytes(n, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(n));
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

// Every window's Save Image: a name that ends in an image extension is
// written in that format under that name, whatever filter is chosen; any
// other name gets the chosen filter's extension.
TEST(PlotSaves, AnImageTakesTheFormatItsNameEndsInOrElseTheFilters)
{
    constexpr std::string_view png = "\x89PNG\r\n\x1a\n", jpeg = "\xff\xd8\xff", gif = "GIF8", bmp = "BM";
    const struct {
        const char* typed;
        int filter;
        const char* saved;
        std::string_view magic;
    } cases[] = {
        { "a.png", CWPlotImageFile::kJpeg, "a.png", png },
        { "b", CWPlotImageFile::kJpeg, "b.jpg", jpeg },
        { "c.GIF", CWPlotImageFile::kBmp, "c.GIF", gif },            // in any case
        { "d.jpeg", CWPlotImageFile::kPng, "d.jpeg", jpeg },
        { "e.Bmp", CWPlotImageFile::kGif, "e.Bmp", bmp },
        { "f.png.v2", CWPlotImageFile::kBmp, "f.png.v2.bmp", bmp },  // only the end of the name counts
        { "g.gif/h", CWPlotImageFile::kPng, "g.gif/h.png", png },    // and only the file's own name
    };
    const struct {
        const char* what;
        WindowMaker make;
        int command;
    } windows[] = {
        { "x-y", ToolWindow, IDM_PLOT_SAVE_IMAGE },
        { "time domain", TimeDomainWindow, IDM_PLOT_SAVE_IMAGE },
        { "spectrum", SpectrumWindow, IDM_PLOT_SAVE_IMAGE },
        { "correlation", CorrelationWindow, IDM_PLOT_SAVE_IMAGE },
        { "spectrogram", ImageWindow<CWPlotSpgmWndw>, IDM_SPGM_SAVE_IMAGE },
        { "persistence", ImageWindow<CWPlotPersSpecWndw>, IDM_PERS_SAVE_IMAGE },
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.what);
        CKRecordingPresenter presenter;
        const auto view = std::make_shared<CKRecordingPlotView>();
        const std::unique_ptr<CWPlotWindow> window = w.make(view);
        CKTempDir dir;
        std::filesystem::create_directory(dir.Path() / "g.gif");
        std::set<std::string> expected { "g.gif" };
        for (const auto& c : cases) {
            const std::string typed = dir.File(c.typed);
            Command(*window, w.command, std::wstring(typed.begin(), typed.end()), c.filter);
            EXPECT_EQ(Head(dir.Path() / c.saved, c.magic.size()), c.magic) << c.typed;
            expected.insert(c.saved);
        }
        std::set<std::string> written;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path()))
            written.insert(std::filesystem::relative(entry.path(), dir.Path()).string());
        EXPECT_EQ(written, expected);
        EXPECT_TRUE(presenter.Errors().empty());
    }
}

} // namespace
