/*
 * Drives end-to-end runs of the whole application against a board emulator. The constructor
 * prepares a temporary working folder, a filter file, a tone file and an emulator on its own
 * loopback address, and the destructor undoes them in reverse order. A test writes a startup
 * settings file, launches the program, and then uses the helpers to trigger commands, pump events
 * until a condition holds, and compare what the emulator received with the scaled tone. Launch or
 * StartProgram must come before any helper that reaches app, and Exit resets app, so those helpers
 * cannot be used after it.
 */
#include "tests/e2e/CKEndToEndFixture.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>
#include <functional>
#include <random>
#include <stdexcept>

#include "app/CWRovanUIMgrDialogs.h"
#include "plotting/gui/CWPlotCanvas.h"

CKEndToEndFixture::CKEndToEndFixture()
    : previousFolder(std::filesystem::current_path())
{
    setenv("VH_PAUSE_SCALE", "0.02", 1);
    // Points the per-user configuration folder at the fixture's own temporary folder, so a run
    // neither reads nor changes the real user's settings.
    setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
    // Relative paths now resolve inside the work folder; the destructor restores the previous
    // folder.
    std::filesystem::current_path(work.Path());
    std::filesystem::create_directories(work.Path() / "Baseband");
    CKTempDir::WriteBytes(work.Path() / "Baseband" / "AD9361_2Msps.ftr",
        "TX 3 GAIN 0 INT 4\nRX 3 GAIN -6 DEC 4\nBWTX 1000000\nBWRX 1000000\n");

    std::vector<CKComplex> samples(kToneSamples);
    for (int i = 0; i < kToneSamples; ++i) {
        // Every sample lies on a circle of radius 0.5, so the largest absolute in-phase or
        // quadrature value is at most 0.5, which ExpectedTransmit measures rather than assumes.
        const double phase = 2 * M_PI * kToneCycles * i / kToneSamples;
        samples[i] = CKComplex(static_cast<float>(0.5 * std::cos(phase)), static_cast<float>(0.5 * std::sin(phase)));
    }
    tone = std::make_unique<CKCArrayTD>();
    tone->Set(samples.data(), kToneSamples, CKInstrADI::GetXmtrSampleRate(kRateCode), 0.0);
    CKIQBinFile writer;
    writer.SetFileName(CKUtf8::Decode(ToneFile().string()).c_str());
    writer.WriteToFile(tone.get());

    StartEmulatorOnOwnAddress();

    // The recall dialog's file chooser is always this fixture's chooser, whose next name
    // RecallSettingsFile sets before opening the dialog.
    factory.makeSettingsFileView = [this] { return chooser; };
}

CKEndToEndFixture::~CKEndToEndFixture()
{
    // Exit has already reset app when a test ended normally; this covers tests that stopped early.
    if (app)
        app->ExitThreads(std::chrono::seconds(10));
    app.reset();
    // The application's threads are stopped before the emulator, so the board does not vanish
    // under a running connection.
    emulator.Stop();
    std::filesystem::current_path(previousFolder);
}

void CKEndToEndFixture::StartEmulatorOnOwnAddress()
{
    std::mt19937 pick(std::random_device {}());
    std::uniform_int_distribution<int> byte(1, 254);
    for (int attempt = 1;; ++attempt) {
        address = "127." + std::to_string(byte(pick)) + "." + std::to_string(byte(pick)) + "."
            + std::to_string(byte(pick));
        try {
            emulator.Start(address, 30431);
            return;
        } catch (const std::runtime_error&) {
            if (attempt == 50)
                throw;
        }
    }
}

std::string CKEndToEndFixture::MainScenarioSettings(int block) const
{
    // Lines end in CR LF, as WriteStartupFile's header does. The block argument sets the receive
    // sample count that WaitForBlocksAfter's three-block threshold is measured against.
    return "MainWindow:Rect = 40 30 640 730\r\n"
           "Instr:Polydyne:Model = 12\r\n"
           "Instr:Polydyne:Connection type = 1\r\n"
           "Instr:Polydyne:IP address = \"" + address + "\"\r\n"
           "Instr:Polydyne:Xcvr rate = " + std::to_string(kRateCode) + "\r\n"
           "Instr:Polydyne:Rcvr num samples = " + std::to_string(block) + "\r\n"
           "Instr:Polydyne:0:Xmtr on = 1\r\n"
           "Instr:Polydyne:0:Rcvr on = 1\r\n"
           "DataManager:File 0:Input file = \"" + ToneFile().string() + "\"\r\n"
           "PlotTD1:Visible = 1\r\n"
           "PlotSpectrum1:Visible = 1\r\n";
}

void CKEndToEndFixture::WriteStartupFile(const std::string& lines)
{
    std::filesystem::create_directories(UserFolder());
    CKTempDir::WriteBytes(StartupFile(), "Settings File v1\r\n" + lines);
}

void CKEndToEndFixture::Launch()
{
    app = std::make_unique<CWRovanApp>(factory);
    ASSERT_TRUE(app->InitInstance());
}

void CKEndToEndFixture::StartProgram()
{
    Launch();
    // Ready means 25 threads started, each reports ready, and no settings chain is still running,
    // all within 20 seconds.
    ASSERT_TRUE(PumpUntil([this] {
        return app->ThreadsStarted() == 25 && app->MainWindow()->AllThreadsReady()
            && !app->MainWindow()->SettingsChainRunning();
    }, std::chrono::seconds(20)));
}

bool CKEndToEndFixture::StartAndWaitForBlocks()
{
    return WaitForBlocksAfter([this] { app->MainWindow()->DoToolbarStart(); });
}

bool CKEndToEndFixture::WaitForBlocksAfter(const std::function<void()>& action)
{
    // The count is taken before the action, so only blocks read afterwards count; with a count of
    // 1000 before, flowing needs 1000 + 3 * kBlock samples read.
    const uint64_t before = emulator.Buffer("cf-ad9361-lpc").samplesRead;
    const size_t errors = presenter.Errors().size();
    action();
    const auto flowing = [&] {
        return Pane(2) == "Transmitting" && emulator.Buffer("cf-ad9361-lpc").samplesRead >= before + 3 * kBlock;
    };
    // A new error ends the wait early; flowing is evaluated once more, so an error with no data
    // returns false.
    PumpUntil([&] { return flowing() || presenter.Errors().size() > errors; }, std::chrono::seconds(20));
    return flowing();
}

void CKEndToEndFixture::RecallSettingsFile(const std::filesystem::path& file)
{
    // Taking the count first means the wait is for exactly one more chain than had ended before
    // the dialog.
    const int ended = app->MainWindow()->SettingsChainsEnded();
    chooser->next = file.string();
    app->MainWindow()->ShowDialog(UIMGR_DLG_RECALL_SETTINGS);
    // The chain begins once the user-interface manager has passed the name on.
    ASSERT_TRUE(Eventually([&] { return app->MainWindow()->SettingsChainsEnded(); }, ended + 1)) << file;
}

int CKEndToEndFixture::EngineState()
{
    CWUIThread* engine = app->Registry().engineThread;
    // The question is asked on another thread so the event loop keeps pumping while the engine is
    // busy.
    auto asked = std::async(std::launch::async, [engine] {
        int state = 0;
        engine->GetParam(ENGINE_PARAM_STATE, 0, state);
        return state;
    });
    // The engine answers between its steps, which take seconds with huge blocks.
    EXPECT_TRUE(PumpUntil([&] { return asked.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
        std::chrono::seconds(60)));
    return asked.get();
}

bool CKEndToEndFixture::WaitEngineState(int wanted, std::chrono::milliseconds limit)
{
    return PumpUntil([&] { return EngineState() == wanted; }, limit);
}

int CKEndToEndFixture::Exit(std::chrono::milliseconds limit)
{
    // Records how many errors existed when shutdown began, for tests that compare errors raised
    // during shutdown.
    QObject::connect(app->MainWindow(), &CWRovanMainWndw::shutDownStarted,
        [this] { errorsAtShutdown = presenter.Errors().size(); });
    app->MainWindow()->close();
    // The window goes at once; the threads quit after it, one by one.
    EXPECT_FALSE(app->MainWindow()->isVisible());
    // A settings save under way is finished first, as long as it takes.
    EXPECT_TRUE(PumpUntil([this] { return app->MainWindow()->ShutDownOver(); },
        CWRovanMainWndw::kSaveAtExitLimit + std::chrono::seconds(10)));
    // Returns whatever ExitThreads reports after waiting up to limit.
    const int left = app->ExitThreads(limit);
    app.reset();
    return left;
}

std::vector<int16_t> CKEndToEndFixture::ExpectedTransmit() const
{
    float peak = 0.0f;
    for (int i = 0; i < tone->GetNumPoints(); ++i)
        peak = std::max({ peak, std::fabs(tone->GetData()[i].re), std::fabs(tone->GetData()[i].im) });
    // 32767 * 10^(-2/20) is about 26027.9; with a peak of 0.5, a component of 0.5 becomes 26027.9
    // and the cast truncates it to 26027.
    const double amplitude = 32767.0 * std::pow(10.0, -2.0 / 20.0);
    std::vector<int16_t> values;
    // The emulator receives interleaved pairs, in-phase then quadrature for each sample.
    for (int i = 0; i < tone->GetNumPoints(); ++i) {
        values.push_back(static_cast<int16_t>(tone->GetData()[i].re / peak * amplitude));
        values.push_back(static_cast<int16_t>(tone->GetData()[i].im / peak * amplitude));
    }
    return values;
}

std::vector<int16_t> CKEndToEndFixture::Int16s(const std::string& bytes)
{
    // An odd trailing byte is dropped; the bytes are copied in the host's native order.
    std::vector<int16_t> values(bytes.size() / 2);
    std::memcpy(values.data(), bytes.data(), values.size() * 2);
    return values;
}

CWPlotHost& CKEndToEndFixture::PlotView(CWRovanPlotKind kind, int plotSet) const
{
    const QString title = QString::fromStdWString(CWRovanPlotKinds::Title(kind, plotSet));
    // Plot windows are matched only by title, and a missing window throws, so callers need no null
    // check.
    for (QMdiSubWindow* view : app->MainWindow()->PlotArea()->subWindowList())
        if (view->windowTitle() == title)
            return *static_cast<CWPlotHost*>(view);
    throw std::runtime_error("no plot window " + title.toStdString());
}

int CKEndToEndFixture::FramesShown(CWRovanPlotKind kind, int plotSet) const
{
    return PlotView(kind, plotSet).Canvas()->FramesShown();
}

bool CKEndToEndFixture::ErrorRecorded(const std::string& message) const
{
    const auto errors = presenter.Errors();
    return std::any_of(errors.begin(), errors.end(), [&](const CKError& e) { return e.GetMessageUTF8() == message; });
}

void CKEndToEndFixture::ExpectNoErrors()
{
    for (const CKError& e : presenter.Errors())
        ADD_FAILURE() << e.GetMessageUTF8() << "\n" << e.GetCallStack();
}

CWRovanSheetView* CKEndToEndFixture::OpenSheet(int menuId, const char* caption)
{
    app->MainWindow()->Command(menuId)->trigger();
    CWRovanSheetView* shown = nullptr;
    // The last visible sheet with the caption wins; if none appears within PumpUntil's default
    // limit, nullptr is returned.
    PumpUntil([&] {
        for (CWRovanSheetView* sheet : app->MainWindow()->findChildren<CWRovanSheetView*>())
            if (sheet->isVisible() && sheet->windowTitle() == caption)
                shown = sheet;
        return shown != nullptr;
    });
    return shown;
}

void CKEndToEndFixture::ChooseFromContextMenu(CWRovanPlotKind kind, int plotSet, const QString& item)
{
    CWPlotCanvas& canvas = *PlotView(kind, plotSet).Canvas();
    const CKRect& area = canvas.Frame().ui.plotRect;
    // The click lands at the middle of the plot rectangle, in canvas coordinates, with its global
    // position for the menu.
    const QPoint centre((area.left + area.right) / 2, (area.top + area.bottom) / 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, centre, canvas.mapToGlobal(centre));
    QApplication::sendEvent(&canvas, &event);
    // The newest menu: an earlier one may wait for its deletion still.
    const QList<QMenu*> menus = canvas.findChildren<QMenu*>();
    ASSERT_FALSE(menus.empty());
    QMenu* menu = menus.back();
    // The first action whose text matches exactly is triggered; otherwise the test fails naming
    // the item.
    for (QAction* action : menu->actions()) {
        if (action->text() == item) {
            action->trigger();
            menu->close();
            return;
        }
    }
    FAIL() << "no item " << item.toStdString();
}
