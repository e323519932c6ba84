#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/CWRovanEngineParams.h"
#include "app/CWRovanEngineThread.h"
#include "app/tests/CWRovanEngineStandIns.h"
#include "core/CKCArrayTD.h"
#include "core/CKUtf8.h"
#include "dsp/CKSampleRateMgrSettings.h"
#include "instrument/CKInstrADI.h"
#include "instrument/CKInstrIIOPolydyneSettings.h"
#include "instrument/CWInstrIIOPolydyneMgrThread.h"
#include "iqfiles/CKDataMgr.h"
#include "iqfiles/CKIQBinFile.h"
#include "iqfiles/CKMultiDataMgr.h"
#include "iqfiles/CWDataMgrThread.h"
#include "iqfiles/CWMultiDataMgrThread.h"
#include "tests/emulator/CKIIOEmulator.h"
#include "tests/support/CKRecordingPresenter.h"
#include "tests/support/CKTempDir.h"
#include "tests/support/CKWatchdog.h"

namespace {

constexpr int kCycles = 50;
constexpr int kBlock = 1000;
constexpr int kFileSamples = 256;
constexpr int kRateCode = 1;
constexpr float kRcvrGaindB = 6.0206f;

std::vector<int16_t> Int16s(const std::string& bytes)
{
    std::vector<int16_t> values(bytes.size() / 2);
    std::memcpy(values.data(), bytes.data(), values.size() * 2);
    return values;
}

// Ends the worker threads, last started first, however the test leaves.
struct CWRovanEngineRunThreads {
    std::vector<CWUIThread*> threads;
    ~CWRovanEngineRunThreads()
    {
        for (auto it = threads.rbegin(); it != threads.rend(); ++it) {
            (*it)->PutMessage(TQMSG_QUIT);
            EXPECT_TRUE((*it)->Join(10s));
        }
    }
};

// A tone whose amplitude rises over the file, so that the peak is at its end.
std::unique_ptr<CKCArrayTD> Waveform(double rate)
{
    std::vector<CKComplex> samples(kFileSamples);
    for (int i = 0; i < kFileSamples; ++i) {
        const double a = 0.2 + 0.8 * i / kFileSamples;
        samples[i] = CKComplex(static_cast<float>(a * std::cos(0.3 * i)), static_cast<float>(a * std::sin(0.3 * i)));
    }
    auto waveform = std::make_unique<CKCArrayTD>();
    waveform->Set(samples.data(), kFileSamples, rate, 0.0);
    return waveform;
}

// What the board must be sent for the file's samples turned by 90 degrees:
// normalised to a peak of one, then at the default back-off of 2 dB, in
// whole steps toward zero.
std::vector<int16_t> Transmitted(const CKCArrayTD& file)
{
    const float angle = 90.0f * 0.017453292f;
    const CKComplex turn(std::cos(angle), std::sin(angle));
    std::vector<CKComplex> turned(kFileSamples);
    float peak = 0.0f;
    for (int i = 0; i < kFileSamples; ++i) {
        const CKComplex x = file.GetData()[i];
        turned[i] = CKComplex(x.re * turn.re - x.im * turn.im, x.re * turn.im + x.im * turn.re);
        peak = std::max({peak, std::fabs(turned[i].re), std::fabs(turned[i].im)});
    }
    const double amplitude = 32767.0 * std::pow(10.0, -2.0 / 20.0);
    std::vector<int16_t> values;
    for (const CKComplex& z : turned) {
        values.push_back(static_cast<int16_t>(z.re / peak * amplitude));
        values.push_back(static_cast<int16_t>(z.im / peak * amplitude));
    }
    return values;
}

// The largest difference, relative to full scale, between the blocks of one
// receiver and the emulator's ramps on its channels I = 2k, Q = 2k + 1 times
// scale. Each block of cycle j starts at ramp sample j * samplesPerRefill.
double RampError(const std::vector<std::unique_ptr<CKCArrayTD>>& blocks, int k, double scale, int samplesPerRefill)
{
    double worst = 0.0;
    for (size_t j = 0; j < blocks.size(); ++j) {
        const CKCArrayTD& block = *blocks[j];
        if (block.GetNumPoints() != kBlock)
            return 1e9;
        for (int i = 0; i < kBlock; ++i) {
            const uint64_t n = j * samplesPerRefill + i;
            const double re = CKIIOEmulator::RampValue(2 * k, n) * scale;
            const double im = CKIIOEmulator::RampValue(2 * k + 1, n) * scale;
            worst = std::max({worst, std::fabs(block.GetData()[i].re - re), std::fabs(block.GetData()[i].im - im)});
        }
    }
    return worst / (32768.0 * std::fabs(scale));
}

// The engine with the real instrument manager on the board emulator and the
// real data managers, plots stood in for: transmitter 0 plays a file turned
// by 90 degrees, receiver 0 is plotted raw, receiver 1 after a gain of 2,
// and both are searched for the file's waveform.
TEST(CWRovanEngineRun, FiftyCyclesOnTheBoardEmulator)
{
    CKWatchdog watchdog(std::chrono::seconds(120));
    CKRecordingPresenter presenter;
    CWRovanEngineNoGUIThread noGUIThread;
    CKIIOEmulator emulator;
    emulator.Start();
    CKTempDir dir;
    CKTempDir::WriteBytes(dir.File("AD9361_2Msps.ftr"), "# filter\nTX 3 GAIN 0 INT 4\n");
    const std::unique_ptr<CKCArrayTD> file = Waveform(CKInstrADI::GetXmtrSampleRate(kRateCode));
    CKIQBinFile writer;
    writer.SetFileName(CKUtf8::Decode(dir.File("tone.iqbin")).c_str());
    writer.WriteToFile(file.get());

    CWRovanEngineTrace trace;
    CWInstrIIOPolydyneMgrThread instr(4, 4);
    CWMultiDataMgrThread multi(std::make_unique<CKMultiDataMgr>());
    CWDataMgrThread data(std::make_unique<CKDataMgr>());
    CWRovanEngineStandInPlots plots(trace);
    CWRovanEnginePeers peers;
    peers.instrMgrThread = &instr;
    peers.multiDataMgrThread = &multi;
    peers.dataMgrThread = &data;
    plots.Fill(peers);
    peers.mainWindow = std::make_shared<CWRovanEngineTraceSink>(trace);
    CWRovanEngineThread engine(4, 4, peers);
    CWRovanEngineRunThreads running;
    for (CWUIThread* thread : std::initializer_list<CWUIThread*> {&instr, &multi, &data, &engine}) {
        ASSERT_TRUE(thread->Start());
        running.threads.push_back(thread);
    }
    instr.SetParam(INSTRMGR_PARAM_BASEBAND_DIR, 0, CKUtf8::Decode(dir.Path().string()));
    auto settings = instr.GetParamRecord<CKInstrIIOPolydyneSettings>(INSTRMGR_PARAM_SETTINGS, 0, GSD_TYPE_VOID_PTR);
    settings.model = 12;
    settings.SetIPAddress(CKUtf8::Decode(emulator.HostPort()).c_str());
    settings.xcvrRate = kRateCode;
    settings.rcvrNumSamples = kBlock;
    settings.xmtrs[0].on = true;
    settings.rcvrs[0].on = true;
    settings.rcvrs[1].on = true;
    instr.SetParam(INSTRMGR_PARAM_SETTINGS, 0, static_cast<void*>(&settings));
    multi.SetParam(MULTIDATAMGR_PARAM_IQ_FILE_NAME, 0, CKUtf8::Decode(dir.File("tone.iqbin")));
    data.SetParam(DATAMGR_PARAM_FILE_NAME, 0, CKUtf8::Decode(dir.File("tone.iqbin")));

    CKSampleRateMgrSettings phase;
    phase.phaseAdjustOn = true;
    phase.phaseDeg = 90.0f;
    engine.SetParam(ENGINE_PARAM_XMTR_PROC_SETTINGS, 0, static_cast<void*>(&phase));
    CKSampleRateMgrSettings gain;
    gain.gainAdjustOn = true;
    gain.gainDB = kRcvrGaindB;
    engine.SetParam(ENGINE_PARAM_RCVR_PROC_SETTINGS, 1, static_cast<void*>(&gain));
    engine.SetParam(ENGINE_PARAM_FIND_SIGNAL_ON, true);

    // Stop at the end of the fiftieth cycle: the last plot of a cycle held
    // with the block of the forty-eighth, the engine keeps the forty-ninth's
    // for it and waits for it in the fiftieth, once it has asked for that
    // cycle's reception.
    trace.HoldAt("Find2 DATA " + std::to_string(kBlock - kFileSamples + 1), kCycles - 2);
    engine.PutMessage(TQMSG_ENGINE_START);
    const bool held = trace.WaitHeld();
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (emulator.CommandCount("READBUF") < static_cast<uint64_t>(kCycles) && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    engine.PutMessage(TQMSG_ENGINE_STOP);
    trace.Release();
        ASSERT_TRUE(held);
    ASSERT_TRUE(trace.WaitForCount("main CLEAR", 2));
    int state = 0;
    engine.GetParam(ENGINE_PARAM_STATE, 0, state);
    EXPECT_EQ(state, ENGINE_STATE_STOPPED);
    for (const CKError& e : presenter.Errors())
        ADD_FAILURE() << e.GetMessageUTF8() << "\n" << e.GetCallStack();
    EXPECT_EQ(trace.Count("main STATUS 0 FMCOMMS3"), 1);
    EXPECT_EQ(trace.Count("main STATUS 1 LAN:" + emulator.HostPort()), 1);

    const CKIIOBufferInfo sent = emulator.Buffer("cf-ad9361-dds-core-lpc");
    EXPECT_TRUE(sent.cyclic);
    const std::vector<int16_t> expected = Transmitted(*file);
    const std::vector<int16_t> written = Int16s(sent.written);
    ASSERT_EQ(written.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_LE(std::abs(written[i] - expected[i]), 1) << i;

    // The emulator refills a buffer of both receivers' blocks each cycle.
    const auto raw = plots.Plot(0, 0).Blocks();
    const auto processed = plots.Plot(0, 1).Blocks();
    ASSERT_EQ(raw.size(), static_cast<size_t>(kCycles));
    ASSERT_EQ(processed.size(), static_cast<size_t>(kCycles));
    const double scale = raw[0]->GetData()[0].im / CKIIOEmulator::RampValue(1, 0);
    ASSERT_GT(scale, 0.0);
    EXPECT_LT(RampError(raw, 0, scale, 2 * kBlock), 1e-6);
    EXPECT_LT(RampError(processed, 1, scale * std::pow(10.0, kRcvrGaindB / 20.0), 2 * kBlock), 1e-6);
    for (int kind = 1; kind < 4; ++kind)
        EXPECT_EQ(plots.Plot(kind, 1).Blocks().size(), static_cast<size_t>(kCycles));
    const auto found = plots.Plot(4, 0).Blocks();
    ASSERT_EQ(found.size(), static_cast<size_t>(kCycles));
    EXPECT_EQ(found[0]->GetSampleRate(), raw[0]->GetSampleRate());
}

} // namespace
