/*
 * Checks the sample-rate manager's chain against the single operators run by hand, its handling of
 * settings changes and bad values, and the correlation receiver's lag search. Each test builds an
 * input block, hands a settings record to a manager with SetSettings, points the manager's input
 * at the block and runs ComputeAll, then reads GetOutput. Errors are caught as CKError values, so
 * their messages and call stacks can be checked, along with the manager's state and changed flag
 * afterwards. The last test watches a quit flag while a long interpolation runs on the test's own
 * thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "core/CKThreadEnding.h"
#include "dsp/CKCDecimate.h"
#include "dsp/CKCInterpolate.h"
#include "dsp/CKCLowPassFIR.h"
#include "dsp/CKCorrRcvrMgr.h"
#include "dsp/CKFrequencyShift.h"
#include "dsp/CKSampleRateMgr.h"
#include "dsp/CKTimeShiftCircular.h"
#include "dsp/tests/CKChainTestSupport.h"
#include "tests/support/CKCatchError.h"

using namespace chaintest;

namespace {

// Samples must agree within the tolerance, while rate, start time, centre frequency, span and the
// complex flag must match exactly.
void ExpectSameArray(const CKCArrayTD& got, const CKCArrayTD& want, double tolerance)
{
    ASSERT_EQ(got.GetNumPoints(), want.GetNumPoints());
    EXPECT_LE(MaxDiff(got.GetData(), want.GetData(), want.GetNumPoints()), tolerance);
    EXPECT_DOUBLE_EQ(got.GetSampleRate(), want.GetSampleRate());
    EXPECT_DOUBLE_EQ(got.GetTimeOfFirstSample(), want.GetTimeOfFirstSample());
    EXPECT_DOUBLE_EQ(got.GetCenterFreq(), want.GetCenterFreq());
    EXPECT_DOUBLE_EQ(got.GetSpan(), want.GetSpan());
    EXPECT_EQ(got.IsComplex(), want.IsComplex());
}

// The chain's result for the input, as a copy.
std::unique_ptr<CKCArrayTD> RunChain(CKSampleRateMgr& manager, const CKCArrayTD& input)
{
    // The manager keeps only the block's address, so the block must outlive the run.
    manager.input = &input;
    manager.ComputeAll();
    // Later runs write into the same output buffer, as the reuse test shows, so the result is
    // copied out before the caller runs the manager again.
    auto result = std::make_unique<CKCArrayTD>();
    result->Set(manager.GetOutput());
    return result;
}

TEST(CKSampleRateMgrTest, EverythingOffIsTheIdentity)
{
    // A real input at 2 MHz with a 2.4 GHz centre and a 1.5 MHz span; with every step off, the
    // output must match it exactly, complex flag included.
    auto input = MakeArray(RandomSignal(500, 1), 2e6, 1.25, 2.4e9, 1.5e6);
    input->SetIsComplex(false);
    CKSampleRateMgr manager;
    // A new manager starts marked changed and idle, and ComputeIncremental with no run begun does
    // nothing and returns false.
    EXPECT_TRUE(manager.changed);
    EXPECT_EQ(manager.GetState(), CKSampleRateMgr::stateIdle);
    EXPECT_FALSE(manager.ComputeIncremental());
    ExpectSameArray(*RunChain(manager, *input), *input, 0.0);
    // A finished run clears changed and returns the state to idle.
    EXPECT_FALSE(manager.changed);
    EXPECT_EQ(manager.GetState(), CKSampleRateMgr::stateIdle);
}

// Every step on (but noise) against the operators run by hand in the order
// of a run: interpolate, decimate, resample, frequency shift, time shift,
// phase, low-pass, gain, limit; with "Do freq shift first" the shift runs
// first, at the input rate.
TEST(CKSampleRateMgrTest, RunOrder)
{
    // 600 samples at 1 MHz: interpolating by 3 gives 1800 at 3 MHz, decimating by 2 gives 900 at
    // 1.5 MHz, and the limit keeps the first 700.
    auto input = MakeArray(RandomSignal(600, 2), 1e6, 0.5, 100e6, 0.9e6);
    CKSampleRateMgrSettings s;
    s.interpolationOn = true;
    s.interpolationRate = 3;
    s.decimationOn = true;
    s.decimationRate = 2;
    s.freqShiftOn = true;
    s.freqShiftValue = 110e3;
    s.timeShiftOn = true;
    s.timeDelay = 2.5e-6;
    s.phaseAdjustOn = true;
    s.phaseDeg = 30.0f;
    s.filterOn = true;
    s.filterType = 15;
    s.gainAdjustOn = true;
    s.gainDB = 6.0f;
    s.samplesLimitOn = true;
    s.maxSamples = 700;

    // Each order gets a new manager, so nothing carries over from the previous pass.
    for (bool shiftFirst : { false, true }) {
        SCOPED_TRACE(shiftFirst ? "shift first" : "shift after the rate changes");
        s.doFreqShiftFirst = shiftFirst;
        CKSampleRateMgr manager;
        manager.SetSettings(&s);
        const auto got = RunChain(manager, *input);

        CKCArrayTD work;
        work.Set(input.get());
        CKFrequencyShift shift;
        auto shiftStep = [&] {
            shift.Compute(&work, s.freqShiftValue);
            work.Set(shift.GetOutput());
        };
        if (shiftFirst)
            shiftStep();
        CKCInterpolate interpolate;
        interpolate.SetInterpolationRate(3);
        interpolate.Compute(&work);
        work.Set(interpolate.GetOutput());
        CKCDecimate decimate;
        decimate.SetDecimationRate(2);
        decimate.Decimate(&work);
        work.Set(decimate.GetOutput());
        // The chain sets the span from the new rate, 0.8 times 1.5 MHz = 1.2 MHz, so the hand-run
        // copy does the same before the later steps see it.
        work.SetSpan(0.8 * work.GetSampleRate());
        if (!shiftFirst)
            shiftStep();
        CKTimeShiftCircular delay;
        delay.SetShift(s.timeDelay);
        delay.SetInput(&work);
        delay.Compute();
        work.Set(delay.GetOutput());
        // 30 degrees in radians as a float; the phase step multiplies every sample by the unit
        // complex number at that angle.
        const float angle = 30.0f * 0.017453292f;
        for (int i = 0; i < work.GetNumPoints(); i++)
            work.GetData()[i] = work.GetData()[i] * CKComplex(std::cos(angle), std::sin(angle));
        CKCLowPassFIR lowPass;
        lowPass.SetType(15);
        lowPass.SetInput(&work);
        lowPass.Compute();
        work.Set(lowPass.GetOutput());
        // 6 dB as an amplitude factor, 10^(6/20), about 1.995, applied to both parts of each
        // sample.
        const float gain = static_cast<float>(std::pow(10.0, 6.0 / 20.0));
        for (int i = 0; i < work.GetNumPoints(); i++)
            work.GetData()[i] = CKComplex(gain * work.GetData()[i].re, gain * work.GetData()[i].im);
        work.LimitToNumPoints(700);

        ExpectSameArray(*got, work, 1e-6);
        EXPECT_EQ(got->GetNumPoints(), 700);
        // Both orders end at the same rate, span and centre: the shift lowers the centre by 110
        // kHz whether it ran before or after the rate changes.
        EXPECT_DOUBLE_EQ(got->GetSampleRate(), 1.5e6);
        EXPECT_DOUBLE_EQ(got->GetSpan(), 1.2e6);
        EXPECT_DOUBLE_EQ(got->GetCenterFreq(), 100e6 - 110e3);
    }
}

// The two orders really differ: shifting before interpolation moves the
// tone by the shift at the input rate's scale, after it at the output's.
TEST(CKSampleRateMgrTest, ShiftFirstShiftsAtTheInputRate)
{
    // 100 samples of 1 at 1 MHz; 250 kHz is a quarter of the input rate, so the shift turns sample
    // i into j^(i + 1).
    auto input = MakeArray(std::vector<CKComplex>(100, CKComplex(1.0f, 0.0f)), 1e6);
    CKSampleRateMgrSettings s;
    s.interpolationOn = true;
    s.interpolationRate = 2;
    s.freqShiftOn = true;
    s.freqShiftValue = 250e3;
    s.doFreqShiftFirst = true;
    CKSampleRateMgr manager;
    manager.SetSettings(&s);
    const auto first = RunChain(manager, *input);
    // Shifted by fs / 4 at 1 MHz, then interpolated: sample 2 i + 2 of the
    // output is input sample i + 1, that is j^(i + 2).
    EXPECT_NEAR(first->GetData()[2].re, -1.0f, 1e-3);
    // Input sample 2 after the shift is j^3 = -j, and it lands at output index 4.
    EXPECT_NEAR(first->GetData()[4].im, -1.0f, 1e-3);
}

TEST(CKSampleRateMgrTest, DecimationSetsSpanFromNewRate)
{
    // The input span is 0.1 MHz, yet the output span comes out as 0.8 times the new rate of 250
    // kHz, that is 200 kHz.
    auto input = MakeArray(RandomSignal(1000, 3), 1e6, 0.0, 0.0, 0.1e6);
    CKSampleRateMgrSettings s;
    s.decimationOn = true;
    s.decimationRate = 4;
    CKSampleRateMgr manager;
    manager.SetSettings(&s);
    const auto out = RunChain(manager, *input);
    // 1000 samples decimated by 4 leave 250.
    EXPECT_EQ(out->GetNumPoints(), 250);
    EXPECT_DOUBLE_EQ(out->GetSampleRate(), 250e3);
    EXPECT_DOUBLE_EQ(out->GetSpan(), 200e3);
}

// Blocks of one length reuse the working array's buffer run after run.
TEST(CKSampleRateMgrTest, SameLengthBlocksReuseTheWorkingArray)
{
    // 4096 samples decimated by 4 give 1024 on each run, so the second run needs no new buffer and
    // the data pointer stays the same.
    auto input = MakeArray(RandomSignal(4096, 8), 1e6);
    CKSampleRateMgrSettings s;
    s.decimationOn = true;
    s.decimationRate = 4;
    s.freqShiftOn = true;
    s.freqShiftValue = 1e3;
    s.filterOn = true;
    s.filterType = 30;
    CKSampleRateMgr manager;
    manager.SetSettings(&s);
    manager.input = input.get();
    manager.ComputeAll();
    const CKComplex* first = manager.GetOutput()->GetData();
    manager.ComputeAll();
    EXPECT_EQ(manager.GetOutput()->GetData(), first);
    EXPECT_EQ(manager.GetOutput()->GetNumPoints(), 1024);
}

TEST(CKSampleRateMgrTest, PhaseGainAndNoise)
{
    // A constant 1 lets each effect be read from single samples.
    auto input = MakeArray(std::vector<CKComplex>(4096, CKComplex(1.0f, 0.0f)), 1e6);
    CKSampleRateMgrSettings s;
    s.phaseAdjustOn = true;
    s.phaseDeg = 90.0f;
    CKSampleRateMgr manager;
    manager.SetSettings(&s);
    auto out = RunChain(manager, *input);
    // 90 degrees turns 1 into j.
    EXPECT_NEAR(out->GetData()[0].re, 0.0f, 1e-6);
    EXPECT_NEAR(out->GetData()[0].im, 1.0f, 1e-6);

    s.phaseAdjustOn = false;
    s.gainAdjustOn = true;
    s.gainDB = -20.0f;
    // Gain alone this time: -20 dB is an amplitude factor of 0.1, and any sample serves because
    // the input is constant.
    manager.SetSettings(&s);
    out = RunChain(manager, *input);
    EXPECT_FLOAT_EQ(out->GetData()[7].re, 0.1f);

    // A new manager's own level is -90 dBm/Hz: 1e-4 W per sample at 1 MHz.
    CKSampleRateMgr noisy;
    // The manager's own settings are copied instead of a new record, whose default level is -100,
    // so the level here stays at -90.
    s = *noisy.GetSettings();
    EXPECT_EQ(s.noiseLevel, -90.0f);
    s.noiseOn = true;
    noisy.SetSettings(&s);
    out = RunChain(noisy, *input);
    double power = 0.0;
    // Subtracting the constant input leaves only the added noise, whose mean squared size is
    // compared with 1e-4 within 10 percent.
    for (int i = 0; i < out->GetNumPoints(); i++)
        power += std::norm(ToDouble(out->GetData()[i]) - 1.0);
    EXPECT_NEAR(power / out->GetNumPoints(), 1e-4, 1e-4 * 0.1);
}

// One row of the threshold table: change writes a value into a settings record and read returns it
// as a double; below and above are the values tried, written relative to a new manager's value,
// and tolerance bounds the value read back after the accepted change.
struct ThresholdCase
{
    const char* name;
    void (*change)(CKSampleRateMgrSettings&, double);
    double (*read)(const CKSampleRateMgrSettings&);
    // below lies inside the field's threshold and above lies outside it; the sign does not matter,
    // as the gain and noise rows show.
    double below;
    double above;
    double tolerance; // of the value read back
};

// A value closer than its threshold to the current one is not copied and
// does not set 'changed'; one beyond it is and does.
TEST(CKSampleRateMgrTest, SetSettingsThresholds)
{
    // Every field here reads 0 on a new manager once the noise row adds back 90. The pairs place
    // each threshold between 0.5 and 1.5 Hz for the shift, 1 and 1.01 Hz for the resample rate,
    // 0.5 and 2 ps for the delay, 0.005 and 0.02 degrees for phase, 0.009 and 0.011 dB for gain,
    // 0.009 and 0.02 dB for noise, and at any step of the filter type.
    const ThresholdCase cases[] = {
        { "freq shift", [](CKSampleRateMgrSettings& s, double v) { s.freqShiftValue = v; },
            [](const CKSampleRateMgrSettings& s) { return s.freqShiftValue; }, 0.5, 1.5, 0.0 },
        { "resample rate", [](CKSampleRateMgrSettings& s, double v) { s.arbResampleOutputRate = v; },
            [](const CKSampleRateMgrSettings& s) { return s.arbResampleOutputRate; }, 1.0, 1.01, 0.0 },
        { "delay", [](CKSampleRateMgrSettings& s, double v) { s.timeDelay = v; },
            [](const CKSampleRateMgrSettings& s) { return s.timeDelay; }, 0.5e-12, 2e-12, 0.0 },
        { "phase", [](CKSampleRateMgrSettings& s, double v) { s.phaseDeg = static_cast<float>(v); },
            [](const CKSampleRateMgrSettings& s) { return double(s.phaseDeg); }, 0.005, 0.02, 1e-7 },
        { "gain", [](CKSampleRateMgrSettings& s, double v) { s.gainDB = static_cast<float>(v); },
            [](const CKSampleRateMgrSettings& s) { return double(s.gainDB); }, -0.009, 0.011, 1e-7 },
        { "noise", [](CKSampleRateMgrSettings& s, double v) { s.noiseLevel = static_cast<float>(v - 90.0); },
            [](const CKSampleRateMgrSettings& s) { return double(s.noiseLevel) + 90.0; }, 0.009, -0.02, 1e-5 },
        { "filter type", [](CKSampleRateMgrSettings& s, double v) { s.filterType = static_cast<int>(v); },
            [](const CKSampleRateMgrSettings& s) { return double(s.filterType); }, 0.0, 1.0, 0.0 },
    };
    for (const auto& c : cases) {
        // A fresh manager for each row, run once so changed starts out false.
        CKSampleRateMgr manager;
        auto input = MakeArray(RandomSignal(4, 1), 1e6);
        RunChain(manager, *input);
        ASSERT_FALSE(manager.changed);
        CKSampleRateMgrSettings s = *manager.GetSettings();
        c.change(s, c.below);
        manager.SetSettings(&s);
        EXPECT_FALSE(manager.changed) << c.name;
        // Reading 0 shows the value was not copied, not merely that changed stayed false.
        EXPECT_EQ(c.read(*manager.GetSettings()), 0.0) << c.name;
        c.change(s, c.above);
        manager.SetSettings(&s);
        EXPECT_TRUE(manager.changed) << c.name;
        // Float fields read back with float rounding, hence the small tolerances on those rows.
        EXPECT_NEAR(c.read(*manager.GetSettings()), c.above, c.tolerance) << c.name;
    }
}

TEST(CKSampleRateMgrTest, SamplesLimit)
{
    auto input = MakeArray(RandomSignal(10, 4), 1e6);
    CKSampleRateMgrSettings s;
    s.samplesLimitOn = true;
    // A negative limit turns the limit off when the settings are taken, so all 10 points pass.
    s.maxSamples = -1;
    CKSampleRateMgr manager;
    manager.SetSettings(&s);
    EXPECT_EQ(RunChain(manager, *input)->GetNumPoints(), 10);
    EXPECT_FALSE(manager.GetSettings()->samplesLimitOn);

    // A zero limit is kept and fails only when the chain runs.
    s.maxSamples = 0;
    manager.SetSettings(&s);
    const CKError e = CatchError([&] { RunChain(manager, *input); });
    EXPECT_EQ(e.GetMessageUTF8(), "Invalid number of points.");
    // The call stack holds the manager's frames, with ComputeIncremental called from ComputeAll.
    EXPECT_NE(e.GetCallStack().find("CKSampleRateMgr::ComputeIncremental\nCKSampleRateMgr::ComputeAll\n"),
        std::string::npos);
    // After the error the manager is idle again and still marked changed.
    EXPECT_EQ(manager.GetState(), CKSampleRateMgr::stateIdle);
    EXPECT_TRUE(manager.changed);
}

// A rate that does not factor into 2, 3, 5 and 7 stops the run with its own
// error instead of running with an earlier rate.
TEST(CKSampleRateMgrTest, RefusedRatesRaiseTheirError)
{
    auto input = MakeArray(RandomSignal(100, 5), 1e6);
    struct Case
    {
        bool interpolation;
        int rate;
        const char* message;
    };
    // 11 is a prime above 7, and 0 is no rate at all.
    for (const auto& c : { Case { true, 11, "Invalid interpolation rate." }, Case { false, 0, "Invalid decimation rate." } }) {
        CKSampleRateMgrSettings s;
        s.interpolationOn = c.interpolation;
        s.decimationOn = !c.interpolation;
        CKSampleRateMgr manager;
        // A good rate of 2 runs first, so an earlier rate is in place that the bad rate must not
        // fall back to.
        s.interpolationRate = s.decimationRate = 2;
        manager.SetSettings(&s);
        RunChain(manager, *input);
        s.interpolationRate = s.decimationRate = c.rate;
        manager.SetSettings(&s);
        const CKError e = CatchError([&] { RunChain(manager, *input); });
        EXPECT_EQ(e.GetMessageUTF8(), c.message);
        EXPECT_EQ(e.GetCallStack(), "CKSampleRateMgr::ComputeIncremental\nCKSampleRateMgr::ComputeAll\n");
    }
    // A manager with no input fails with its own message.
    CKSampleRateMgr manager;
    EXPECT_EQ(CatchError([&] { manager.ComputeAll(); }).GetMessageUTF8(), "Null pointer to input data.");
}

TEST(CKCorrRcvrMgrTest, CorrelatesAtTheInputRate)
{
    const auto r = RandomSignal(50, 6);
    // 50 random samples are placed at offset 123 among 400 zeros, and the block starts at 3
    // seconds.
    std::vector<CKComplex> x(400);
    for (int k = 0; k < 50; k++)
        x[123 + k] = r[k];
    auto input = MakeArray(x, 1e6, 3.0);
    CKCorrRcvrMgr finder;
    finder.input = input.get();
    // With no reference set, the run fails and leaves the receiver idle.
    EXPECT_EQ(CatchError([&] { finder.ComputeAll(); }).GetMessageUTF8(), "Null pointer to signal data.");
    EXPECT_EQ(finder.GetState(), CKCorrRcvrMgr::stateIdle);

    // A reference rate 1 Hz away from the input's is accepted.
    finder.GetReference()->Set(r.data(), 50, 1e6 + 1.0, 0.0);
    finder.ComputeAll();
    const CKCArrayTD* out = finder.GetOutput();
    // 400 - 50 + 1 = 351 lags at the input rate, starting at time 0 instead of the input's start
    // time.
    ASSERT_EQ(out->GetNumPoints(), 351);
    EXPECT_DOUBLE_EQ(out->GetSampleRate(), 1e6);
    EXPECT_DOUBLE_EQ(out->GetTimeOfFirstSample(), 0.0);
    // The lag of the embedded copy gives a real part of 1 within 1e-5.
    EXPECT_NEAR(out->GetData()[123].re, 1.0f, 1e-5);

    // A rate 2 Hz away is refused, so the allowed difference lies between 1 and 2 Hz.
    finder.GetReference()->SetSampleRate(1e6 + 2.0);
    const CKError e = CatchError([&] { finder.ComputeAll(); });
    EXPECT_EQ(e.GetMessageUTF8(), "The input waveform and the signal to find have different sample rates.");
    EXPECT_EQ(e.GetCallStack(), "CKCorrRcvrMgr::ComputeIncremental\nCKCorrRcvrMgr::ComputeAll\n");

    // Reset empties the reference; with the input also null, the input's message wins, so the
    // input is checked before the reference.
    finder.Reset();
    EXPECT_EQ(finder.GetReference()->GetNumPoints(), 0);
    finder.input = nullptr;
    EXPECT_EQ(CatchError([&] { finder.ComputeAll(); }).GetMessageUTF8(), "Null pointer to input data.");
}

} // namespace

// A chain on a thread told to quit gives its block up with the thread-ended
// error, so that the thread ends soon: at once when told before the block,
// and between the pieces of a huge interpolation (32 samples a million
// times) when told meanwhile. Told nothing, the chain runs as before.
TEST(CKSampleRateMgrTest, AThreadToldToQuitGivesTheBlockUp)
{
    auto input = MakeArray(RandomSignal(32, 5), 1e6);
    CKSampleRateMgrSettings s;
    s.interpolationOn = true;
    s.interpolationRate = 1000000;
    CKSampleRateMgr manager;
    manager.SetSettings(&s);
    for (const bool toldBefore : { true, false }) {
        // The flag starts true in the first pass, so the block is refused before it begins.
        std::atomic<bool> quit { toldBefore };
        CKThreadEnding::Watch(&quit);
        std::thread teller;
        if (!toldBefore) {
            // quit is captured by reference and lives only in this pass, so the thread is joined
            // below before the pass ends.
            teller = std::thread([&quit] {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                quit = true;
            });
        }
        EXPECT_EQ(CatchError([&] { RunChain(manager, *input); }).GetMessageUTF8(), CKThreadEnding::kThreadEnded)
            << toldBefore;
        if (teller.joinable())
            teller.join();
        // Clearing the watch keeps later runs from reading a flag that no longer exists.
        CKThreadEnding::Watch(nullptr);
    }
    s.interpolationRate = 4;
    manager.SetSettings(&s);
    // 32 samples interpolated by 4 give 128, so the same manager still works after two blocks it
    // gave up.
    EXPECT_EQ(RunChain(manager, *input)->GetNumPoints(), 128);
}
