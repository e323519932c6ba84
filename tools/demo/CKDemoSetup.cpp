#include "tools/demo/CKDemoSetup.h"

#include <cmath>
#include <complex>
#include <cstdio>
#include <fstream>
#include <random>

#include "core/CKError.h"
#include "core/CKUtf8.h"
#include "instrument/CKInstrADI.h"
#include "iqfiles/CKIQBinFile.h"

namespace {

// The main window's frame (left, top, width, height): with a title bar and a
// panel it still fits a 1366 x 768 screen.
constexpr int kFrameLeft = 10;
constexpr int kFrameTop = 10;
constexpr int kFrameWidth = 1340;
constexpr int kFrameHeight = 680;

// Where the plot windows are shown until the program arranges them in the
// plot area the desktop leaves (the settings ask for it): the rows Arrange
// Windows gives receiver 1's four windows, in the main window's client
// coordinates (the area below the menu bar, whose top rows hold the
// toolbar), in the area left by the largest title bar, menu bar, toolbar and
// status bar a desktop gives (40, 32, 44 and 32 pixels) and side borders of
// 6 pixels, so that no window runs under a bar meanwhile.
constexpr int kAreaTop = 44;
constexpr int kAreaWidth = kFrameWidth - 12;
constexpr int kRowHeight = (kFrameHeight - 40 - 32 - 32 - kAreaTop) / 4;

// Settings keys of the four plot windows, in the order of the rows.
const char* const kPlotPrefixes[] = { "PlotTD1", "PlotSpectrum1", "PlotPersSpec1", "PlotSpgm1" };

constexpr int kSamplesPerSymbol = 16;
constexpr double kRollOff = 0.35;
constexpr int kPulseSymbols = 8;  // each side of a pulse's centre

// A raised-cosine pulse at t symbol periods from its centre.
double RaisedCosine(double t)
{
    const double sinc = t == 0.0 ? 1.0 : std::sin(M_PI * t) / (M_PI * t);
    const double edge = 2.0 * kRollOff * t;
    if (std::fabs(std::fabs(edge) - 1.0) < 1e-9)
        return M_PI / 4.0 * sinc;
    return sinc * std::cos(M_PI * kRollOff * t) / (1.0 - edge * edge);
}

// QPSK symbols for the first half of the waveform, none in the second, as
// raised-cosine pulses (wrapping around the waveform's end), of unit RMS over
// the burst.
std::vector<std::complex<double>> QpskBurst()
{
    const int numSymbols = CKDemoSetup::kWaveformSamples / kSamplesPerSymbol;
    std::mt19937 source(20261214);
    std::vector<std::complex<double>> symbols(numSymbols);
    for (int k = 0; k < numSymbols / 2; ++k)
        symbols[k] = { source() & 1 ? 1.0 : -1.0, source() & 1 ? 1.0 : -1.0 };

    const int n = CKDemoSetup::kWaveformSamples;
    std::vector<std::complex<double>> burst(n);
    for (int k = 0; k < numSymbols; ++k) {
        if (symbols[k] == 0.0)
            continue;
        for (int i = -kPulseSymbols * kSamplesPerSymbol; i <= kPulseSymbols * kSamplesPerSymbol; ++i) {
            const int at = ((k * kSamplesPerSymbol + i) % n + n) % n;
            burst[at] += symbols[k] * RaisedCosine(static_cast<double>(i) / kSamplesPerSymbol);
        }
    }
    double power = 0.0;
    for (int i = 0; i < n / 2; ++i)
        power += std::norm(burst[i]);
    const double scale = 1.0 / std::sqrt(power / (n / 2));
    for (std::complex<double>& v : burst)
        v *= scale;
    return burst;
}

std::string Line(const std::string& key, const std::string& value)
{
    return key + " = " + value + "\r\n";
}

std::string Quoted(const std::string& text)
{
    std::string quoted(1, '"');
    quoted.append(text).push_back('"');
    return quoted;
}

// "top left bottom right", as the settings file keeps rectangles.
std::string RectText(int left, int top, int width, int height)
{
    return std::to_string(top) + " " + std::to_string(left) + " " + std::to_string(top + height) + " "
        + std::to_string(left + width);
}

} // namespace

const std::vector<CKDemoSetup::Tone>& CKDemoSetup::Tones()
{
    // On the 3280 Hz grid of a 501-point spectrum across the 1.64 MHz span,
    // where a spectrum reads a tone's full level.
    static const std::vector<Tone> tones { { 328e3, 1.0 }, { -574e3, 0.3 }, { 656e3, 0.1 } };
    return tones;
}

std::unique_ptr<CKCArrayTD> CKDemoSetup::MakeWaveform()
{
    const double rate = CKInstrADI::GetXmtrSampleRate(kRateCode);
    const std::vector<std::complex<double>> burst = QpskBurst();
    std::vector<CKComplex> samples(kWaveformSamples);
    for (int i = 0; i < kWaveformSamples; ++i) {
        // Every frequency is a whole number of cycles over the waveform.
        std::complex<double> v = kQpskRms * burst[i] * std::polar(1.0, 2.0 * M_PI * kQpskOffset * i / rate);
        for (const Tone& tone : Tones())
            v += std::polar(tone.amplitude, 2.0 * M_PI * tone.offset * i / rate);
        samples[i] = CKComplex(static_cast<float>(v.real()), static_cast<float>(v.imag()));
    }
    auto waveform = std::make_unique<CKCArrayTD>();
    waveform->Set(samples.data(), kWaveformSamples, rate, 0.0);
    waveform->SetCenterFreq(kCenterFreq);
    return waveform;
}

std::string CKDemoSetup::StartupSettings(const std::string& address, const std::filesystem::path& waveform)
{
    char centre[32];
    std::snprintf(centre, sizeof centre, "%e", kCenterFreq);
    std::string text = "Settings File v1\r\n";
    text += Line("MainWindow:Rect", RectText(kFrameLeft, kFrameTop, kFrameWidth, kFrameHeight));
    text += Line("MainWindow:Arrange windows", "1");
    text += Line("Instr:Polydyne:Model", std::to_string(kModel));
    text += Line("Instr:Polydyne:Connection type", "1");
    text += Line("Instr:Polydyne:IP address", Quoted(address));
    text += Line("Instr:Polydyne:Xcvr rate", std::to_string(kRateCode));
    text += Line("Instr:Polydyne:Xmtr center freq", centre);
    text += Line("Instr:Polydyne:Rcvr center freq", centre);
    text += Line("Instr:Polydyne:Rcvr num samples", std::to_string(kBlockSamples));
    text += Line("Instr:Polydyne:0:Xmtr on", "1");
    text += Line("Instr:Polydyne:0:Rcvr on", "1");
    text += Line("Instr:Polydyne:0:Rcvr gain dB", std::to_string(kRcvrGaindB));
    text += Line("DataManager:File 0:Input file", Quoted(waveform.string()));
    for (int i = 0; i < 4; ++i) {
        const std::string prefix = kPlotPrefixes[i];
        text += Line(prefix + ":Visible", "1");
        text += Line(prefix + ":Window rect", RectText(1, kAreaTop + i * kRowHeight + 1, kAreaWidth - 2, kRowHeight - 2));
    }
    return text;
}

void CKDemoSetup::WriteFiles(const std::string& address, const std::filesystem::path& settingsFile,
    const std::filesystem::path& waveformFile)
{
    const std::unique_ptr<CKCArrayTD> waveform = MakeWaveform();
    CKIQBinFile writer;
    writer.SetFileName(CKUtf8::Decode(waveformFile.string()).c_str());
    writer.WriteToFile(waveform.get());

    std::ofstream settings(settingsFile, std::ios::binary);
    settings << StartupSettings(address, std::filesystem::absolute(waveformFile));
    if (!settings.flush())
        throw CKError("Error writing output file.", CKERR_FILE_WRITE);
}
