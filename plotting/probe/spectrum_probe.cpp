// Runs the spectrum window's computation on raw blocks for the numpy
// cross-check (plotting/tests/crosscheck_spectrum.py):
//
//     spectrum_probe key=value ... in=FILE out=FILE
//
// FILE holds `blocks` equal blocks of complex64 samples (interleaved I, Q
// floats), fed one after the other as the plot thread feeds them. The last
// trace (dBm, float32) is written to out; the grid, the measurement results
// and the painted read-outs are printed as key=value lines.

#include <QGuiApplication>

#include <cstdio>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/CKCFormat.h"
#include "core/CKError.h"
#include "core/CKUtf8.h"
#include "plotting/CWPlotSAWndw.h"

#if defined(__SANITIZE_THREAD__)
// As in the Qt test main: Qt is not built with ThreadSanitizer, and the
// painter's own thread pool works under locks it cannot see; only the
// interceptors Qt's libraries call are ignored.
extern "C" const char* __tsan_default_suppressions()
{
    // Each line is one suppression rule, matching calls made from the named Qt Core or Gui shared
    // library.
    return "called_from_lib:libQt6Core.so.6\n"
           "called_from_lib:libQt6Gui.so.6\n";
}
#endif

namespace {

// Every argument, starting at argv[1], is key=value. in and out are stored as raw text in the
// output parameters. Every other value must parse in full as a number, so the map holds only
// doubles and a repeated key keeps its last value.
std::map<std::string, double> ReadArgs(int argc, char** argv, std::string& in, std::string& out)
{
    std::map<std::string, double> values;
    for (int i = 1; i < argc; i++) {
        const std::string arg = argv[i];
        const auto eq = arg.find('=');
        if (eq == std::string::npos)
            throw std::runtime_error("argument without '=': " + arg);
        const std::string key = arg.substr(0, eq);
        const std::string text = arg.substr(eq + 1);
        if (key == "in" || key == "out") {
            (key == "in" ? in : out) = text;
            continue;
        }
        double value = 0;
        size_t consumed = 0;
        if (!CKCFormat::ParseDouble(text.c_str(), value, consumed) || consumed != text.size())
            throw std::runtime_error("bad number for " + key);
        values[key] = value;
    }
    return values;
}

// Returns the parsed value, or otherwise when the key is absent; all parsing was already done in
// ReadArgs.
double Arg(const std::map<std::string, double>& args, const char* key, double otherwise)
{
    const auto found = args.find(key);
    return found == args.end() ? otherwise : found->second;
}

void Print(const char* key, double value)
{
    std::printf("%s=%s\n", key, CKCFormat::Format("%.17g", value).c_str());
}

// Turns on the ACPR measurement. Offsets and bandwidths not given keep their current values in the
// bands. The flags default to relative on, with adj2 and extra off, and numAvgs defaults to 1.
// acprBands is dereferenced, so it must already exist once the window is created.
void SetUpACPR(CWPlotSAWndw& window, const std::map<std::string, double>& args)
{
    CKACPRMeasBands& bands = *window.acprBands;
    window.acprOn = true;
    bands.centerOffset = Arg(args, "centerOffset", bands.centerOffset);
    bands.centerBW = Arg(args, "centerBW", bands.centerBW);
    bands.relative = Arg(args, "relative", 1) != 0;
    bands.adjOffset = Arg(args, "adjOffset", bands.adjOffset);
    bands.adjBW = Arg(args, "adjBW", bands.adjBW);
    bands.adj2On = Arg(args, "adj2On", 0) != 0;
    bands.adj2Offset = Arg(args, "adj2Offset", bands.adj2Offset);
    bands.adj2BW = Arg(args, "adj2BW", bands.adj2BW);
    bands.extraOn = Arg(args, "extraOn", 0) != 0;
    bands.extraOffset = Arg(args, "extraOffset", bands.extraOffset);
    bands.extraBW = Arg(args, "extraBW", bands.extraBW);
    bands.numAvgs = static_cast<int>(Arg(args, "numAvgs", 1));
}

// Always configures exactly two bands, keyed band0On, band0Offset, band0BW and the same with
// band1. An absent band is off, with offset 0 and bandwidth 1e6. One numAvgs serves both bands:
// numAvgs=4 turns averaging on with 4, while an absent numAvgs turns it off and leaves the count
// at 1.
void SetUpPiB(CWPlotSAWndw& window, const std::map<std::string, double>& args)
{
    window.pibOn = true;
    window.pibBands->SetSize(2);
    for (int i = 0; i < 2; i++) {
        const std::string prefix = "band" + std::to_string(i);
        CKPiBMeasBand band;
        band.on = Arg(args, (prefix + "On").c_str(), 0) != 0;
        band.offset = Arg(args, (prefix + "Offset").c_str(), 0);
        band.bandwidth = Arg(args, (prefix + "BW").c_str(), 1e6);
        band.avgOn = Arg(args, "numAvgs", 0) > 0;
        band.numAvgs = static_cast<int>(Arg(args, "numAvgs", 1));
        window.pibBands->SetItem(i, &band);
    }
}

// Prints the frequency grid of the plotted spectrum and the averaging parameters, then the results
// of whichever measurement is on, then the read-outs. plotSpectrum is dereferenced, so main calls
// this only after checking it.
void PrintResults(CWPlotSAWndw& window)
{
    const CKFArrayFD& spectrum = *window.plotSpectrum;
    Print("startFreq", spectrum.GetStartFreq());
    Print("freqStep", spectrum.GetFreqStep());
    Print("len", window.avgSpectrum->GetWindowLength());
    Print("hop", window.avgSpectrum->GetHop());
    Print("numAvgs", window.avgSpectrum->GetNumAvgs());
    Print("noiseBW", window.avgSpectrum->GetNoiseBW());
    if (window.acprOn) {
        const CKACPRMeasBands& b = *window.acprBands;
        // The float results are widened to double by Print. The array fixes the order the keys are
        // printed in.
        const std::pair<const char*, float> results[] = { { "avgCenterPower", b.avgCenterPower },
            { "avgLowerPower", b.avgLowerPower }, { "avgUpperPower", b.avgUpperPower },
            { "avgLower2Power", b.avgLower2Power }, { "avgUpper2Power", b.avgUpper2Power },
            { "avgExtraPower", b.avgExtraPower }, { "lowerRatio", b.lowerRatio }, { "upperRatio", b.upperRatio },
            { "lower2Ratio", b.lower2Ratio }, { "upper2Ratio", b.upper2Ratio }, { "extraRatio", b.extraRatio } };
        for (const auto& [key, value] : results)
            Print(key, value);
    }
    if (window.pibOn) {
        for (int i = 0; i < 2; i++) {
            Print(("band" + std::to_string(i) + "PowerW").c_str(), window.pibBands->GetItem(i)->powerW);
            // resultValid prints as 1 or 0 through its conversion to double.
            Print(("band" + std::to_string(i) + "Valid").c_str(), window.pibBands->GetItem(i)->resultValid);
        }
    }
    // The read-outs as painted: the row (pixels above the bottom) and the text.
    for (const auto& texts : { window.LayoutACPR(), window.LayoutPiB() }) {
        // Fields are separated by '|': the row, then x, then the wide text encoded as UTF-8. With
        // drawRect.bottom at 300, a text at y 285 prints row 15.
        for (const auto& item : texts) {
            std::printf("readout=%d|%d|%s\n", window.drawRect.bottom - item.text.y, item.text.x,
                CKUtf8::Encode(item.text.text).c_str());
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform is chosen before QGuiApplication is built, so the window can paint
    // without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    try {
        std::string in;
        std::string out;
        const std::map<std::string, double> args = ReadArgs(argc, argv, in, out);
        // The whole input is read as complex samples, sized from the file length; a trailing
        // partial sample is dropped.
        std::ifstream file(in, std::ios::binary | std::ios::ate);
        if (!file)
            throw std::runtime_error("cannot open " + in);
        std::vector<CKComplex> samples(static_cast<size_t>(file.tellg()) / sizeof(CKComplex));
        file.seekg(0);
        file.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * sizeof(CKComplex)));

        // The window is created with no parent over a 430 by 330 rectangle at the origin.
        CWPlotSAWndw window(L"Spectrum 1");
        window.Create(nullptr, { 0, 0, 430, 330 });
        // Any other value, including the default 0, leaves both measurements off.
        const int measurement = static_cast<int>(Arg(args, "measurement", 0)); // 1 ACPR, 2 power in band
        if (measurement == 1)
            SetUpACPR(window, args);
        else if (measurement == 2)
            SetUpPiB(window, args);

        const int blocks = static_cast<int>(Arg(args, "blocks", 1));
        // Integer division gives the block length, and leftover samples are never fed: 10000
        // samples in 3 blocks feed three blocks of 3333 and skip 1. One block object is reused,
        // and each Set points it at the next slice.
        const int n = static_cast<int>(samples.size()) / blocks;
        CKCArrayTD block;
        for (int k = 0; k < blocks; k++) {
            block.Set(samples.data() + static_cast<size_t>(k) * n, n, Arg(args, "sampleRate", 1e6), 0.0);
            // The centre frequency and span are applied after each Set, for every block.
            block.SetCenterFreq(Arg(args, "centerFreq", 0.0));
            block.SetSpan(Arg(args, "span", 0.0));
            // Each block goes through SetData, ComputeSpectrum and DrawPlot in that order. Only
            // the trace left after the last block is written.
            window.SetData(&block);
            window.ComputeSpectrum();
            window.DrawPlot();
        }
        // Guards the dereference that follows: without a computed spectrum there is nothing to
        // write or print.
        if (!window.plotSpectrum)
            throw std::runtime_error("no spectrum was computed");
        const CKFArrayFD& spectrum = *window.plotSpectrum;
        std::ofstream output(out, std::ios::binary);
        // Writes GetNumPoints float32 values in host order. The stream check comes before
        // PrintResults, so a failed write leaves no results on stdout.
        output.write(reinterpret_cast<const char*>(spectrum.GetData()),
            static_cast<std::streamsize>(spectrum.GetNumPoints() * sizeof(float)));
        if (!output)
            throw std::runtime_error("cannot write " + out);
        PrintResults(window);
    } catch (const CKError& e) {
        // Unlike plot_probe, a CKError here prints only its message, without the call stack.
        std::fprintf(stderr, "%s\n", e.GetMessageUTF8().c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
