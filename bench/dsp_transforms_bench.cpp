// The transforms and the spectral measurements next to the references a
// user would otherwise take, each pair timed in this one process, call
// batches in turn (see bench/support/CKComparison.h):
//   CKFFT against bare FFTW executing the same cached plan: forward and
//   inverse, out of place and in place, and a zero-padded input (bare FFTW
//   then copies and pads the input as CKFFT must);
//   the averaged and the multiple spectrum and the spectrogram against
//   scipy, on a DFT grid (welch, stft) and on the grids the plot windows
//   use by default and after a zoom (scipy's zoom FFT on the same windowed
//   segments). scipy runs embedded in this process
//   (bench/dsp_transforms_scipy.py).

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench/support/CKBenchPython.h"
#include "bench/support/CKComparison.h"
#include "core/CKCArrayTD.h"
#include "core/CKCFormat.h"
#include "core/CKComplex.h"
#include "core/CKFArrayFDList.h"
#include "dsp/CKAltTDSpgm.h"
#include "dsp/CKAvgSpectrum.h"
#include "dsp/CKComplexBuffer.h"
#include "dsp/CKDSPWindow.h"
#include "dsp/CKFFT.h"
#include "dsp/CKFFTPlanCache.h"
#include "dsp/CKMultiSpectrum.h"

namespace {

constexpr double fs = 1e6;
constexpr int blockLength = 1 << 20;
// Alphas of the Gaussian windows the measurements use by default.
constexpr double alpha100dB = 4.3;
constexpr double alpha70dB = 3.46;
// Ours and scipy agree to single-precision rounding of the transforms.
constexpr double spectrumTolerance = 1e-4;
constexpr double fftTolerance = 1e-6;

const std::vector<CKComplex>& Samples()
{
    static const std::vector<CKComplex> samples = [] {
        std::vector<CKComplex> x(blockLength);
        std::mt19937 random(4321);
        std::normal_distribution<float> normal;
        for (CKComplex& z : x)
            z = CKComplex(normal(random), normal(random));
        return x;
    }();
    return samples;
}

std::vector<float> Floats(const CKComplex* data, int n)
{
    std::vector<float> values(2 * static_cast<std::size_t>(n));
    std::memcpy(values.data(), data, sizeof(CKComplex) * n);
    return values;
}

// --- CKFFT against bare FFTW ----------------------------------------------

struct FFTBuffers {
    CKComplexBuffer in, out, data;
    explicit FFTBuffers(int length)
        : in(AllocComplexBuffer(length))
        , out(AllocComplexBuffer(length))
        , data(AllocComplexBuffer(length))
    {
        std::memcpy(in.get(), Samples().data(), sizeof(CKComplex) * length);
    }
};

fftwf_complex* AsFFTW(CKComplex* p)
{
    return reinterpret_cast<fftwf_complex*>(p);
}

void CompareFFT(CKComparison& table, int length)
{
    FFTBuffers b(length);
    CKFFT fft;
    const std::string size = CKCFormat::Format("%d", length);
    auto plan = [&](int sign, CKComplex* in, CKComplex* out) {
        return CKFFTPlanCache::Instance().GetPlan(length, sign, AsFFTW(in), AsFFTW(out));
    };
    const fftwf_plan forward = plan(FFTW_FORWARD, b.in.get(), b.out.get());
    const fftwf_plan backward = plan(FFTW_BACKWARD, b.in.get(), b.out.get());
    const fftwf_plan forwardInPlace = plan(FFTW_FORWARD, b.data.get(), b.data.get());
    const fftwf_plan backwardInPlace = plan(FFTW_BACKWARD, b.data.get(), b.data.get());

    auto bare = [&](fftwf_plan p, CKComplex* in, CKComplex* out, float scale) {
        fftwf_execute_dft(p, AsFFTW(in), AsFFTW(out));
        std::vector<float> result = Floats(out, length);
        for (float& v : result)
            v *= scale;
        return result;
    };
    auto ours = [&](int direction) {
        fft.Compute(b.in.get(), length, direction);
        return Floats(fft.GetOutput(), length);
    };
    // The same output from bare FFTW's inverse needs the 1/L loop its user
    // writes; the unscaled transform is shown too, without a target.
    auto scaled = [&](fftwf_plan p, CKComplex* in, CKComplex* out) {
        fftwf_execute_dft(p, AsFFTW(in), AsFFTW(out));
        const float factor = 1.0f / length;
        float* values = reinterpret_cast<float*>(out);
        for (int i = 0; i < 2 * length; i++)
            values[i] *= factor;
    };
    table.Overhead("CKFFT::Compute forward " + size, [&] { fft.Compute(b.in.get(), length, 1); }, ours(1),
        "fftwf_execute_dft", [&] { fftwf_execute_dft(forward, AsFFTW(b.in.get()), AsFFTW(b.out.get())); },
        bare(forward, b.in.get(), b.out.get(), 1.0f), 1.1, fftTolerance);
    table.Overhead("CKFFT::Compute inverse " + size, [&] { fft.Compute(b.in.get(), length, 2); }, ours(2),
        "fftwf_execute_dft, 1/L loop", [&] { scaled(backward, b.in.get(), b.out.get()); },
        bare(backward, b.in.get(), b.out.get(), 1.0f / length), 1.1, fftTolerance);
    table.Overhead("CKFFT::Compute inverse, unscaled ref " + size, [&] { fft.Compute(b.in.get(), length, 2); },
        ours(2), "fftwf_execute_dft, no 1/L",
        [&] { fftwf_execute_dft(backward, AsFFTW(b.in.get()), AsFFTW(b.out.get())); },
        bare(backward, b.in.get(), b.out.get(), 1.0f / length), 0.0, fftTolerance);

    // In place, the data transform over themselves round after round; the
    // outputs are checked on one transform of the same input.
    std::memcpy(b.data.get(), b.in.get(), sizeof(CKComplex) * length);
    fft.ComputeInPlace(b.data.get(), length, 1);
    const std::vector<float> oursInPlace = Floats(b.data.get(), length);
    std::memcpy(b.data.get(), b.in.get(), sizeof(CKComplex) * length);
    const std::vector<float> bareInPlace = bare(forwardInPlace, b.data.get(), b.data.get(), 1.0f);
    table.Overhead("CKFFT::ComputeInPlace forward " + size, [&] { fft.ComputeInPlace(b.data.get(), length, 1); },
        oursInPlace, "fftwf_execute_dft in place",
        [&] { fftwf_execute_dft(forwardInPlace, AsFFTW(b.data.get()), AsFFTW(b.data.get())); }, bareInPlace, 1.1,
        fftTolerance);
    std::memcpy(b.data.get(), b.in.get(), sizeof(CKComplex) * length);
    fft.ComputeInPlace(b.data.get(), length, 2);
    const std::vector<float> oursInverse = Floats(b.data.get(), length);
    std::memcpy(b.data.get(), b.in.get(), sizeof(CKComplex) * length);
    const std::vector<float> bareInverse = bare(backwardInPlace, b.data.get(), b.data.get(), 1.0f / length);
    table.Overhead("CKFFT::ComputeInPlace inverse " + size, [&] { fft.ComputeInPlace(b.data.get(), length, 2); },
        oursInverse, "in place, 1/L loop", [&] { scaled(backwardInPlace, b.data.get(), b.data.get()); },
        bareInverse, 1.1, fftTolerance);

    // Three quarters of the length, zero-padded: bare FFTW copies and pads too.
    const int n = length / 4 * 3;
    auto padded = [&] {
        std::memcpy(b.data.get(), b.in.get(), sizeof(CKComplex) * n);
        std::memset(static_cast<void*>(b.data.get() + n), 0, sizeof(CKComplex) * (length - n));
        fftwf_execute_dft(forward, AsFFTW(b.data.get()), AsFFTW(b.out.get()));
    };
    fft.Compute(b.in.get(), n, 1);
    const std::vector<float> oursPadded = Floats(fft.GetOutput(), length);
    padded();
    table.Overhead("CKFFT::Compute zero-padded " + CKCFormat::Format("%d", n), [&] { fft.Compute(b.in.get(), n, 1); },
        oursPadded, "memcpy, memset, fftwf_execute_dft", padded, Floats(b.out.get(), length), 1.1, fftTolerance);
}

// --- Spectra against scipy -------------------------------------------------

CKCArrayTD& Block()
{
    static CKCArrayTD block;
    if (block.GetNumPoints() != blockLength)
        block.Set(Samples().data(), blockLength, fs, 0.0);
    return block;
}

// The averaged spectrum with the spectrum window's settings (automatic
// bandwidth and averages) on the grid given: numFreqs points from start to
// stop, or the automatic DFT grid when numFreqs is 0.
void CompareAverage(CKComparison& table, CKBenchPython& scipy, const std::string& name, int numFreqs, double start,
    double stop)
{
    CKAvgSpectrum spectrum;
    spectrum.SetInputData(&Block());
    if (numFreqs > 0) {
        spectrum.SetAutoNumFreqs(false);
        spectrum.SetNumFreqs(numFreqs);
        spectrum.SetAutoFreqLimits(false);
        spectrum.SetFreqLimits(start, stop);
    }
    spectrum.Compute();
    const int n = spectrum.GetNumFreqs();
    const std::vector<float> ours(spectrum.GetOutput()->GetData(), spectrum.GetOutput()->GetData() + n);
    const auto reference = numFreqs > 0
        ? scipy.Get(CKCFormat::Format("zoom_average_case(%d, %d, %d, %.17g, %.17g, %d, %g)",
              spectrum.GetWindowLength(), spectrum.GetHop(), spectrum.GetNumAvgs(), spectrum.GetStartFreq(),
              spectrum.GetStopFreq(), n, alpha100dB))
        : scipy.Get(CKCFormat::Format("welch_case(%d, %d, %d, %d, %g)", spectrum.GetWindowLength(),
              spectrum.GetHop(), spectrum.GetNumAvgs(), n - 1, alpha100dB));
    table.SpeedUp(name, [&] { spectrum.Compute(); }, ours, numFreqs > 0 ? "scipy ZoomFFT" : "scipy welch",
        reference, reference.Result(), 3.0, spectrumTolerance);
}

void CompareMulti(CKComparison& table, CKBenchPython& scipy, const std::string& name, int numFreqs, double start,
    double stop)
{
    CKMultiSpectrum spectra;
    spectra.SetInputData(&Block());
    spectra.SetNumSpectra(16);
    spectra.SetAutoNumFreqs(false);
    spectra.SetNumFreqs(numFreqs);
    spectra.SetAutoFreqLimits(false);
    spectra.SetFreqLimits(start, stop);
    spectra.Compute();
    std::vector<float> ours;
    for (int k = 0; k < 16; k++) {
        const float* levels = spectra.GetOutput()->GetItem(k)->GetData();
        ours.insert(ours.end(), levels, levels + numFreqs);
    }
    const auto reference = scipy.Get(CKCFormat::Format("zoom_multi_case(%d, %d, 16, %.17g, %.17g, %d, %g)",
        spectra.GetWindowLength(), spectra.GetHop(), spectra.GetStartFreq(), spectra.GetStopFreq(), numFreqs,
        alpha100dB));
    // Levels in dBm: compared to 1e-4 of the largest level's magnitude.
    table.SpeedUp(name, [&] { spectra.Compute(); }, ours, "scipy ZoomFFT, log10", reference, reference.Result(), 0.0,
        spectrumTolerance);
}

// The spectrogram as its window sets it up for a plot of rows x columns:
// the input holds what the rows need over the time range (window formula).
void CompareSpectrogram(CKComparison& table, CKBenchPython& scipy, const std::string& name, int rows, int columns,
    double start, double stop, double timeRange, double rbw, bool dftGrid)
{
    const int length = CKDSPWindow::CalcNumPoints(fs, rbw, DSPWINDOW_GAUSSIAN_70DB);
    const int half = length % 2 == 0 ? (length + 1) / 2 : (length - 1) / 2;
    const int r = rows - 1;
    const double step = std::round(fs * timeRange / r);
    const int extra = timeRange > r * step / fs ? 1 : 0;
    const int n = r * (static_cast<int>(step) + extra) + 2 * half + 1;

    CKAltTDSpgm spectrogram;
    spectrogram.SetParameters(false, rows, columns, start, stop, timeRange, rbw);
    spectrogram.SetDSPWindowShape(DSPWINDOW_GAUSSIAN_70DB);
    spectrogram.SetInputData(Samples().data(), n, fs, 0.0, 0.0);
    spectrogram.Compute();
    const int computedRows = spectrogram.GetNumTimePoints();
    std::vector<float> ours;
    for (int i = 0; i < computedRows; i++) {
        const std::vector<float> row = Floats(spectrogram.GetRowPtr(i), columns);
        ours.insert(ours.end(), row.begin(), row.end());
    }
    const int f = spectrogram.GetWindowLength();
    const int g = spectrogram.GetTimeStepIncrement();
    const auto reference = dftGrid
        ? scipy.Get(CKCFormat::Format("stft_case(%d, %d, %d, %d, %d, %g)", n, f, g, columns, computedRows, alpha70dB))
        : scipy.Get(CKCFormat::Format("zoom_spectrogram_case(0, %d, %d, %d, %.17g, %.17g, %d, %g)", f, g,
              computedRows, start, stop, columns, alpha70dB));
    table.SpeedUp(name + CKCFormat::Format(" (%d x %d, f %d)", computedRows, columns, f),
        [&] { spectrogram.Compute(); }, ours, dftGrid ? "scipy stft" : "scipy ZoomFFT", reference,
        reference.Result(), 3.0, spectrumTolerance);
}

} // namespace

int main(int argc, char** argv)
{
    CKComparison::KeepAllocatorWarm();
    if (argc > 1)
        CKComparison::SetFilter(argv[1]);
    std::printf("Each figure: the median over 15 rounds of (reference time / our time) for speed-ups, (our time /\n"
                "reference time) for overheads, with the first and third quartile. In each round a batch of our\n"
                "calls and a batch of the reference's (each >= 20 ms) run in turn, alternating which goes first,\n"
                "after both were warmed up; scipy runs embedded in this process, single precision on both sides,\n"
                "with the allocator kept warm for both. Times are this process's CPU time: both sides compute on\n"
                "one thread, and the machine is shared. Outputs are compared before timing.\n\n");

    CKComparison fft("CKFFT against bare FFTW (same plans, same buffers)", CKComparison::Clock::processCPU);
    for (int length = 1 << 10; length <= 1 << 20; length <<= 2)
        CompareFFT(fft, length);

    CKBenchPython scipy("bench/dsp_transforms_scipy.py");
    scipy.SetArray("x", Samples().data(), blockLength);
    scipy.SetValue("fs", fs);
    scipy.Load();
    CKComparison spectra(
        "Spectral measurements against scipy (2^20-sample block at 1 MHz)", CKComparison::Clock::processCPU);
    CompareAverage(spectra, scipy, "averaged spectrum, DFT grid 1601 x 625 Hz", 0, 0.0, 0.0);
    CompareAverage(spectra, scipy, "averaged spectrum, window 501 over 1 MHz", 501, -5e5, 5e5);
    CompareAverage(spectra, scipy, "averaged spectrum, window 501 over 800 kHz", 501, -4e5, 4e5);
    CompareAverage(spectra, scipy, "averaged spectrum, 501 over -123.4..256.7 kHz", 501, -123.4e3, 256.7e3);
    CompareMulti(spectra, scipy, "multiple spectrum, 16 x 800 over 800 kHz", 800, -4e5, 4e5);
    CompareSpectrogram(spectra, scipy, "spectrogram, DFT grid", 500, 1024, -fs / 2, fs / 2 - fs / 1024,
        65536 / fs, 1e4, true);
    CompareSpectrogram(spectra, scipy, "spectrogram, window 800 kHz", 500, 1000, -4e5, 4e5, 65536 / fs, fs / 400,
        false);
    CompareSpectrogram(spectra, scipy, "spectrogram, zoomed -30..70 kHz", 500, 1000, -3e4, 7e4, 16384 / fs,
        fs / 400, false);

    const bool fftAgrees = fft.Print();
    const bool spectraAgree = spectra.Print();
    std::printf("\nTargets: CKFFT within 1.1x of bare FFTW on every path; the averaged spectrum and the spectrogram\n"
                "at least 3x faster than scipy on the DFT grid and on the windows' grids (the multiple spectrum is\n"
                "shown without a target). 'met' / 'MISSED' above judge the median.\n");
    return fftAgrees && spectraAgree ? 0 : 1;
}
