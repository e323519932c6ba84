// The run without a board that scripts/run starts, on a real X server of
// 1366 x 768 pixels (Xvfb, Qt's xcb platform): the start-up settings and the
// test waveform demo_setup writes, the emulator looping the transmitter back
// to the receiver with the same noise, and what the four plots show, read
// from screen grabs.

#include "tests/e2e/CKEndToEndFixture.h"

#include <QGuiApplication>
#include <QImage>
#include <QMdiArea>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/CWRovanPlotLayout.h"
#include "plotting/CWColorMap.h"
#include "plotting/gui/CWPlotCanvas.h"
#include "tests/e2e/window/CKScreenPixels.h"
#include "tools/demo/CKDemoSetup.h"

namespace {

using namespace CKScreenPixels;

const std::vector<CWRovanPlotKind> kShown { CWRovanPlotKind::TimeDomain, CWRovanPlotKind::Spectrum,
    CWRovanPlotKind::PersSpec, CWRovanPlotKind::Spgm };

// The receiver's span: every plot's frequency axis runs over it.
constexpr double kSpan = 1.64e6;

// A value read from a screen grab, and what it must be.
struct CKReading {
    std::string what;
    double value;
    testing::Matcher<double> wanted;
};

// The readings that are not what they must be, one line each.
std::vector<std::string> Amiss(const std::vector<CKReading>& readings)
{
    std::vector<std::string> amiss;
    for (const CKReading& r : readings)
        if (!r.wanted.Matches(r.value))
            amiss.push_back(r.what + ": " + std::to_string(r.value) + ", wanted "
                + testing::DescribeMatcher<double>(r.wanted));
    return amiss;
}

// The level the spectrum reads for a tone of the waveform: the transmitter
// scales the waveform's largest I or Q value to 2 dB below full scale, the
// receiver reads 2^-11 per integer step and divides by its gain, and a tone
// of amplitude A reads 20 log10 A + 10 dBm.
double ToneLevel(double amplitude)
{
    const std::unique_ptr<CKCArrayTD> waveform = CKDemoSetup::MakeWaveform();
    double peak = 0.0;
    for (int i = 0; i < waveform->GetNumPoints(); ++i)
        peak = std::max({ peak, std::fabs(double(waveform->GetData()[i].re)), std::fabs(double(waveform->GetData()[i].im)) });
    const double steps = amplitude / peak * 32767.0 * std::pow(10.0, -2.0 / 20.0);
    return 20.0 * std::log10(steps / 2048.0) + 10.0 - CKDemoSetup::kRcvrGaindB;
}

// The spectrum's trace in a column: the highest trace pixel within two
// columns either side, as a level on the -80..20 dBm axis.
double SpectrumLevel(const QImage& shot, const QRect& area, int column)
{
    int top = area.bottom();
    for (int x = column - 2; x <= column + 2; ++x)
        for (int y = area.top(); y <= area.bottom(); ++y)
            if (IsColoured(shot.pixel(x, y))) {
                top = std::min(top, y);
                break;
            }
    return 20.0 - 100.0 * (top - area.top()) / area.height();
}

// Whether a pixel of the persistence plot holds something: neither the
// black background nor a grey grid line.
bool Lit(QRgb pixel)
{
    return IsColoured(pixel) || qGray(pixel) > 160;
}

// How many rows of a column of the persistence plot hold something.
int LitRows(const QImage& shot, const QRect& area, int column)
{
    int lit = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        lit += Lit(shot.pixel(column, y)) ? 1 : 0;
    return lit;
}

// The highest power the persistence plot shows within two columns either
// side, on its -100..0 dBm axis.
double PersistenceTop(const QImage& shot, const QRect& area, int column)
{
    int top = area.bottom();
    for (int x = column - 2; x <= column + 2; ++x)
        for (int y = area.top(); y < top; ++y)
            if (Lit(shot.pixel(x, y)))
                top = y;
    return -100.0 + 100.0 * (area.bottom() - top) / (area.height() - 1);
}

// The spectrogram's level of a pixel: the nearest colour of its map (type 0)
// on its -100..0 dBm scale.
double SpgmLevel(QRgb pixel)
{
    int best = 0;
    int bestDistance = 1 << 30;
    for (int i = 0; i < CWColorMap::kNumEntries; ++i) {
        const QRgb c = CWColorMap::EntryColor(0, i);
        const int distance = std::abs(qRed(c) - qRed(pixel)) + std::abs(qGreen(c) - qGreen(pixel))
            + std::abs(qBlue(c) - qBlue(pixel));
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return -100.0 + 100.0 * best / 255.0;
}

// The share of a spectrogram column's rows whose level, at its strongest
// within two columns either side, exceeds the threshold. Grid lines are left
// out, and so are rows that hold nothing else there (a horizontal grid line).
double SpgmShareAbove(const QImage& shot, const QRect& area, int column, double threshold)
{
    constexpr double kNoLevel = -200.0;
    int rows = 0;
    int above = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        double level = kNoLevel;
        for (int x = column - 2; x <= column + 2; ++x)
            if (shot.pixel(x, y) != qRgb(128, 128, 128))
                level = std::max(level, SpgmLevel(shot.pixel(x, y)));
        rows += level > kNoLevel ? 1 : 0;
        above += level > threshold ? 1 : 0;
    }
    return static_cast<double>(above) / rows;
}

class CKEndToEndDemo : public CKEndToEndFixture
{
protected:
    const CWPlotCanvas& Canvas(CWRovanPlotKind kind) const { return *PlotView(kind, 1).Canvas(); }

    // The plot area of a plot window in the grab's pixels.
    QRect PlotArea(CWRovanPlotKind kind) const
    {
        const CWPlotCanvas& canvas = Canvas(kind);
        return OnWindow(canvas, *app->MainWindow(), canvas.Frame().ui.plotRect);
    }

    // The column of a frequency offset in a plot area whose first and last
    // columns are the span's edges.
    static int Column(const QRect& area, double offset)
    {
        return area.left() + static_cast<int>(std::lround((offset + kSpan / 2) / kSpan * (area.width() - 1)));
    }

    // Every plot window shown, drawn at its size, inside the plot area of
    // the main window and clear of the others.
    bool Tiled() const
    {
        const QRect area = app->MainWindow()->PlotArea()->viewport()->rect();
        for (size_t i = 0; i < kShown.size(); ++i) {
            const CWPlotHost& view = PlotView(kShown[i], 1);
            if (!view.isVisible() || Canvas(kShown[i]).Frame().image.size() != Canvas(kShown[i]).size()
                || !area.contains(view.geometry()))
                return false;
            for (size_t j = i + 1; j < kShown.size(); ++j)
                if (view.geometry().intersects(PlotView(kShown[j], 1).geometry()))
                    return false;
        }
        return true;
    }

    // Every plot window where Arrange Windows puts it in the plot area the
    // main window has on this desktop.
    bool Arranged() const
    {
        CWRovanPlotLayout::Visibility visible {};
        for (CWRovanPlotKind kind : kShown)
            visible[0][static_cast<int>(kind)] = true;
        const CWRovanMainWndw& window = *app->MainWindow();
        for (const CWRovanPlotLayout::Placement& p : CWRovanPlotLayout::Arrange(visible, window.UsableArea())) {
            const CKRect r = window.ClientToArea(p.rect);
            if (PlotView(p.kind, 1).geometry() != QRect(r.left, r.top, r.right - r.left, r.bottom - r.top))
                return false;
        }
        return true;
    }

    QImage Grab() const
    {
        return QGuiApplication::primaryScreen()->grabWindow(app->MainWindow()->winId()).toImage();
    }

    // What a grab of the running demo shows: every plot area the colours
    // of data; the spectrum each tone's peak at its frequency and level
    // (off the tone by 2 % of the span the trace is down at the floor) over
    // a noise floor inside the axis's -80..20 dBm; the persistence plot the
    // floor spread over many power rows and the strongest tone at its level;
    // the spectrogram the tones through every row, the floor through none
    // and the QPSK burst through some rows and not the others.
    std::vector<CKReading> RunningReadings(const QImage& shot) const
    {
        using testing::AllOf;
        using testing::DoubleNear;
        using testing::Gt;
        using testing::Lt;
        std::vector<CKReading> readings;
        for (CWRovanPlotKind kind : kShown)
            readings.push_back({ CKUtf8::Encode(CWRovanPlotKinds::Title(kind, 1)) + ", coloured pixels",
                static_cast<double>(ColouredPixels(shot, PlotArea(kind))), Gt(500) });

        const QRect spectrum = PlotArea(CWRovanPlotKind::Spectrum);
        for (const CKDemoSetup::Tone& tone : CKDemoSetup::Tones()) {
            const int at = Column(spectrum, tone.offset);
            const std::string name = "spectrum at " + std::to_string(tone.offset) + " Hz";
            readings.push_back({ name, SpectrumLevel(shot, spectrum, at), DoubleNear(ToneLevel(tone.amplitude), 3.0) });
            readings.push_back({ name + " less 2 % of the span", SpectrumLevel(shot, spectrum, at - spectrum.width() / 50),
                Lt(ToneLevel(tone.amplitude) - 15.0) });
        }
        readings.push_back({ "spectrum floor", SpectrumLevel(shot, spectrum, Column(spectrum, 100e3)),
            AllOf(Gt(-78.0), Lt(ToneLevel(0.1) - 20.0)) });

        const QRect persistence = PlotArea(CWRovanPlotKind::PersSpec);
        readings.push_back({ "persistence rows lit at the floor",
            static_cast<double>(LitRows(shot, persistence, Column(persistence, 100e3))), Gt(9) });
        readings.push_back({ "persistence top at the strongest tone",
            PersistenceTop(shot, persistence, Column(persistence, CKDemoSetup::Tones()[0].offset)),
            DoubleNear(ToneLevel(1.0), 4.0) });
        readings.push_back({ "persistence top at the floor", PersistenceTop(shot, persistence, Column(persistence, 100e3)),
            Lt(ToneLevel(0.1) - 20.0) });

        const QRect spgm = PlotArea(CWRovanPlotKind::Spgm);
        for (const CKDemoSetup::Tone& tone : CKDemoSetup::Tones())
            readings.push_back({ "spectrogram rows above -45 dBm at " + std::to_string(tone.offset) + " Hz",
                SpgmShareAbove(shot, spgm, Column(spgm, tone.offset), -45.0), Gt(0.9) });
        readings.push_back({ "spectrogram rows above -45 dBm at the floor",
            SpgmShareAbove(shot, spgm, Column(spgm, 100e3), -45.0), Lt(0.1) });
        readings.push_back({ "spectrogram rows above -45 dBm at the burst",
            SpgmShareAbove(shot, spgm, Column(spgm, CKDemoSetup::kQpskOffset), -45.0), AllOf(Gt(0.2), Lt(0.8)) });
        return readings;
    }

    void Keep(const QImage& shot, const char* name) const
    {
        if (const char* shots = std::getenv("VH_E2E_SHOTS"))
            shot.save(QString::fromStdString((std::filesystem::path(shots) / name).string()));
    }
};

TEST_F(CKEndToEndDemo, TheDemoShowsTheTestWaveformInFourTiledPlots)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    emulator.LoopBack("cf-ad9361-lpc", "cf-ad9361-dds-core-lpc", CKDemoSetup::kLoopNoise);
    std::filesystem::create_directories(UserFolder());
    CKDemoSetup::WriteFiles(address, StartupFile(), work.Path() / "Test waveform.iqbin");
    StartProgram();
    CWRovanMainWndw& window = *app->MainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The main window fits the screen; the four plots are tiled inside it.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(Eventually([&] { return window.frameGeometry(); },
        testing::Truly([&](const QRect& frame) { return screen.contains(frame); })));
    ASSERT_TRUE(PumpUntil([&] { return Tiled(); }));
    // The tiles are those Arrange Windows places in the plot area this
    // desktop leaves: they fill it down to the status bar (each keeps its
    // one-pixel margin; a row or two may be left over from the division).
    ASSERT_TRUE(PumpUntil([&] { return Arranged() && Tiled(); }));
    const int freeRows = window.PlotArea()->viewport()->rect().bottom() - PlotView(kShown.back(), 1).geometry().bottom();
    EXPECT_LE(freeRows, 4);

    // Before Start every plot draws its frame: axes, grid and captions, in
    // light pixels on the black background (once the screen shows the
    // frames of the tiled size).
    const auto framePixels = [&](const QImage& shot, CWRovanPlotKind kind) {
        const CWPlotCanvas& canvas = Canvas(kind);
        const QRect whole = OnWindow(canvas, window, { 0, 0, canvas.width(), canvas.height() });
        int drawn = 0;
        ForEachPixel(shot, whole, [&](QRgb p) { drawn += qGray(p) > 64 ? 1 : 0; });
        return drawn;
    };
    QImage idle;
    PumpUntil([&] {
        idle = Grab();
        return idle.size() == window.size() * window.devicePixelRatio()
            && std::all_of(kShown.begin(), kShown.end(), [&](CWRovanPlotKind kind) { return framePixels(idle, kind) > 1000; });
    });
    Keep(idle, "demo-before-start.png");
    for (CWRovanPlotKind kind : kShown)
        EXPECT_GT(framePixels(idle, kind), 1000) << CKUtf8::Encode(CWRovanPlotKinds::Title(kind, 1));

    ASSERT_TRUE(StartAndWaitForBlocks());
    for (CWRovanPlotKind kind : kShown) {
        const int before = FramesShown(kind, 1);
        ASSERT_TRUE(PumpUntil([&] { return FramesShown(kind, 1) >= before + 5; }))
            << CKUtf8::Encode(CWRovanPlotKinds::Title(kind, 1));
    }
    // The plots build their pictures up block by block: read the screen
    // until it shows them whole.
    QImage running;
    EXPECT_TRUE(Eventually([&] {
        running = Grab();
        return Amiss(RunningReadings(running));
    }, testing::IsEmpty(), std::chrono::seconds(30)));
    Keep(running, "demo-running.png");

    window.DoToolbarStop();
    EXPECT_TRUE(WaitEngineState(ENGINE_STATE_STOPPED));
    EXPECT_EQ(Exit(), 0);
    ExpectNoErrors();
}

} // namespace
