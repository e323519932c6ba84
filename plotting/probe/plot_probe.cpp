// Runs the image-plot models on raw little-endian data for the numpy
// cross-checks (plotting/tests/crosscheck_plot.py):
//
//     plot_probe spgm in=BLOCK.c64 out=CELLS.c64 sampleRate= rows= columns= [autoFreq= startFreq= stopFreq=
//                autoRBW= rbw= autoTimeRange= timeRange= startTime= shape= isComplex= span=]
//     plot_probe pers in=SPECTRA.f32 out=IMAGE width= height= max= min= type=
//
// spgm writes the cells row after row, then each cell's colour index (uint8)
// in the grey-scale image drawn from them, and prints what the computation
// used;
// pers adds the spectra (width values each) to a persistence image and
// writes its values (float32), counts (int16) and pixels (uint32).

#include <cstdio>
#include <cstdint>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/CKCArrayTD.h"
#include "core/CKCFormat.h"
#include "core/CKError.h"
#include "plotting/CWPersBitmap.h"
#include "plotting/CWPlotSpgm.h"
#include "plotting/CWPlotSpgmSettings.h"

namespace {

// Every argument after the routine name in argv[1] must be key=value. The key ends at the first
// '=', so "span=a=b" stores key "span" with value "a=b". A repeated key keeps its last value. An
// argument without '=' throws, and main turns that into exit code 1.
std::map<std::string, std::string> Arguments(int argc, char** argv)
{
    std::map<std::string, std::string> values;
    for (int i = 2; i < argc; i++) {
        const std::string arg = argv[i];
        const auto eq = arg.find('=');
        if (eq == std::string::npos)
            throw std::runtime_error("argument without '=': " + arg);
        values[arg.substr(0, eq)] = arg.substr(eq + 1);
    }
    return values;
}

// Returns otherwise when the key is absent. A present value must parse in full, because consumed
// has to equal the text length, so "12x" throws instead of quietly giving 12. The 0/1 flags such
// as autoFreq and isComplex are read through this too and then tested against zero.
double Number(const std::map<std::string, std::string>& args, const std::string& key, double otherwise)
{
    const auto found = args.find(key);
    if (found == args.end())
        return otherwise;
    double value = 0.0;
    size_t consumed = 0;
    if (!CKCFormat::ParseDouble(found->second.c_str(), value, consumed) || consumed != found->second.size())
        throw std::runtime_error("bad number for " + key);
    return value;
}

// Opening at the end (ios::ate) makes tellg the file size. Integer division sizes the vector in
// whole elements, then the stream rewinds and reads. A trailing partial element is dropped: a
// 10-byte file read as float gives 2 values. Bytes are taken as they lie in memory, in host order.
template <typename T>
std::vector<T> ReadRaw(const std::string& path)
{
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        throw std::runtime_error("cannot open " + path);
    std::vector<T> data(static_cast<size_t>(file.tellg()) / sizeof(T));
    file.seekg(0);
    file.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size() * sizeof(T)));
    return data;
}

// Writes count elements raw, in host byte order, without checking the stream. Successive calls
// place their sections back to back, so the call order fixes the layout of the output file.
template <typename T>
void Append(std::ofstream& file, const T* data, size_t count)
{
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(count * sizeof(T)));
}

// Seventeen significant digits let any double survive the trip through text unchanged.
void Print(const char* key, double value)
{
    std::printf("%s=%s\n", key, CKCFormat::Format("%.17g", value).c_str());
}

// Wraps the raw samples in a time block, builds spectrogram settings from the arguments, computes
// and draws the model, then writes the cells and their colour indices and prints the values the
// model ended with.
void RunSpectrogram(const std::map<std::string, std::string>& args)
{
    const std::vector<CKComplex> samples = ReadRaw<CKComplex>(args.at("in"));
    CKCArrayTD block;
    // The sample rate defaults to 0 when sampleRate is absent. The block is complex unless
    // isComplex=0 is given.
    block.Set(samples.data(), static_cast<int>(samples.size()), Number(args, "sampleRate", 0.0), 0.0);
    block.SetIsComplex(Number(args, "isComplex", 1) != 0);
    block.SetSpan(Number(args, "span", 0.0));

    // The settings start from the defaults of CWPlotSpgmSettings, and each key that is given
    // overrides one field. The auto flags default to on and startTime to 0 when their keys are
    // absent.
    CWPlotSpgmSettings settings;
    settings.autoFreq = Number(args, "autoFreq", 1) != 0;
    settings.startFreq = Number(args, "startFreq", settings.startFreq);
    settings.stopFreq = Number(args, "stopFreq", settings.stopFreq);
    settings.autoRBW = Number(args, "autoRBW", 1) != 0;
    settings.rbw = Number(args, "rbw", settings.rbw);
    settings.autoTimeRange = Number(args, "autoTimeRange", 1) != 0;
    settings.timeRange = Number(args, "timeRange", settings.timeRange);
    settings.startTime = Number(args, "startTime", 0.0);
    settings.dspWindow = static_cast<int>(Number(args, "shape", settings.dspWindow));
    settings.powerScaleMin = static_cast<float>(Number(args, "powerMin", settings.powerScaleMin));
    settings.powerScaleMax = static_cast<float>(Number(args, "powerMax", settings.powerScaleMax));

    CWPlotSpgm model;
    // rows and columns are the requested time and frequency point counts, and they must be set
    // before Compute. DrawSpgm then paints model.image from the computed cells.
    model.SetNumPoints(static_cast<int>(Number(args, "rows", 0)), static_cast<int>(Number(args, "columns", 0)));
    model.Compute(settings, block);
    // Selecting map type 1 before DrawSpgm makes the image grey. The colour-map test gives entry i
    // of that map as (i, i, i).
    model.colorMap.SetType(1);
    model.DrawSpgm();
    const CKAltTDSpgm& spgm = model.GetSpgm();
    const size_t cells = size_t(spgm.GetNumTimePoints()) * spgm.GetNumFreqPoints();
    // Builds the inverse of the 256-entry map. Each colour gets an opaque alpha byte ORed in, to
    // match the image pixels, and maps back to its index. If two entries share a colour, the later
    // index wins.
    std::map<std::uint32_t, std::uint8_t> indexOfColor;
    for (int i = 0; i < 256; i++)
        indexOfColor[0xFF000000u | model.colorMap.colors[i]] = static_cast<std::uint8_t>(i);
    std::vector<std::uint8_t> indices;
    // Takes one pixel per cell from the start of the image. at() throws std::out_of_range, which
    // main reports, if a pixel matches no map entry.
    for (size_t i = 0; i < cells; i++)
        indices.push_back(indexOfColor.at(model.image.pixels[i]));
    std::ofstream out(args.at("out"), std::ios::binary);
    // cells is the number of time points times the number of frequency points. Those cells are
    // written as one run starting at row 0, followed by one uint8 index per cell.
    Append(out, model.GetSpgm().GetRowPtr(0), cells);
    Append(out, indices.data(), indices.size());
    // These lines are read back from the model and the spectrogram, not from settings, so they
    // show what Compute settled on.
    Print("rows", spgm.GetNumTimePoints());
    Print("windowLength", spgm.GetWindowLength());
    Print("step", spgm.GetTimeStepIncrement());
    Print("startTime", model.startTime);
    Print("stopTime", model.stopTime);
    Print("startFreq", spgm.GetStartFreq());
    Print("stopFreq", spgm.GetStopFreq());
    Print("rbw", model.rbw);
    Print("timeRange", model.timeRange);
}

// Each consecutive run of width floats is one spectrum, added with the max and min limits. A tail
// shorter than width is skipped: 25 floats at width=10 add two spectra. The persistence type
// defaults to 2.
void RunPersistence(const std::map<std::string, std::string>& args)
{
    const std::vector<float> spectra = ReadRaw<float>(args.at("in"));
    const int width = static_cast<int>(Number(args, "width", 0));
    const float max = static_cast<float>(Number(args, "max", 0));
    const float min = static_cast<float>(Number(args, "min", 0));
    CWPersBitmap bitmap;
    bitmap.SetSize(width, static_cast<int>(Number(args, "height", 0)));
    bitmap.SetPersistenceType(static_cast<int>(Number(args, "type", 2)));
    for (size_t k = 0; k + width <= spectra.size(); k += width)
        bitmap.NewData(spectra.data() + k, width, max, min);
    // UpdateImage runs once, after the last spectrum and before the pixels are read. The output
    // holds the persistence values, then the counts, then the pixels, each section written in
    // full.
    bitmap.UpdateImage();
    std::ofstream out(args.at("out"), std::ios::binary);
    Append(out, bitmap.GetPersistence().data(), bitmap.GetPersistence().size());
    Append(out, bitmap.GetCounts().data(), bitmap.GetCounts().size());
    Append(out, bitmap.GetPixels().data(), bitmap.GetPixels().size());
}

} // namespace

// A missing or unknown routine prints the usage text and returns 2. Any error while running
// returns 1: a CKError prints its message and call stack, and another std::exception prints
// what().
int main(int argc, char** argv)
{
    const std::string routine = argc >= 2 ? argv[1] : "";
    if (routine != "spgm" && routine != "pers") {
        std::fprintf(stderr, "usage: plot_probe spgm|pers key=value ... in=FILE out=FILE\n");
        return 2;
    }
    try {
        const std::map<std::string, std::string> args = Arguments(argc, argv);
        if (routine == "spgm")
            RunSpectrogram(args);
        else
            RunPersistence(args);
        return 0;
    } catch (CKError& e) {
        std::fprintf(stderr, "CKError: %s\n%s", e.GetMessageUTF8().c_str(), e.GetCallStack().c_str());
    } catch (std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    return 1;
}
