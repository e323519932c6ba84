// Every kind of plot window, fed a block and drawn on canvases from the
// smallest a window leaves to a large one: no text covers another or stands
// nearer than a space to another on its row, none is cut by the canvas edge,
// and with room enough the captions and notations are all shown.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cwctype>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/CKCArrayTD.h"
#include "plotting/CWPlot2D.h"
#include "plotting/CWACPRDlgRecord.h"
#include "plotting/CWPiBDlgRecord.h"
#include "plotting/CWPlotCTDWndw.h"
#include "plotting/CWPlotCorrWndw.h"
#include "plotting/CWPlotPersSpecWndw.h"
#include "plotting/CWPlotSAWndw.h"
#include "plotting/CWPlotSpgmWndw.h"
#include "plotting/tests/CWImageWindowTestSupport.h"
#include "plotting/tests/CWPlotTextChecks.h"
#include "resources/CKMenuTemplates.h"
#include "resources/CKToolbarTemplates.h"
#include "tests/support/CKRecordingPresenter.h"

namespace {

constexpr int kToolbarWidth = 30;

// A tone of constant envelope at 2.4 GHz, about 35 dBm, with the 16-bit
// rounding of a received block.
std::unique_ptr<CKCArrayTD> Tone()
{
    constexpr int n = 1 << 14;
    auto block = std::make_unique<CKCArrayTD>(n);
    for (int i = 0; i < n; i++) {
        const double phase = 2.0 * M_PI * std::fmod(1.5e5 * i / 1.92e6, 1.0);
        block->GetData()[i] = CKComplex(static_cast<float>(std::round(18000.0 * std::cos(phase)) / 320.0),
            static_cast<float>(std::round(18000.0 * std::sin(phase)) / 320.0));
    }
    block->SetSampleRate(1.92e6);
    block->SetCenterFreq(2.4e9);
    block->SetTimeOfFirstSample(-1.2001e-3);
    return block;
}

// Places a window's canvas right of its toolbar.
void ResizeTo(CWPlotWindow& window, QSize canvas)
{
    Resize(window, { canvas.width() + kToolbarWidth, canvas.height() },
        { kToolbarWidth, 0, canvas.width() + kToolbarWidth, canvas.height() });
}

// A window kind: shown on a canvas, the texts it drew.
struct Kind
{
    const char* name;
    std::function<std::vector<CWPlotText>(QSize canvas)> draw;
    std::vector<std::wstring> shownWithRoom;
    // Shown even on the short canvases Arrange gives in a small main window.
    std::vector<std::wstring> shownWhenShort;
};

template <class Window>
std::unique_ptr<Window> Created(const std::shared_ptr<CKRecordingPlotView>& view, QSize canvas)
{
    auto window = std::make_unique<Window>();
    window->Create(view, { 0, 0, canvas.width() + kToolbarWidth, canvas.height() });
    ResizeTo(*window, canvas);
    return window;
}

// A time-domain or find-signal window on a canvas, fed the tone and drawn.
template <class Window>
std::unique_ptr<Window> Fed(const std::shared_ptr<CKRecordingPlotView>& view, QSize canvas)
{
    auto window = Created<Window>(view, canvas);
    const auto block = Tone();
    window->SetData(block.get());
    window->DrawPlot();
    return window;
}

// A spectrum window on a canvas, fed the tone, with its measurement
// switched on by its dialog's result when one is given.
std::unique_ptr<CWPlotSAWndw> Spectrum(const std::shared_ptr<CKRecordingPlotView>& view, QSize canvas,
    const std::function<void(CWPlotSAWndw&)>& measure = {})
{
    auto window = std::make_unique<CWPlotSAWndw>(L"Spectrum 1");
    window->Create(view, { 0, 0, canvas.width() + kToolbarWidth, canvas.height() });
    ResizeTo(*window, canvas);
    if (measure)
        measure(*window);
    const auto block = Tone();
    window->SetData(block.get());
    window->ComputeSpectrum();
    window->DrawPlot();
    return window;
}

// The record of the dialog the window's last command opened.
template <class Record>
Record OpenedRecord(const CKRecordingPlotView& view)
{
    return std::any_cast<Record>(view.LastCall("OpenDialog")->record);
}

// The marker on the trace, a third of the way along the x axis.
void PlaceMarker(CWPlot2DToolWndw& window)
{
    window.markerX = window.xMin + (window.xMax - window.xMin) / 3.0;
    window.markerOn = true;
    window.UpdateMarker();
    window.Repaint();
}

std::vector<Kind> Kinds()
{
    const auto view = std::make_shared<CKRecordingPlotView>();
    return {
        { "time domain",
            [view](QSize canvas) { return Fed<CWPlotCTDWndw>(view, canvas)->PlacedTexts(); },
            { L"Magnitude (dBm)", L"Time (msec)" }, { L"Time (msec)" } },
        { "time domain, I and Q with their memories",
            [view](QSize canvas) {
                auto window = Created<CWPlotCTDWndw>(view, canvas);
                window->iqNames = true;
                const auto block = Tone();
                window->SetData(block.get());
                Command(*window, IDM_TD_I_AND_Q);
                window->SaveToMemory1();
                return window->PlacedTexts();
            },
            { L"Amplitude", L"Time (msec)", L"I", L"Q", L"M1", L"M2" }, { L"Time (msec)" } },
        { "time domain with its marker",
            [view](QSize canvas) {
                auto window = Fed<CWPlotCTDWndw>(view, canvas);
                PlaceMarker(*window);
                return window->PlacedTexts();
            },
            { L"Magnitude (dBm)", L"Time (msec)" }, { L"Time (msec)" } },
        { "spectrum",
            [view](QSize canvas) { return Spectrum(view, canvas)->PlacedTexts(); },
            { L"Magnitude (dBm)", L"Frequency (GHz)", L"RBW", L"Span" }, { L"Frequency (GHz)", L"RBW" } },
        { "spectrum with its marker and the ratios of two pairs of adjacent channels",
            [view](QSize canvas) {
                auto window = Spectrum(view, canvas, [&](CWPlotSAWndw& w) {
                    Command(w, IDM_SPECTRUM_ACPR);
                    auto record = OpenedRecord<CWACPRDlgRecord>(*view);
                    record.acprOn = true;
                    record.bands.centerBW = 2e5;
                    record.bands.adjOffset = 3e5;
                    record.bands.adjBW = 2e5;
                    record.bands.adj2On = true;
                    record.bands.adj2Offset = 6e5;
                    record.bands.adj2BW = 2e5;
                    DialogResult(w, PLOT_DIALOG_ACPR, record);
                });
                PlaceMarker(*window);
                return window->PlacedTexts();
            },
            { L"Magnitude (dBm)", L"Frequency (GHz)", L"Center", L"Lower", L"Upper" }, { L"Frequency (GHz)" } },
        { "spectrum with the power in two bands",
            [view](QSize canvas) {
                return Spectrum(view, canvas, [&](CWPlotSAWndw& w) {
                    Command(w, IDM_SPECTRUM_PIB);
                    auto record = OpenedRecord<CWPiBDlgRecord>(*view);
                    record.pibOn = true;
                    record.bands.SetSize(2);
                    for (int i = 0; i < 2; ++i) {
                        CKPiBMeasBand band;
                        band.on = true;
                        band.offset = i == 0 ? -3e5 : 3e5;
                        band.bandwidth = 2e5;
                        record.bands.SetItem(i, &band);
                    }
                    DialogResult(w, PLOT_DIALOG_PIB, record);
                })->PlacedTexts();
            },
            { L"Magnitude (dBm)", L"Frequency (GHz)", L"Delta" }, { L"Frequency (GHz)" } },
        { "find signal",
            [view](QSize canvas) {
                auto window = Fed<CWPlotCorrWndw>(view, canvas);
                window->showCenterFreq = true;
                window->DrawPlot();
                return window->PlacedTexts();
            },
            { L"Magnitude (dB)", L"Time (msec)", L"Max", L"2.400000000 GHz" }, { L"Time (msec)", L"Max" } },
        { "spectrogram",
            [view](QSize canvas) {
                auto window = Created<CWPlotSpgmWndw>(view, canvas);
                const auto block = Tone();
                window->SetInputData(block.get());
                window->Refresh();
                return window->DrawnTexts();
            },
            { L"Magnitude (dBm)", L"Time (msec)", L"Frequency (GHz)", L"RBW", L"Span" },
            { L"Frequency (GHz)", L"RBW" } },
        { "persistence spectrum",
            [view](QSize canvas) {
                auto window = Created<CWPlotPersSpecWndw>(view, canvas);
                const auto block = Tone();
                window->SetInputData(block.get());
                window->Compute();
                window->Repaint();
                return window->DrawnTexts();
            },
            { L"Magnitude (dBm)", L"Frequency (GHz)", L"RBW", L"Span" }, { L"Frequency (GHz)", L"RBW" } },
    };
}

bool Shows(const std::vector<CWPlotText>& texts, const std::wstring& text)
{
    return std::any_of(texts.begin(), texts.end(), [&](const CWPlotText& t) { return t.text == text; });
}

// Draws every kind on every canvas: no text may cover another or leave the
// canvas; check() then looks at what the kind drew there.
template <size_t N>
void ForEveryKindOn(const QSize (&canvases)[N],
    const std::function<void(const Kind&, QSize, const std::vector<CWPlotText>&)>& check)
{
    CKRecordingPresenter presenter;
    const CWPlot2D fonts; // the windows' font
    for (const Kind& kind : Kinds()) {
        for (const QSize canvas : canvases) {
            SCOPED_TRACE(std::string(kind.name) + " " + std::to_string(canvas.width()) + " x "
                + std::to_string(canvas.height()));
            const std::vector<CWPlotText> texts = kind.draw(canvas);
            EXPECT_TRUE(ClearAndInside(texts, fonts.HorzFontMetrics(), { 0, 0, canvas.width(), canvas.height() }));
            EXPECT_TRUE(ASpaceApartOnEachRow(texts, fonts.HorzFontMetrics()));
            check(kind, canvas, texts);
        }
    }
}

void ExpectShown(const std::vector<CWPlotText>& texts, const std::vector<std::wstring>& shown)
{
    for (const std::wstring& text : shown)
        EXPECT_TRUE(Shows(texts, text)) << std::string(text.begin(), text.end());
}

} // namespace

TEST(CWPlotWindowTextsTest, NoTextCoversAnotherOrLeavesTheCanvas)
{
    // From tiny to large, with short-and-wide shapes (the four plots of a
    // set arranged in one column of a main window filling a 1920 x 1080
    // screen) and tall-and-narrow ones.
    const QSize canvases[] = { { 20, 20 }, { 90, 50 }, { 150, 80 }, { 200, 100 }, { 260, 120 }, { 315, 110 },
        { 345, 140 }, { 420, 180 }, { 450, 240 }, { 640, 400 }, { 1200, 800 }, { 1860, 215 }, { 1860, 160 },
        { 1400, 130 }, { 1860, 100 }, { 160, 700 }, { 220, 900 }, { 300, 1000 } };
    ForEveryKindOn(canvases, [](const Kind& kind, QSize canvas, const std::vector<CWPlotText>& texts) {
        if (canvas.width() >= 640 && canvas.height() >= 200)
            ExpectShown(texts, kind.shownWithRoom);
    });
}

// The canvases Arrange gives the four plots of a set, one above the other,
// in main windows of 640 x 420, 700 x 450 and 800 x 500: every kind shrinks
// its plot area to keep its x axis (labels and caption) on the canvas, with
// the notations there is room for.
TEST(CWPlotWindowTextsTest, EveryKindKeepsItsXAxisOnTheCanvasesOfASmallMainWindow)
{
    const QSize canvases[] = { { 590, 57 }, { 650, 64 }, { 750, 77 } };
    ForEveryKindOn(canvases, [](const Kind& kind, QSize, const std::vector<CWPlotText>& texts) {
        EXPECT_GE(std::count_if(texts.begin(), texts.end(), IsXLabel), 2);
        ExpectShown(texts, kind.shownWhenShort);
    });
}

// Narrow canvases (twenty windows arranged in a main window 700 pixels
// wide): every kind keeps a plot with its x axis, giving up what stands
// beside the plot first; from 170 pixels on, labels at both of its ends.
TEST(CWPlotWindowTextsTest, EveryKindKeepsAPlotAndItsXAxisOnNarrowCanvases)
{
    const QSize canvases[] = { { 140, 150 }, { 170, 150 }, { 190, 150 }, { 190, 400 } };
    ForEveryKindOn(canvases, [](const Kind&, QSize canvas, const std::vector<CWPlotText>& texts) {
        std::vector<int> xs;
        for (const CWPlotText& text : texts)
            if (IsXLabel(text))
                xs.push_back(text.x);
        ASSERT_GE(xs.size(), canvas.width() < 170 ? 1u : 2u);
        EXPECT_GE(*std::max_element(xs.begin(), xs.end()) - *std::min_element(xs.begin(), xs.end()),
            canvas.width() < 170 ? 0 : canvas.width() / 4);
    });
}

// Tall, narrow canvases: every kind labels its vertical axis from end to end.
TEST(CWPlotWindowTextsTest, EveryKindLabelsItsVerticalAxisOnTallNarrowCanvases)
{
    const QSize canvases[] = { { 200, 900 }, { 160, 1060 } };
    ForEveryKindOn(canvases, [](const Kind&, QSize canvas, const std::vector<CWPlotText>& texts) {
        std::vector<int> ys;
        for (const CWPlotText& text : texts)
            if (text.hAlign == CWPlotText::kRight && !text.vertical
                && (std::iswdigit(text.text[0]) || text.text[0] == L'-'))
                ys.push_back(text.y);
        ASSERT_GE(ys.size(), 2u);
        EXPECT_GE(*std::max_element(ys.begin(), ys.end()) - *std::min_element(ys.begin(), ys.end()),
            canvas.height() * 3 / 4);
    });
}

namespace {

// The block the demo's run shows: the demo's three tones (the strongest near
// -3 dBm) and a burst of QPSK-like symbols in the first half, over a little
// noise, 16384 samples at 2 Msps around 2.4 GHz with a 1.64 MHz span.
std::unique_ptr<CKCArrayTD> DemoBlock()
{
    constexpr int n = 16384;
    constexpr double rate = 2e6;
    const std::pair<double, double> tones[] = { { 328e3, 1.0 }, { -574e3, 0.3 }, { 656e3, 0.1 } };
    auto block = std::make_unique<CKCArrayTD>(n);
    unsigned seed = 12345;
    const auto noise = [&] {
        seed = seed * 1103515245u + 12345u;
        return ((seed >> 8) & 0xFFFF) / 65536.0 - 0.5;
    };
    double symbolI = 1.0;
    double symbolQ = 1.0;
    for (int i = 0; i < n; i++) {
        if (i % 16 == 0) {
            symbolI = noise() > 0 ? 1.0 : -1.0;
            symbolQ = noise() > 0 ? 1.0 : -1.0;
        }
        std::complex<double> v(noise() * 0.01, noise() * 0.01);
        if (i < n / 2)
            v += 0.3 * std::complex<double>(symbolI, symbolQ) * std::polar(1.0, 2.0 * M_PI * -164e3 * i / rate);
        for (const auto& [offset, amplitude] : tones)
            v += std::polar(amplitude, 2.0 * M_PI * offset * i / rate);
        v *= 0.22;
        block->GetData()[i] = CKComplex(static_cast<float>(v.real()), static_cast<float>(v.imag()));
    }
    block->SetSampleRate(rate);
    block->SetCenterFreq(2.4e9);
    block->SetSpan(1.64e6);
    return block;
}

// What a window drew on a canvas: its texts, its plot area and its colour
// scale (with its frame; empty without one).
struct Drawn
{
    std::vector<CWPlotText> texts;
    CKRect plot;
    QRect scale;
};

// A window of each kind, made once and drawn on one canvas after another,
// fed the demo's block or left empty.
struct GridWindow
{
    const char* name;
    std::function<Drawn(QSize canvas)> draw;
};

template <class Window>
std::function<Drawn(QSize)> DrawXY(std::shared_ptr<Window> window)
{
    return [window](QSize canvas) {
        ResizeTo(*window, canvas);
        window->Repaint();
        return Drawn { window->PlacedTexts(), window->plotRect, {} };
    };
}

template <class Window>
std::function<Drawn(QSize)> DrawImage(std::shared_ptr<Window> window)
{
    return [window](QSize canvas) {
        ResizeTo(*window, canvas);
        window->Repaint();
        QRect scale;
        if constexpr (std::is_same_v<Window, CWPlotSpgmWndw>)
            scale = window->ColorScaleRect().adjusted(-1, -1, 1, 1);
        return Drawn { window->DrawnTexts(), window->plotRect, scale };
    };
}

// The five kinds (time domain and spectrum first: the x-y references).
std::vector<GridWindow> GridWindows(bool fed)
{
    const auto view = std::make_shared<CKRecordingPlotView>();
    const QSize first(700, 420);
    const std::shared_ptr<CKCArrayTD> block = DemoBlock();
    auto timeDomain = std::shared_ptr<CWPlotCTDWndw>(Created<CWPlotCTDWndw>(view, first));
    auto spectrum = std::make_shared<CWPlotSAWndw>(L"Spectrum 1");
    spectrum->Create(view, { 0, 0, first.width() + kToolbarWidth, first.height() });
    auto find = std::shared_ptr<CWPlotCorrWndw>(Created<CWPlotCorrWndw>(view, first));
    auto persistence = std::shared_ptr<CWPlotPersSpecWndw>(Created<CWPlotPersSpecWndw>(view, first));
    auto spgm = std::shared_ptr<CWPlotSpgmWndw>(Created<CWPlotSpgmWndw>(view, first));
    if (fed) {
        timeDomain->SetData(block.get());
        timeDomain->DrawPlot();
        spectrum->SetData(block.get());
        spectrum->ComputeSpectrum();
        spectrum->DrawPlot();
        find->SetData(block.get());
        find->DrawPlot();
        persistence->SetInputData(block.get());
        persistence->Compute();
        spgm->SetInputData(block.get());
        spgm->Refresh();
    }
    return { { "time domain", DrawXY(timeDomain) }, { "spectrum", DrawXY(spectrum) },
        { "find signal", DrawXY(find) }, { "persistence spectrum", DrawImage(persistence) },
        { "spectrogram", DrawImage(spgm) } };
}

bool IsNumber(const std::wstring& text)
{
    return !text.empty() && (std::iswdigit(text[0]) || text[0] == L'-');
}

// Whether a window shows the labels at both ends of an axis: for x, a label
// centred under each end of the plot area (moved in by at most half its
// width to stay on the canvas); for y, a label level with each end.
bool ShowsEndLabels(const Drawn& drawn, bool xAxis, const CWTextMetrics& metrics)
{
    bool low = false;
    bool high = false;
    for (const CWPlotText& text : drawn.texts) {
        if (text.vertical || !IsNumber(text.text))
            continue;
        if (xAxis && text.hAlign == CWPlotText::kCenter && std::abs(text.y - drawn.plot.bottom - 6) <= 2) {
            const int reach = metrics.Advance(QString::fromStdWString(text.text)) / 2 + 1;
            low = low || std::abs(text.x - drawn.plot.left) <= reach;
            high = high || std::abs(text.x - (drawn.plot.right - 1)) <= reach;
        } else if (!xAxis && text.hAlign == CWPlotText::kRight && std::abs(text.x - drawn.plot.left + 3) <= 2) {
            const int level = text.y - metrics.ascent() / 2;
            low = low || std::abs(level - drawn.plot.bottom) <= 1;
            high = high || std::abs(level - (drawn.plot.top + 1)) <= 1;
        }
    }
    return low && high;
}

// Whether a text that a window left out would have had room in the column
// it belongs to (left of the plot area for a vertical caption, below it for
// a horizontal one), clear of every text drawn (a space away from those on
// the rows of a horizontal one) and of the colour scale.
bool WouldFit(const CWPlotText& caption, const Drawn& drawn, QSize canvas, const CWTextMetrics& metrics)
{
    // With two pixels to spare all round, so that room between the steps
    // of a search counts as none.
    CWTextFit fit({ 2, 2, canvas.width() - 2, canvas.height() - 2 }, metrics);
    const auto reserve = [&](const QRect& box) { fit.Reserve(box.adjusted(-2, -2, 2, 2)); };
    const int rowGap = metrics.Advance(QStringLiteral(" ")) - CWTextFit::kClearance;
    for (const CWPlotText& text : drawn.texts) {
        const int across = caption.vertical || text.vertical ? 0 : rowGap;
        reserve(CWTextFit::Box(text, metrics).adjusted(-across, 0, across, 0));
    }
    if (!drawn.scale.isEmpty())
        reserve(drawn.scale);
    const CKRect& plot = drawn.plot;
    reserve(QRect(plot.left, plot.top, plot.right - plot.left, plot.bottom - plot.top));
    // A vertical caption (its box's right edge at x) anywhere left of the
    // plot area, a horizontal one (centred at x) anywhere below it.
    CWPlotText at = caption;
    at.hAlign = CWPlotText::kCenter;
    at.vAlign = CWPlotText::kBottom;
    const int width = CWTextFit::Box(at, metrics).width();
    for (int x = 0; x <= (caption.vertical ? plot.left : canvas.width()); x += 2)
        for (int y = caption.vertical ? 0 : plot.bottom; y <= canvas.height(); y += 2) {
            at.x = caption.vertical ? x : x + width / 2;
            at.y = y;
            if (!fit.Place({ { at } }).empty())
                return true;
        }
    return false;
}

// The captions of what a window drew: its vertical texts and the texts
// centred under the plot area that are not numbers.
std::vector<CWPlotText> Captions(const Drawn& drawn)
{
    std::vector<CWPlotText> captions;
    for (const CWPlotText& text : drawn.texts)
        if (text.vertical || (text.hAlign == CWPlotText::kCenter && text.y > drawn.plot.bottom && !IsNumber(text.text)))
            captions.push_back(text);
    return captions;
}

} // namespace

// A drawing as text, for a failure's message: the plot area and each text
// at its reference point.
std::string Described(const Drawn& drawn)
{
    const CKRect& p = drawn.plot;
    std::string out = " (plot " + std::to_string(p.left) + "," + std::to_string(p.top) + " - " + std::to_string(p.right)
        + "," + std::to_string(p.bottom) + ":";
    for (const CWPlotText& t : drawn.texts)
        out += " \"" + std::string(t.text.begin(), t.text.end()) + "\" at " + std::to_string(t.x) + ","
            + std::to_string(t.y);
    return out + ")";
}

// Every window kind over a grid of canvases, from the narrow tiles of twenty
// windows to a maximised window, with the demo's block and empty: no text
// meets another, the canvas edge or the colour scale, and texts on one row
// stand at least a space apart; each axis shows its two end labels wherever
// the spectrum or the time-domain window of the same size shows its own; and
// no caption is left out where it has room.
TEST(CWPlotWindowTextsTest, EveryKindFollowsTheXYRulesOverAGridOfCanvases)
{
    CKRecordingPresenter presenter;
    const CWPlot2D fonts;
    const CWTextMetrics& metrics = fonts.HorzFontMetrics();
    const int widths[] = { 140, 170, 180, 200, 250, 300, 350, 420, 500, 600, 700, 860, 1000, 1200, 1400, 1660, 1900 };
    const int heights[] = { 60, 80, 100, 108, 115, 120, 135, 150, 160, 185, 200, 240, 300, 420, 520, 680, 860, 1050 };
    for (const bool fed : { true, false }) {
        const std::vector<GridWindow> windows = GridWindows(fed);
        // Each kind's captions, as it shows them with room for all.
        std::vector<std::vector<CWPlotText>> captions;
        for (const GridWindow& window : windows)
            captions.push_back(Captions(window.draw({ 1900, 1050 })));
        for (const int width : widths) {
            for (const int height : heights) {
                const QSize canvas(width, height);
                std::vector<Drawn> drawn;
                for (const GridWindow& window : windows)
                    drawn.push_back(window.draw(canvas));
                for (size_t k = 0; k < windows.size(); ++k) {
                    SCOPED_TRACE(std::string(windows[k].name) + (fed ? "" : " (empty)") + " on "
                        + std::to_string(width) + " x " + std::to_string(height));
                    EXPECT_TRUE(ClearAndInside(drawn[k].texts, metrics, { 0, 0, width, height }));
                    EXPECT_TRUE(ASpaceApartOnEachRow(drawn[k].texts, metrics)) << Described(drawn[k]);
                    for (const CWPlotText& text : drawn[k].texts)
                        EXPECT_FALSE(CWTextFit::Box(text, metrics).adjusted(-1, -1, 1, 1).intersects(drawn[k].scale))
                            << "\"" << std::string(text.text.begin(), text.text.end()) << "\" meets the colour scale";
                    // A frequency axis as the spectrum's, a time axis as the
                    // time domain's; the vertical axes as either.
                    const bool frequencyX = k == 1 || k >= 3;
                    if (ShowsEndLabels(drawn[frequencyX ? 1 : 0], true, metrics)) {
                        EXPECT_TRUE(ShowsEndLabels(drawn[k], true, metrics)) << "x axis" << Described(drawn[k]);
                    }
                    if (ShowsEndLabels(drawn[0], false, metrics) || ShowsEndLabels(drawn[1], false, metrics)) {
                        EXPECT_TRUE(ShowsEndLabels(drawn[k], false, metrics)) << "y axis" << Described(drawn[k]);
                    }
                    for (const CWPlotText& caption : captions[k]) {
                        if (!Shows(drawn[k].texts, caption.text)) {
                            EXPECT_FALSE(WouldFit(caption, drawn[k], canvas, metrics))
                                << "\"" << std::string(caption.text.begin(), caption.text.end()) << "\" left out"
                                << Described(drawn[k]);
                        }
                    }
                }
            }
        }
    }
}

namespace {

// The texts of the x labels a window drew, left to right.
std::vector<std::wstring> XLabelTexts(const std::vector<CWPlotText>& texts, const CKRect& plot)
{
    std::vector<const CWPlotText*> labels;
    for (const CWPlotText& text : texts)
        if (IsXLabel(text) && std::abs(text.y - plot.bottom - 6) <= 2)
            labels.push_back(&text);
    std::sort(labels.begin(), labels.end(), [](const CWPlotText* a, const CWPlotText* b) { return a->x < b->x; });
    std::vector<std::wstring> result;
    for (const CWPlotText* label : labels)
        result.push_back(label->text);
    return result;
}

// The x labels an x-y plot draws for a frequency axis between these
// absolute limits, on the same canvas with the same plot area.
std::vector<std::wstring> XYFrequencyLabels(double start, double stop, QSize canvas, const CKRect& plot)
{
    CWPlot2D xy;
    xy.drawRect = { 0, 0, canvas.width(), canvas.height() };
    xy.leftMargin = plot.left;
    xy.topMargin = plot.top;
    xy.rightMargin = canvas.width() - plot.right;
    xy.bottomMargin = canvas.height() - plot.bottom;
    xy.autoScaleX = false;
    xy.autoScaleY = false;
    xy.xAxisType = AXIS_FREQ;
    xy.xDataType[0] = CWPlot2D::kDoubleData;
    xy.xMin = start;
    xy.xMax = stop;
    xy.ComputeAxes();
    return XLabelTexts(xy.PlacedTexts(), xy.plotRect);
}

} // namespace

// The image windows' frequency axes label as the x-y frequency axis does for
// the same limits and length, whatever the span: wide labels (a few hundred
// hertz around 2.4 GHz) and the odd spans of a zoom keep both ends and as
// many labels as the spectrum's axis, with the grid lines at its tenths.
TEST(CWPlotWindowTextsTest, ImageFrequencyAxesLabelAsTheXYAxis)
{
    CKRecordingPresenter presenter;
    const auto view = std::make_shared<CKRecordingPlotView>();
    std::unique_ptr<CKCArrayTD> block = Tone();
    block->SetTimeOfFirstSample(0.0);
    for (const QSize canvas : { QSize(700, 420), QSize(250, 160) }) {
        SCOPED_TRACE(std::to_string(canvas.width()) + " x " + std::to_string(canvas.height()));
        auto spgm = Created<CWPlotSpgmWndw>(view, canvas);
        spgm->settings.autoFreq = false;
        spgm->settings.startFreq = -100.0;
        spgm->settings.stopFreq = 100.0;
        spgm->SetInputData(block.get());
        spgm->Refresh();
        auto persistence = Created<CWPlotPersSpecWndw>(view, canvas);
        persistence->settings.autoFreq = false;
        persistence->settings.startFreq = -100.0;
        persistence->settings.stopFreq = 100.0;
        persistence->SetInputData(block.get());
        persistence->Compute();
        persistence->Repaint();
        const CWPlotImageWndw* windows[] = { spgm.get(), persistence.get() };
        for (const CWPlotImageWndw* window : windows) {
            const std::vector<std::wstring> labels = XLabelTexts(window->DrawnTexts(), window->plotRect);
            EXPECT_EQ(labels, XYFrequencyLabels(2.4e9 - 100.0, 2.4e9 + 100.0, canvas, window->plotRect));
            EXPECT_GE(labels.size(), canvas.width() < 300 ? 2u : 6u);
        }
    }

    // A zoom on three columns of a spectrogram 700 pixels wide.
    auto spgm = Created<CWPlotSpgmWndw>(view, { 700, 420 });
    spgm->SetInputData(block.get());
    spgm->Refresh();
    Command(*spgm, ID_SPGM_FREQ_ZOOM_TOOL);
    const CKRect& plot = spgm->plotRect;
    Drag(*spgm, { plot.left + 200, 100 }, { plot.left + 202, 100 });
    const CWPlotSpgm& model = spgm->GetModel();
    const std::vector<std::wstring> labels = XLabelTexts(spgm->DrawnTexts(), plot);
    EXPECT_EQ(labels,
        XYFrequencyLabels(model.centerFreq + model.startFreq, model.centerFreq + model.stopFreq, { 700, 420 }, plot));
    EXPECT_GE(labels.size(), 2u);
    // Grid lines across the plot area: nine, at its tenths.
    int gridLines = 0;
    for (int x = plot.left + 1; x < plot.right - 1; ++x)
        gridLines += view->LastFrame().image.pixel(x, plot.top + 3) == qRgb(128, 128, 128) ? 1 : 0;
    EXPECT_EQ(gridLines, 9);
}
