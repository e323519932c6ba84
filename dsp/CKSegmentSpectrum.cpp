/*
 * Checks spectrum settings against a block's shape and settles them into concrete limits,
 * bandwidth, window length and frequency grid. It then transforms windowed segments of the input
 * with a chirp-z transform. PrepareSegments checks the input and reuses the last check while the
 * settings and block shape are unchanged. It writes the settled values back into the members and
 * picks the hop. SetUpTransform must follow it before TransformSegment, AddSegmentPower or
 * PrefetchSegment, each of which reads segment k from k x hop samples into the input.
 */
#include "dsp/CKSegmentSpectrum.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/CKError.h"

CKSegmentSpectrum::CKSegmentSpectrum()
{
    // The shape is fixed here; the length is set for each computation in SetUpTransform.
    window.SetShape(kWindowShape);
}

void CKSegmentSpectrum::CheckSettings(const Settings& settings, const CKBlockShape& block, bool alwaysTwoSided)
{
    // The settled result is discarded; only a throw matters to the caller.
    CheckAndSettle(settings, block, alwaysTwoSided);
}

std::optional<CKSegmentSpectrum::Settled> CKSegmentSpectrum::CheckAndSettle(
    const Settings& settings, const CKBlockShape& block, bool alwaysTwoSided)
{
    // Limits are judged after clipping to the band. At fs = 1 MHz, 600 .. 700 kHz becomes 600 ..
    // 500 kHz and is refused.
    if (!settings.autoFreqLimits) {
        double start = settings.startFreq;
        double stop = settings.stopFreq;
        LimitToBand(block.sampleRate, start, stop);
        // Limits that are not numbers leave no band either.
        if (!(start < stop))
            throw CKError("Invalid frequency limits.");
    }
    // Written as a negation so that a NaN bandwidth is refused too.
    if (!settings.autoRBW && !(settings.rbw > 0.0))
        throw CKError("Invalid resolution bandwidth.");
    const bool fixedNumFreqs = !settings.autoNumFreqs;
    const auto refuseNumFreqs = [&](bool tooFew) {
        // The lambda always throws, so code after a call to it is reached only when it was not
        // called.
        throw NumFreqsRefusal(std::to_string(settings.numFreqs), tooFew, settings, block);
    };
    if (fixedNumFreqs && settings.numFreqs < kLeastFreqs)
        refuseNumFreqs(true);
    // A block of one sample is refused by the transform's set-up whatever
    // the settings.
    if (!block.Known() || block.numPoints < 2) {
        // For an unknown or one-point block only the upper bound is checked, taken from a 2-point
        // segment, and nothing is settled.
        if (fixedNumFreqs && settings.numFreqs > MostFreqs(settings, block))
            refuseNumFreqs(false);
        return std::nullopt;
    }
    // Beyond kMaxPoints no grid takes a count; below it the transform's
    // own check decides, as a DFT's grid takes more than MostFreqs.
    if (fixedNumFreqs && settings.numFreqs > CKCZT::kMaxPoints)
        refuseNumFreqs(false);
    const Settled settled = Settle(settings, block, alwaysTwoSided);
    try {
        CKCZT::CheckTransform(
            settled.windowLength, 1.0 / block.sampleRate, settled.settings.numFreqs, settled.freqStep);
    } catch (const CKError&) {
        // An automatic count lets the transform's own error through. A fixed count is reported
        // instead as a number-of-frequencies refusal with the MostFreqs bound.
        if (!fixedNumFreqs)
            throw;
        refuseNumFreqs(false);
    }
    return settled;
}

int CKSegmentSpectrum::MostFreqs(const Settings& settings, const CKBlockShape& block)
{
    if (!block.Known() || block.numPoints < 2)
        return CKCZT::MostFreqPoints(2);
    // Only the bandwidth is settled, since the window length depends on nothing else.
    Settled settled { settings };
    SettleBandwidth(settled, block.sampleRate, block.numPoints);
    return CKCZT::MostFreqPoints(settled.windowLength);
}

CKError CKSegmentSpectrum::NumFreqsError(const std::string& count, const std::string& bound)
{
    CKError e("Invalid number of frequencies.");
    e.AddMessageLine("Number of frequencies: " + count + " (" + bound + ").");
    return e;
}

CKError CKSegmentSpectrum::NumFreqsRefusal(
    const std::string& count, bool tooFew, const Settings& settings, const CKBlockShape& block)
{
    return NumFreqsError(count,
        tooFew ? "at least " + std::to_string(kLeastFreqs) : "at most " + std::to_string(MostFreqs(settings, block)));
}

void CKSegmentSpectrum::CheckMostFreqs(std::int64_t count)
{
    // The frequencies are the grid of one chirp-z transform.
    if (count > CKCZT::kMaxPoints)
        throw NumFreqsError(std::to_string(count), "at most " + std::to_string(CKCZT::kMaxPoints));
}

CKSegmentSpectrum::Settings CKSegmentSpectrum::GetSettings() const
{
    // The braces follow the order of the Settings fields.
    return { autoFreqLimits, startFreq, stopFreq, autoRBW, rbw, autoNumFreqs, numFreqs };
}

void CKSegmentSpectrum::LimitToBand(double fs, double& start, double& stop)
{
    // A rate that is zero, negative or NaN leaves the limits as given.
    if (fs > 0.0) {
        start = std::max(start, -fs / 2.0);
        stop = std::min(stop, fs / 2.0);
    }
}

void CKSegmentSpectrum::PrepareSegments(bool alwaysTwoSided, int autoNumSegments, int& numSegments)
{
    if (!input || !input->GetData())
        throw CKError("Null pointer to input data.");
    const int n = input->GetNumPoints();
    if (n < 1)
        throw CKError("Invalid number of input points.");
    if (input->GetSampleRate() <= 0.0)
        throw CKError("Invalid sample rate.");
    const CKBlockShape block = CKBlockShape::Of(*input);
    const Settings settings = GetSettings();
    // The key holds the settings as read before settling, so values written back by a computation
    // count as a change on the next call.
    if (!lastChecked || lastChecked->settings != settings || lastChecked->block != block
        || lastChecked->alwaysTwoSided != alwaysTwoSided) {
        // Cleared first, so a check that throws leaves no entry and the next call checks again.
        lastChecked.reset();
        const std::optional<Settled> checked = CheckAndSettle(settings, block, alwaysTwoSided);
        lastChecked = CheckedSettings { settings, block, alwaysTwoSided,
            checked ? *checked : Settle(settings, block, alwaysTwoSided) };
    }
    const Settled& settled = lastChecked->settled;
    startFreq = settled.settings.startFreq;
    stopFreq = settled.settings.stopFreq;
    rbw = settled.settings.rbw;
    numFreqs = settled.settings.numFreqs;
    freqStep = settled.freqStep;
    actualRBW = settled.actualRBW;
    windowLength = settled.windowLength;
    if (autoNumSegments > 0)
        numSegments = autoNumSegments;
    numSegments = std::max(numSegments, 1);
    // With n = 1000, window 400 and 4 segments the hop is 150 and the last segment ends at 850.
    // With n = 410 and 20 segments the hop would be 0, so it becomes 1 with 11 segments, the last
    // ending at 410.
    hop = (n - windowLength) / numSegments;
    if (hop < 1) {
        numSegments = n - windowLength + 1;
        hop = 1;
    }
}

CKSegmentSpectrum::Settled CKSegmentSpectrum::Settle(
    const Settings& settings, const CKBlockShape& block, bool alwaysTwoSided)
{
    Settled settled { settings };
    // The number of frequencies is settled last, as it needs the settled limits and bandwidth.
    SettleFreqLimits(settled.settings, block, alwaysTwoSided);
    SettleBandwidth(settled, block.sampleRate, block.numPoints);
    SettleNumFreqs(settled, block.sampleRate);
    return settled;
}

void CKSegmentSpectrum::SettleFreqLimits(Settings& s, const CKBlockShape& block, bool alwaysTwoSided)
{
    const double fs = block.sampleRate;
    if (s.autoFreqLimits) {
        if (block.isComplex || alwaysTwoSided) {
            // At fs = 1 MHz with no span, a complex block gets -500 .. 500 kHz and a real one 0 ..
            // 500 kHz. With a span of 800 kHz they get -400 .. 400 kHz and 0 .. 800 kHz.
            const double span = block.span > 0.0 ? block.span : fs;
            s.startFreq = -span / 2.0;
            s.stopFreq = span / 2.0;
        } else {
            s.startFreq = 0.0;
            s.stopFreq = block.span > 0.0 ? block.span : fs / 2.0;
        }
        return;
    }
    LimitToBand(fs, s.startFreq, s.stopFreq);
}

// The window length follows the bandwidth; where the length must change
// (at least 4 points, at most the input) the stored bandwidth follows it.
void CKSegmentSpectrum::SettleBandwidth(Settled& settled, double fs, int n)
{
    double& rbw = settled.settings.rbw;
    int& length = settled.windowLength;
    if (settled.settings.autoRBW)
        rbw = fs / 400.0;
    length = CKDSPWindow::CalcNumPoints(fs, rbw, kWindowShape);
    if (length < 4) {
        length = 4;
        rbw = CKDSPWindow::CalcRBW(fs, 4, kWindowShape);
    }
    if (n < length) {
        length = n;
        rbw = CKDSPWindow::CalcRBW(fs, n, kWindowShape);
    }
    // Taken from the length actually used, after both clamps.
    settled.actualRBW = CKDSPWindow::CalcRBW(fs, length, kWindowShape);
}

void CKSegmentSpectrum::SettleNumFreqs(Settled& settled, double fs)
{
    Settings& s = settled.settings;
    if (s.autoNumFreqs) {
        // Four points per resolution bandwidth, both ends included.
        const std::int64_t count = 4 * std::llround(fs / s.rbw) + 1;
        CheckMostFreqs(count);
        s.numFreqs = static_cast<int>(count);
    }
    // For example, -500 .. 500 kHz over 1601 points gives a 625 Hz step.
    settled.freqStep = (s.stopFreq - s.startFreq) / (s.numFreqs - 1);
}

void CKSegmentSpectrum::SetUpTransform()
{
    window.SetNumPoints(windowLength);
    window.Make();
    czt.SetTimeParameters(0.0, 1.0 / input->GetSampleRate(), windowLength);
    czt.SetFreqParameters(startFreq, freqStep, numFreqs);
    czt.SetInputWeights(window.GetData(), windowLength);
    czt.Initialize(1);
}

const CKComplex* CKSegmentSpectrum::TransformSegment(int k)
{
    // The transform applies the window as it reads the segment.
    czt.Compute(input->GetData() + static_cast<std::int64_t>(k) * hop);
    return czt.GetOutput();
}

void CKSegmentSpectrum::AddSegmentPower(int k, float* sum)
{
    czt.AddPower(input->GetData() + static_cast<std::int64_t>(k) * hop, sum);
}

void CKSegmentSpectrum::PrefetchSegment(int k) const
{
    // Issues one prefetch for each 64 bytes of the segment's windowLength x sizeof(CKComplex)
    // bytes.
    constexpr std::int64_t kCacheLine = 64;
    const char* first = reinterpret_cast<const char*>(input->GetData() + static_cast<std::int64_t>(k) * hop);
    const std::int64_t bytes = static_cast<std::int64_t>(windowLength) * static_cast<std::int64_t>(sizeof(CKComplex));
    for (std::int64_t offset = 0; offset < bytes; offset += kCacheLine)
        __builtin_prefetch(first + offset);
}
