// Runs one routine of vh_dsp on raw little-endian data for the numpy/scipy
// cross-checks (dsp/tests/crosscheck_dsp.py):
//
//     dsp_probe ROUTINE key=value ... [in=FILE] out=FILE
//
// Input is complex64 (interleaved I, Q floats), or float32 for the band
// power routines; the output is written raw and the figures of the
// computation are printed as key=value lines.

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/CKCArrayTD.h"
#include "core/CKCFormat.h"
#include "core/CKError.h"
#include "core/CKFArrayFD.h"
#include "core/CKFArrayFDList.h"
#include "dsp/CKACPRMeasurement.h"
#include "dsp/CKAltTDSpgm.h"
#include "dsp/CKAvgSpectrum.h"
#include "dsp/CKCDecimate.h"
#include "dsp/CKCFIR.h"
#include "dsp/CKCInterpolate.h"
#include "dsp/CKCNoiseTD.h"
#include "dsp/CKCResampleCZT.h"
#include "dsp/CKCorrelate.h"
#include "dsp/CKCZT.h"
#include "dsp/CKDSPWindow.h"
#include "dsp/CKFFT.h"
#include "dsp/CKFilterTables.h"
#include "dsp/CKFrequencyShift.h"
#include "dsp/CKMultiSpectrum.h"
#include "dsp/CKPiBMeasurement.h"
#include "dsp/CKTimeShiftCircular.h"

namespace {

// Parses argv[2] onward (argv[1] is the routine name that main reads) into a map, splitting each
// argument at its first '='. A value may contain '=', a repeated key keeps its last value, and an
// argument with no '=' ends the run.
class Args
{
public:
    Args(int argc, char** argv)
    {
        for (int i = 2; i < argc; i++) {
            const std::string arg = argv[i];
            const auto eq = arg.find('=');
            if (eq == std::string::npos)
                throw std::runtime_error("argument without '=': " + arg);
            values[arg.substr(0, eq)] = arg.substr(eq + 1);
        }
    }

    bool Has(const std::string& key) const { return values.count(key) != 0; }

    const std::string& Text(const std::string& key) const
    {
        auto found = values.find(key);
        if (found == values.end())
            throw std::runtime_error("missing argument " + key);
        return found->second;
    }

    // The parse must consume the whole text, so a value with trailing characters such as "5x" is
    // refused rather than read as 5.
    double Number(const std::string& key) const
    {
        double value = 0.0;
        size_t consumed = 0;
        const std::string& text = Text(key);
        if (!CKCFormat::ParseDouble(text.c_str(), value, consumed) || consumed != text.size())
            throw std::runtime_error("bad number for " + key);
        return value;
    }

    double Number(const std::string& key, double otherwise) const { return Has(key) ? Number(key) : otherwise; }
    // Parsed as a double and truncated toward zero by the cast, so factor=2.9 gives 2 and n=1e3
    // gives 1000.
    int Int(const std::string& key) const { return static_cast<int>(Number(key)); }
    int Int(const std::string& key, int otherwise) const { return Has(key) ? Int(key) : otherwise; }

private:
    std::map<std::string, std::string> values;
};

// Opening at the end lets tellg give the file size. The element count rounds down, so trailing
// bytes that do not fill a whole element are dropped: a 10-byte file read as float gives 2 values.
// An empty file gives an empty vector.
template <typename T>
std::vector<T> ReadRaw(const std::string& path)
{
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        throw std::runtime_error("cannot open " + path);
    const std::streamsize bytes = file.tellg();
    std::vector<T> data(static_cast<size_t>(bytes) / sizeof(T));
    file.seekg(0);
    file.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size() * sizeof(T)));
    return data;
}

// The stream is checked only after the write, so a failed open and a failed write both report
// "cannot write".
template <typename T>
void WriteRaw(const std::string& path, const T* data, size_t count)
{
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(count * sizeof(T)));
    if (!file)
        throw std::runtime_error("cannot write " + path);
}

void Print(const char* key, double value)
{
    // %.17g prints enough significant digits for a double to read back to the same value.
    std::printf("%s=%s\n", key, CKCFormat::Format("%.17g", value).c_str());
}

// Builds a time-domain block from in= that starts at time 0 at sampleRate=. span= defaults to 0,
// and isComplex= defaults to 1, where any nonzero value means complex.
std::unique_ptr<CKCArrayTD> InputBlock(const Args& args)
{
    const std::vector<CKComplex> samples = ReadRaw<CKComplex>(args.Text("in"));
    auto block = std::make_unique<CKCArrayTD>();
    block->Set(samples.data(), static_cast<int>(samples.size()), args.Number("sampleRate"), 0.0);
    block->SetSpan(args.Number("span", 0.0));
    block->SetIsComplex(args.Int("isComplex", 1) != 0);
    return block;
}

void RunFFT(const Args& args)
{
    const std::vector<CKComplex> x = ReadRaw<CKComplex>(args.Text("in"));
    CKFFT fft;
    fft.Compute(x.data(), static_cast<int>(x.size()), args.Int("direction"));
    // The output length comes from GetFFTLength, not from the input size.
    WriteRaw(args.Text("out"), fft.GetOutput(), static_cast<size_t>(fft.GetFFTLength()));
}

void RunCZT(const Args& args)
{
    const std::vector<CKComplex> x = ReadRaw<CKComplex>(args.Text("in"));
    CKCZT czt;
    czt.SetTimeParameters(args.Number("t0"), args.Number("dt"), args.Int("nTime"));
    czt.SetFreqParameters(args.Number("f0"), args.Number("df"), args.Int("nFreq"));
    const int direction = args.Int("direction");
    czt.Initialize(direction);
    // Direction 1 takes time samples to frequencies, and any other value takes frequencies to
    // times. The input must fill the source grid exactly; the output has the length of the other
    // grid.
    const size_t needed = static_cast<size_t>(direction == 1 ? czt.GetNumTimePoints() : czt.GetNumFreqPoints());
    if (x.size() != needed)
        throw std::runtime_error("input length does not match the grid");
    czt.Compute(x.data());
    WriteRaw(args.Text("out"), czt.GetOutput(),
        static_cast<size_t>(direction == 1 ? czt.GetNumFreqPoints() : czt.GetNumTimePoints()));
}

// Writes the window values as float32 and prints the result of ComputeNBW at sampleRate= under the
// key enbw.
void RunWindow(const Args& args)
{
    CKDSPWindow window;
    window.SetShape(args.Int("shape"));
    window.SetNumPoints(args.Int("numPoints"));
    window.Make();
    std::vector<float> values(static_cast<size_t>(window.GetNumPoints()));
    for (int i = 0; i < window.GetNumPoints(); i++)
        values[i] = window.GetValue(i);
    WriteRaw(args.Text("out"), values.data(), values.size());
    Print("enbw", window.ComputeNBW(args.Number("sampleRate")));
}

// Manual settings are given by their values; a setting left out stays automatic.
template <typename Spectrum>
void ApplySpectrumSettings(const Args& args, Spectrum& spectrum)
{
    // Giving startFreq= makes stopFreq= required, because Number throws on a missing key.
    if (args.Has("startFreq")) {
        spectrum.SetAutoFreqLimits(false);
        spectrum.SetFreqLimits(args.Number("startFreq"), args.Number("stopFreq"));
    }
    if (args.Has("rbw")) {
        spectrum.SetAutoRBW(false);
        spectrum.SetRBW(args.Number("rbw"));
    }
    if (args.Has("numFreqs")) {
        spectrum.SetAutoNumFreqs(false);
        spectrum.SetNumFreqs(args.Int("numFreqs"));
    }
}

// Called after Compute, so it prints the values as the spectrum reports them at that point,
// whether they were set here or left automatic.
void PrintSpectrumSettings(const CKSegmentSpectrum& spectrum)
{
    Print("len", spectrum.GetWindowLength());
    Print("hop", spectrum.GetHop());
    Print("numFreqs", spectrum.GetNumFreqs());
    Print("startFreq", spectrum.GetStartFreq());
    Print("freqStep", spectrum.GetFreqStep());
    Print("rbw", spectrum.GetRBW());
    Print("actualRBW", spectrum.GetActualRBW());
}

void RunAvgSpectrum(const Args& args)
{
    const auto block = InputBlock(args);
    CKAvgSpectrum spectrum;
    ApplySpectrumSettings(args, spectrum);
    // Uses the same pattern as the shared settings: numAvgs= turns off the automatic count.
    if (args.Has("numAvgs")) {
        spectrum.SetAutoNumAvgs(false);
        spectrum.SetNumAvgs(args.Int("numAvgs"));
    }
    spectrum.SetInputData(block.get());
    spectrum.Compute();
    const CKFArrayFD* out = spectrum.GetOutput();
    // One float per frequency point, in the order the output array holds them.
    WriteRaw(args.Text("out"), out->GetData(), static_cast<size_t>(out->GetNumPoints()));
    PrintSpectrumSettings(spectrum);
    Print("numAvgs", spectrum.GetNumAvgs());
    Print("noiseBW", spectrum.GetNoiseBW());
}

void RunMultiSpectrum(const Args& args)
{
    const auto block = InputBlock(args);
    CKMultiSpectrum spectrum;
    ApplySpectrumSettings(args, spectrum);
    spectrum.SetNumSpectra(args.Int("numSpectra"));
    spectrum.SetInputData(block.get());
    spectrum.Compute();
    CKFArrayFDList* list = spectrum.GetOutput();
    // The items are written back to back in list order, so item k starts after all the points of
    // items 0..k-1.
    std::vector<float> all;
    for (int k = 0; k < list->GetNumItems(); k++) {
        const CKFArrayFD* item = list->GetItem(k);
        all.insert(all.end(), item->GetData(), item->GetData() + item->GetNumPoints());
    }
    WriteRaw(args.Text("out"), all.data(), all.size());
    PrintSpectrumSettings(spectrum);
    Print("numSpectra", spectrum.GetNumSpectra());
}

void RunSpectrogram(const Args& args)
{
    const std::vector<CKComplex> x = ReadRaw<CKComplex>(args.Text("in"));
    const double fs = args.Number("sampleRate");
    const int step = args.Int("timeStep", 1);
    const int n = static_cast<int>(x.size());
    CKAltTDSpgm spectrogram;
    spectrogram.SetDSPWindowShape(args.Int("shape"));
    // A time range of (rows - 1) x step samples asks for that step.
    const int rows = args.Int("rows", n);
    // The first argument is true only when step is 1. For example, rows=5, timeStep=4 and
    // sampleRate=1000 ask for a time range of 4 × 4 / 1000 = 0.016 s. rows defaults to the input
    // length.
    spectrogram.SetParameters(step == 1, rows, args.Int("numFreqPoints"), args.Number("startFreq"),
        args.Number("stopFreq"), static_cast<double>(rows - 1) * step / fs, args.Number("rbw"));
    spectrogram.SetInputData(x.data(), n, fs, 0.0, 0.0);
    spectrogram.Compute();
    // Writes GetNumTimePoints × GetNumFreqPoints elements starting at GetDataPtr.
    WriteRaw(args.Text("out"), spectrogram.GetDataPtr(),
        static_cast<size_t>(spectrogram.GetNumTimePoints()) * static_cast<size_t>(spectrogram.GetNumFreqPoints()));
    Print("windowLength", spectrogram.GetWindowLength());
    Print("timeStep", spectrogram.GetTimeStepIncrement());
    Print("rows", spectrogram.GetNumTimePoints());
    Print("firstRowTime", spectrogram.GetStartTime());
    Print("lastRowTime", spectrogram.GetStopTime());
}

// Reads in= as float32 values on a frequency grid given by startFreq= and freqStep=.
std::unique_ptr<CKFArrayFD> InputSpectrum(const Args& args)
{
    const std::vector<float> values = ReadRaw<float>(args.Text("in"));
    auto spectrum = std::make_unique<CKFArrayFD>();
    spectrum->Set(values.data(), static_cast<int>(values.size()), args.Number("startFreq"), args.Number("freqStep"), 0.0);
    return spectrum;
}

void RunPowerInBand(const Args& args)
{
    const auto spectrum = InputSpectrum(args);
    // A list of exactly one band, switched on, with its offset and bandwidth taken from the
    // arguments.
    CKPiBMeasBandList bands(1);
    bands.SetSize(1);
    CKPiBMeasBand band;
    band.on = true;
    band.offset = args.Number("offset");
    band.bandwidth = args.Number("bandwidth");
    bands.SetItem(0, &band);
    CKPiBMeasurement measurement;
    measurement.SetNoiseBW(args.Number("noiseBW"));
    measurement.SetBands(&bands);
    measurement.SetSpectrum(spectrum.get());
    measurement.Compute();
    // The results are read back from the list's item, not from the local band.
    Print("powerW", bands.GetItem(0)->powerW);
    Print("powerdBm", bands.GetItem(0)->powerdBm);
}

void RunACPR(const Args& args)
{
    const auto spectrum = InputSpectrum(args);
    // Only the centre band and the first adjacent pair are set; every other field keeps its
    // default-constructed value.
    CKACPRMeasBands bands;
    bands.centerOffset = args.Number("centerOffset");
    bands.centerBW = args.Number("centerBW");
    bands.adjOffset = args.Number("adjOffset");
    bands.adjBW = args.Number("adjBW");
    bands.relative = args.Int("relative") != 0;
    CKACPRMeasurement measurement;
    measurement.SetNoiseBW(args.Number("noiseBW"));
    measurement.SetBands(&bands);
    measurement.SetSpectrum(spectrum.get());
    measurement.Compute();
    Print("centerPower", bands.centerPower);
    Print("lowerPower", bands.lowerPower);
    Print("upperPower", bands.upperPower);
    Print("lowerRatio", bands.lowerRatio);
    Print("upperRatio", bands.upperRatio);
}

// The filter tables: table=interpolate|decimate|lowpass, factor= (the
// stage factor or the low-pass type).
CKFilterTables::Table FilterTable(const Args& args)
{
    // Any lookup that ends with null taps, including an unknown table name, stops the run with "no
    // such filter table".
    const std::string& name = args.Text("table");
    const int factor = args.Int("factor");
    CKFilterTables::Table table { nullptr, 0 };
    if (name == "interpolate")
        table = CKFilterTables::GetInterpolationTable(factor);
    else if (name == "decimate")
        table = CKFilterTables::GetDecimationTable(factor);
    else if (name == "lowpass")
        table = { CKFilterTables::GetLowPassTaps(factor), CKFilterTables::numLowPassTaps };
    if (!table.taps)
        throw std::runtime_error("no such filter table");
    return table;
}

void RunTaps(const Args& args)
{
    const CKFilterTables::Table table = FilterTable(args);
    // Writes the taps unchanged, numTaps elements in the element type of the table.
    WriteRaw(args.Text("out"), table.taps, static_cast<size_t>(table.numTaps));
}

// Circular filtering with a table; R= decimates.
void RunFIR(const Args& args)
{
    const std::vector<CKComplex> x = ReadRaw<CKComplex>(args.Text("in"));
    const CKFilterTables::Table table = FilterTable(args);
    CKCFIR fir;
    fir.SetTaps(table.taps, table.numTaps);
    // R defaults to 1, which keeps every output sample; the output length is taken from the
    // filter.
    fir.Apply(x.data(), static_cast<int>(x.size()), args.Int("R", 1));
    WriteRaw(args.Text("out"), fir.GetOutput(), static_cast<size_t>(fir.GetNumOutputPoints()));
}

void RunInterpolate(const Args& args)
{
    auto block = InputBlock(args);
    CKCInterpolate interpolate;
    // The rate is refused when SetInterpolationRate returns false; Compute is never reached then.
    if (!interpolate.SetInterpolationRate(args.Int("L")))
        throw std::runtime_error("rate refused");
    interpolate.Compute(block.get());
    WriteRaw(args.Text("out"), interpolate.GetOutput()->GetData(), static_cast<size_t>(interpolate.GetOutput()->GetNumPoints()));
}

void RunDecimate(const Args& args)
{
    auto block = InputBlock(args);
    CKCDecimate decimate;
    if (!decimate.SetDecimationRate(args.Int("R")))
        throw std::runtime_error("rate refused");
    decimate.Decimate(block.get());
    WriteRaw(args.Text("out"), decimate.GetOutput()->GetData(), static_cast<size_t>(decimate.GetOutput()->GetNumPoints()));
}

void RunResample(const Args& args)
{
    auto block = InputBlock(args);
    CKCResampleCZT resample;
    // offset= defaults to 0.
    resample.SetOutputParameters(args.Number("outRate"), args.Number("offset", 0.0));
    resample.SetInput(block.get());
    resample.Compute();
    WriteRaw(args.Text("out"), resample.GetOutput()->GetData(), static_cast<size_t>(resample.GetOutput()->GetNumPoints()));
}

void RunTimeShift(const Args& args)
{
    auto block = InputBlock(args);
    CKTimeShiftCircular shift;
    // Example: with sampleRate=4 over 4 samples, shift=0.25 is one sample, so output[j] = x[j-1]
    // and output[0] = x[3].
    shift.SetShift(args.Number("shift"));
    shift.SetInput(block.get());
    shift.Compute();
    WriteRaw(args.Text("out"), shift.GetOutput()->GetData(), static_cast<size_t>(shift.GetOutput()->GetNumPoints()));
}

void RunFreqShift(const Args& args)
{
    auto block = InputBlock(args);
    CKFrequencyShift shift;
    // The shift is passed straight to Compute; the centre frequency of the output is printed so it
    // can be checked as well.
    shift.Compute(block.get(), args.Number("shift"));
    WriteRaw(args.Text("out"), shift.GetOutput()->GetData(), static_cast<size_t>(shift.GetOutput()->GetNumPoints()));
    Print("centerFreq", shift.GetOutput()->GetCenterFreq());
}

// in= the signal, ref= the reference (complex64), type= the normalisation.
void RunCorrelate(const Args& args)
{
    const std::vector<CKComplex> x = ReadRaw<CKComplex>(args.Text("in"));
    const std::vector<CKComplex> r = ReadRaw<CKComplex>(args.Text("ref"));
    CKCorrelate correlate;
    // type= defaults to 1.
    correlate.SetNormalizationType(args.Int("type", 1));
    correlate.Compute(x.data(), static_cast<int>(x.size()), r.data(), static_cast<int>(r.size()));
    WriteRaw(args.Text("out"), correlate.GetCorrelation(), static_cast<size_t>(correlate.GetNumPoints()));
    Print("peakIndex", correlate.GetPeakIndex());
}

// n= samples of noise alone at sampleRate= and level= dBm/Hz.
void RunNoise(const Args& args)
{
    // The buffer starts at zero, so after AddNoise it holds only the added noise. level= is
    // narrowed to float.
    std::vector<CKComplex> data(static_cast<size_t>(args.Int("n")));
    CKCNoiseTD::AddNoise(data.data(), args.Int("n"), args.Number("sampleRate"), static_cast<float>(args.Number("level")));
    WriteRaw(args.Text("out"), data.data(), data.size());
}

} // namespace

// Looks up the routine named by argv[1] in the table. A missing or unknown name prints usage and
// returns 2, success returns 0, and a CKError or std::exception prints its text and returns 1.
// Exceptions of any other type are not caught here.
int main(int argc, char** argv)
{
    const std::map<std::string, std::function<void(const Args&)>> routines = {
        { "fft", RunFFT },
        { "czt", RunCZT },
        { "window", RunWindow },
        { "avgspectrum", RunAvgSpectrum },
        { "multispectrum", RunMultiSpectrum },
        { "spectrogram", RunSpectrogram },
        { "pib", RunPowerInBand },
        { "acpr", RunACPR },
        { "taps", RunTaps },
        { "fir", RunFIR },
        { "interpolate", RunInterpolate },
        { "decimate", RunDecimate },
        { "resample", RunResample },
        { "timeshift", RunTimeShift },
        { "freqshift", RunFreqShift },
        { "correlate", RunCorrelate },
        { "noise", RunNoise },
    };
    if (argc < 2 || !routines.count(argv[1])) {
        std::fprintf(stderr, "usage: dsp_probe ROUTINE key=value ... [in=FILE] out=FILE\n");
        return 2;
    }
    try {
        // Arguments are parsed only after the routine is known, so a bad argument exits with 1,
        // not with the usage code.
        routines.at(argv[1])(Args(argc, argv));
        return 0;
    } catch (CKError& e) {
        std::fprintf(stderr, "CKError: %s\n%s", e.GetMessageUTF8().c_str(), e.GetCallStack().c_str());
    } catch (std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
    }
    return 1;
}
