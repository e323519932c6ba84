// Reception and transmission of the IIO driver against the emulated board:
// exact received values from the emulator's ramps and exact 16-bit values
// captured from transmissions.

#include "instrument/tests/CKInstrIIOTestDriver.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>

namespace {

const char* const kReceiveError = "Error receiving samples from receiver.";

// The failure's own text, without the lines that say what failed.
std::string FirstLine(const CKError& e)
{
    const std::string message = e.GetMessageUTF8();
    return message.substr(0, message.find('\n'));
}

// The 16-bit values of a captured buffer.
std::vector<int16_t> Values(const std::string& bytes)
{
    std::vector<int16_t> values(bytes.size() / 2);
    std::memcpy(values.data(), bytes.data(), values.size() * 2);
    return values;
}

class IIODataTest : public IIODriverTest {
protected:
    // A board of the family with the given receivers on and N samples.
    void Receivers(CKIIOFamily family, std::initializer_list<int> on, int n = 64)
    {
        UseBoard(family);
        rxDevice = family == CKIIOFamily::AD9361 ? "cf-ad9361-lpc"
                   : family == CKIIOFamily::AD9371 ? "axi-ad9371-rx-hpc"
                   : family == CKIIOFamily::ADRV9009 ? "axi-adrv9009-rx-hpc"
                   : family == CKIIOFamily::FMCDAQ2 ? "axi-ad9680-hpc"
                                                    : "axi-ad9081-rx-hpc";
        for (CKInstrRcvrRecord& r : Requested().rcvrs)
            r.on = false;
        for (int k : on)
            Requested().rcvrs[k].on = true;
        Requested().rcvrNumSamples = n;
    }

    // Checks block k against the emulator's ramp on client channels i and q
    // (q < 0: a real block) times the scale. The block is the start of the
    // latest buffer the emulator sent.
    void ExpectRamp(int k, int i, int q, double scale)
    {
        const CKCArrayTD& block = *driver.GetRcvrData(k);
        ASSERT_EQ(block.GetNumPoints(), Requested().rcvrNumSamples);
        const CKIIOBufferInfo buffer = emulator.Buffer(rxDevice);
        const uint64_t first = buffer.samplesRead - buffer.samples;
        for (int n = 0; n < block.GetNumPoints(); ++n) {
            ASSERT_FLOAT_EQ(block.GetData()[n].re, CKIIOEmulator::RampValue(i, first + n) * scale) << n;
            ASSERT_FLOAT_EQ(block.GetData()[n].im, q < 0 ? 0.0 : CKIIOEmulator::RampValue(q, first + n) * scale) << n;
        }
    }

    std::string rxDevice;
    static constexpr const char* kTxDevice = "cf-ad9361-dds-core-lpc";

    // Block k of an AD9361 board whose receive device is looped back from
    // its transmit device: the transmitted samples, from the first, in steps
    // of 2^-11.
    void ExpectLoopedBack(int k)
    {
        const std::vector<int16_t> sent = Values(emulator.Buffer(kTxDevice).written);
        const CKCArrayTD& block = *driver.GetRcvrData(k);
        ASSERT_FALSE(sent.empty());
        ASSERT_EQ(static_cast<size_t>(block.GetNumPoints()) * 2, sent.size());
        for (int n = 0; n < block.GetNumPoints(); ++n) {
            ASSERT_EQ(block.GetData()[n].re, sent[2 * n] / 2048.0f) << n;
            ASSERT_EQ(block.GetData()[n].im, sent[2 * n + 1] / 2048.0f) << n;
        }
    }

    // Leaves the control connection out of step: the board gives no reply
    // in time to a block, then to the question whether it answers.
    void MissReplies()
    {
        emulator.Freeze(true);
        EXPECT_EQ(FirstLine(CatchError([&] { driver.Receive(); })), kReceiveError);
        EXPECT_EQ(CatchError([&] { driver.Receive(); }).GetMessageUTF8(), "Error creating receive buffer.");
        emulator.Freeze(false);
    }

    // The board drops the control connection while a setting is written.
    void DropControlConnection()
    {
        emulator.DropOn("WRITE");
        Requested().rcvrCenterFreq += 1e6;
        EXPECT_EQ(FirstLine(CatchError([&] { driver.Receive(); })),
                  "Error writing IIO attribute \"altvoltage0 frequency\".");
    }

    void Send(int k, int n, double rate, std::function<CKComplex(int)> f)
    {
        Requested().xmtrs[k].on = true;
        driver.SetXmtrData(Waveform(n, rate, f).get(), k);
    }
};

TEST_F(IIODataTest, AD9361SamplesAreScaledBy2PowerMinus11)
{
    Receivers(CKIIOFamily::AD9361, {0});
    Requested().rcvrCenterFreq = 915e6;
    EXPECT_TRUE(driver.Receive());
    const CKCArrayTD& block = *driver.GetRcvrData(0);
    ASSERT_EQ(block.GetNumPoints(), 64);
    for (int n = 0; n < 64; ++n) {
        // Exact: a power of two.
        EXPECT_EQ(block.GetData()[n].re, CKIIOEmulator::RampValue(0, n) / 2048.0f);
        EXPECT_EQ(block.GetData()[n].im, CKIIOEmulator::RampValue(1, n) / 2048.0f);
    }
    EXPECT_EQ(block.GetSampleRate(), 20e6);
    EXPECT_EQ(block.GetSpan(), 16e6);
    EXPECT_EQ(block.GetCenterFreq(), 915e6);
    EXPECT_TRUE(block.IsComplex());
    EXPECT_EQ(driver.GetRcvrData(1)->GetNumPoints(), 0) << "receiver 1 is off";
}

TEST_F(IIODataTest, ScalePerFamily)
{
    struct Case {
        const char* name;
        CKIIOFamily family;
        bool withScale;
        int receiver;
        int channelI, channelQ;   // client-order channels of its data
        double scale;
        double centerFreq;
    };
    const double daq2 = 1.03 / 0.125732 / 16536 * 0.7071;
    const Case cases[] = {
        {"AD9371", CKIIOFamily::AD9371, true, 0, 0, 1, 0.0001220703125 * 0.7071, 2.45e9},
        {"ADRV9009", CKIIOFamily::ADRV9009, true, 1, 2, 3, 0.0001220703125 * 0.7071, 2.45e9},
        {"AD9081 receiver 3", CKIIOFamily::AD9081, true, 3, 6, 7, 6.0474118e-5 * 0.7071, 7e6},
        {"AD9082", CKIIOFamily::AD9082, true, 1, 2, 3, 6.0474118e-5 * 0.7071, 7e6},
        {"FMC-DAQ2 with the board's scale", CKIIOFamily::FMCDAQ2, true, 1, 1, -1, 0.25 * daq2, 0.0},
        {"FMC-DAQ2 without a scale", CKIIOFamily::FMCDAQ2, false, 0, 0, -1, daq2, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Receivers(c.family, {c.receiver});
        if (!c.withScale) {
            CKIIOBoard board = CKIIOBoard::Make(c.family);
            board.RemoveScales();
            emulator.SetBoard(board);
        }
        Requested().rcvrCenterFreq = 2.45e9;
        Requested().rcvrs[c.receiver].centerFreq = 7e6;
        driver.Receive();
        ExpectRamp(c.receiver, c.channelI, c.channelQ, c.scale);
        const CKCArrayTD& block = *driver.GetRcvrData(c.receiver);
        EXPECT_EQ(block.GetCenterFreq(), c.centerFreq);
        EXPECT_EQ(block.IsComplex(), c.channelQ >= 0);
        driver.Disconnect();
    }
}

TEST_F(IIODataTest, CalibrationAndGainCancel)
{
    Receivers(CKIIOFamily::AD9371, {0});
    Requested().rcvrCalFactordB = 6.0f;
    Requested().rcvrs[0].gaindB = 6;
    driver.Receive();
    ExpectRamp(0, 0, 1, 0.0001220703125 * 0.7071);

    Requested().rcvrs[0].gaindB = 0;
    driver.Receive();
    ExpectRamp(0, 0, 1, 0.0001220703125 * 0.7071 * 1.9952623149688795);
}

TEST_F(IIODataTest, ChannelsAndBufferFollowTheReceiversOn)
{
    struct Case {
        CKIIOFamily family;
        std::initializer_list<int> on;
        const char* open;
        const char* readbuf;
        std::vector<std::array<int, 3>> blocks;   // receiver, I channel, Q channel
    };
    const Case cases[] = {
        {CKIIOFamily::AD9361, {1}, "OPEN iio:device2 1000 0000000c", "READBUF iio:device2 4000", {{1, 2, 3}}},
        {CKIIOFamily::AD9361, {0, 1}, "OPEN iio:device2 2000 0000000f", "READBUF iio:device2 16000",
         {{0, 0, 1}, {1, 2, 3}}},
        {CKIIOFamily::AD9081, {1, 3}, "OPEN iio:device0 2000 000000cc", "READBUF iio:device0 16000",
         {{1, 2, 3}, {3, 6, 7}}},
    };
    for (const Case& c : cases) {
        Receivers(c.family, c.on, 1000);
        driver.Receive();
        EXPECT_TRUE(SawCommand(c.open)) << testing::PrintToString(emulator.Commands());
        EXPECT_TRUE(SawCommand(c.readbuf)) << c.readbuf;
        // Each block takes the first N samples of the interleaved buffer.
        const double scale = c.family == CKIIOFamily::AD9361 ? 1.0 / 2048 : 6.0474118e-5 * 0.7071;
        for (const auto& [k, i, q] : c.blocks)
            ExpectRamp(k, i, q, scale);
        driver.Disconnect();
        emulator.ClearLogs();
    }
}

// A receiver on that the board lacks stops the reception before any buffer
// is made, naming the first such receiver as the user counts them; without
// it the board's own receivers are received again.
TEST_F(IIODataTest, ReceiversTheBoardLacksAreRefusedByName)
{
    struct Case {
        CKIIOFamily family;
        std::initializer_list<int> on;
        const char* message;
    };
    const Case cases[] = {
        {CKIIOFamily::AD9361, {0, 2, 3}, "Receiver 3 is on, but the FMCOMMS3 has no receiver 3."},
        {CKIIOFamily::AD9082, {1, 3}, "Receiver 4 is on, but the AD9082 has no receiver 4."},
        {CKIIOFamily::AD9172, {0}, "Receiver 1 is on, but the AD9172 has no receiver 1."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Receivers(c.family, c.on);
        EXPECT_EQ(CatchError([&] { driver.Receive(); }).GetMessageUTF8(),
            std::string(c.message) + "\nSwitch it off on the instrument's control sheet.");
        EXPECT_FALSE(emulator.Buffer(rxDevice).exists);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(driver.GetRcvrData(k)->GetNumPoints(), 0) << k;
        driver.Disconnect();
    }

    Receivers(CKIIOFamily::AD9361, {0, 1});
    EXPECT_TRUE(driver.Receive());
    ExpectRamp(1, 2, 3, 1.0 / 2048);
}

TEST_F(IIODataTest, SwitchingToAnotherReceiverGivesItsOwnSamples)
{
    struct Case {
        CKIIOFamily family;
        int before, after;      // the one receiver on
        int i, q;               // client-order channels of the second one's data
        const char* open;       // the second buffer
        double scale;
    };
    const double ad908x = 6.0474118e-5 * 0.7071;
    const double daq2 = 0.25 * 1.03 / 0.125732 / 16536 * 0.7071;
    const Case cases[] = {
        {CKIIOFamily::AD9081, 1, 3, 6, 7, "OPEN iio:device0 1000 000000c0", ad908x},
        {CKIIOFamily::AD9082, 0, 1, 2, 3, "OPEN iio:device0 1000 0000000c", ad908x},
        {CKIIOFamily::FMCDAQ2, 0, 1, 1, -1, "OPEN iio:device0 1000 00000002", daq2},
        {CKIIOFamily::AD9361, 0, 1, 2, 3, "OPEN iio:device2 1000 0000000c", 1.0 / 2048},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(ModelOf(c.family)));
        Receivers(c.family, {c.before}, 1000);
        driver.Receive();
        Requested().rcvrs[c.before].on = false;
        Requested().rcvrs[c.after].on = true;
        driver.Receive();
        EXPECT_TRUE(SawCommand(c.open)) << testing::PrintToString(emulator.Commands());
        ExpectRamp(c.after, c.i, c.q, c.scale);
        EXPECT_EQ(driver.GetRcvrData(c.before)->GetNumPoints(), 0);
        driver.Disconnect();
        emulator.ClearLogs();
    }
}

TEST_F(IIODataTest, SamplesPerReceiverAreClamped)
{
    for (auto [asked, used] : {std::pair {10, 32}, std::pair {2000000, 1048576}}) {
        Receivers(CKIIOFamily::AD9361, {0}, asked);
        driver.Receive();
        EXPECT_EQ(Requested().rcvrNumSamples, used);
        EXPECT_EQ(driver.GetRcvrData(0)->GetNumPoints(), used);
    }
}

TEST_F(IIODataTest, ReadFaultsFailTheBlockAndTheNextOneSucceeds)
{
    struct Case {
        const char* name;
        std::function<void()> inject;
        const char* message;
        int opens;   // buffers opened by the failed reception and the next one
    };
    const Case cases[] = {
        // Below the failure, the receivers of the block and the cause.
        {"short read", [&] { emulator.ShortReadBuf(7999); },
         "Error receiving samples from receiver.\nReceivers 1 and 2: the board sent 7992 of 8000 bytes.", 2},
        {"read error", [&] { emulator.FailReadBuf(EIO); },
         "Error receiving samples from receiver.\n"
         "Receivers 1 and 2: the board reported an error: Input/output error.", 2},
        {"reply later than the time-out", [&] { emulator.DelayReply("READBUF", 1500); },
         "Error receiving samples from receiver.\nReceivers 1 and 2: no answer from the board within 1 s.", 2},
        {"connection closed by the board", [&] { emulator.DropOn("READBUF"); },
         "Error receiving samples from receiver.\nReceivers 1 and 2: the board closed the connection.", 2},
        {"time-out reported by the board", [&] { emulator.FailReadBuf(ETIMEDOUT); },
         "Error receiving samples from receiver.\nReceivers 1 and 2: the board reported a time-out.", 2},
        {"open error", [&] { emulator.FailOpen(EBUSY); }, "Error creating receive buffer.", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Receivers(CKIIOFamily::AD9361, {0, 1}, 1000);
        const int opensBefore = emulator.Buffer(rxDevice).opens;
        c.inject();
        CKError e = CatchError([&] { driver.Receive(); });
        EXPECT_EQ(e.GetMessageUTF8(), c.message);
        EXPECT_EQ(e.GetCallStack(), "CKInstrIIOPolydyne::IIOReceive\nCKInstrIIOPolydyne::Receive\n");
        EXPECT_EQ(driver.GetRcvrData(0)->GetNumPoints(), 0);
        // The failed buffer is gone: the next reception reads a new one from
        // its start, never the late data of the failed request.
        driver.Receive();
        EXPECT_EQ(emulator.Buffer(rxDevice).opens - opensBefore, c.opens);
        ExpectRamp(1, 2, 3, 1.0 / 2048);
        driver.Disconnect();
        emulator.ClearLogs();
    }
}

TEST_F(IIODataTest, LostBufferConnectionFailsOneBlock)
{
    Receivers(CKIIOFamily::AD9361, {0}, 1000);
    driver.Receive();
    emulator.DropOn("READBUF");
    EXPECT_EQ(FirstLine(CatchError([&] { driver.Receive(); })), kReceiveError);
    driver.Receive();
    EXPECT_EQ(driver.GetRcvrData(0)->GetNumPoints(), 1000);
}

// A control connection the board closed answers nothing more: once a request
// found it closed, the next reception or transmission connects anew, without
// a disconnection, and the transmission that was playing plays again.
TEST_F(IIODataTest, ClosedControlConnectionIsReplacedByTheNextRequest)
{
    const auto restart = [&] { emulator.Restart(); };
    const auto receive = [&] { driver.Receive(); };
    const auto transmit = [&] { driver.Transmit(); };
    struct Case {
        const char* name;
        std::function<void()> inject;
        std::function<void()> request;
        std::vector<std::string> failures;   // of the request, in turn, before it works
    };
    const Case cases[] = {
        // The first reception reads from the old buffer's connection; the
        // next one finds the control connection closed.
        {"board restarted, receptions", restart, receive, {kReceiveError, "Error creating receive buffer."}},
        {"board restarted, transmissions", restart, transmit, {"Error creating transmit buffer."}},
        {"dropped during a receive setting", [&] {
             emulator.DropOn("WRITE");
             Requested().rcvrCenterFreq = 1e9;
         }, receive, {"Error writing IIO attribute \"altvoltage0 frequency\"."}},
        {"dropped during a transmit setting", [&] {
             emulator.DropOn("WRITE");
             Requested().xmtrCenterFreq = 2e9;
         }, transmit, {"Error writing IIO attribute \"altvoltage1 frequency\"."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Receivers(CKIIOFamily::AD9361, {0}, 1000);
        Send(0, 1000, 20e6, [](int i) { return CKComplex(i % 2 ? 1.0f : -1.0f, 0.5f); });
        driver.Transmit();
        driver.Receive();
        c.inject();
        for (const std::string& message : c.failures)
            EXPECT_EQ(FirstLine(CatchError(c.request)), message);
        EXPECT_NO_THROW(c.request());
        EXPECT_NO_THROW(driver.Receive());
        ExpectRamp(0, 0, 1, 1.0 / 2048);
        EXPECT_EQ(driver.appliedSettings.rcvrCenterFreq, Requested().rcvrCenterFreq);
        EXPECT_EQ(driver.appliedSettings.xmtrCenterFreq, Requested().xmtrCenterFreq);
        const CKIIOBufferInfo transmitted = emulator.Buffer(kTxDevice);
        EXPECT_TRUE(transmitted.open) << "the transmission plays on the new connection";
        EXPECT_EQ(Values(transmitted.written).at(0), -26027);
        driver.Disconnect();
    }
}

// The reception time-out of a 1000-sample block is 1 s; libiio waits a fixed
// 5 s for a board to confirm the opening of a buffer.
TEST_F(IIODataTest, FrozenBoardCostsTheReceptionTimeOutPerRetry)
{
    Receivers(CKIIOFamily::AD9361, {0}, 1000);
    driver.Receive();
    const uint64_t opens = emulator.CommandCount("OPEN");
    emulator.Freeze(true);
    // The first attempt waits for its block, the next ones for the board.
    for (const char* message : {kReceiveError, "Error creating receive buffer.", "Error creating receive buffer."}) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(FirstLine(CatchError([&] { driver.Receive(); })), message);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));
        EXPECT_EQ(driver.GetRcvrData(0)->GetNumPoints(), 0);
    }
    EXPECT_EQ(emulator.CommandCount("OPEN"), opens) << "no buffer is opened on a board that does not answer";

    // The board answers again: a block comes, and the late replies to the
    // requests that timed out answer nothing else (a refused write is
    // reported as refused).
    emulator.Freeze(false);
    driver.Receive();
    ExpectRamp(0, 0, 1, 1.0 / 2048);
    emulator.ReplyToWrite("frequency", -EINVAL);
    Requested().rcvrCenterFreq = 1e9;
    EXPECT_EQ(CatchError([&] { driver.Receive(); }).GetMessageUTF8(),
              "Error writing IIO attribute \"altvoltage0 frequency\".\n"
              "Device ad9361-phy, value 1000000000: the board reported an error: Invalid argument.");
    driver.Receive();
    EXPECT_EQ(driver.GetRcvrData(0)->GetCenterFreq(), 1e9);
}

// A request whose reply did not come in time still has that reply on the
// way. Once the board answers again, each request must get its own reply:
// a refused write is reported on itself, and nothing that follows fails.
TEST_F(IIODataTest, AfterATimedOutRequestEachRequestGetsItsOwnReply)
{
    struct Case {
        const char* name;
        std::function<void()> onFrozenBoard;   // fails
    };
    const Case cases[] = {
        {"transmission", [&] {
             Send(0, 1000, 20e6, [](int i) { return CKComplex(i % 2 ? 1.0f : -1.0f, 0.0f); });
             driver.Transmit();
         }},
        {"settings write", [&] {
             Requested().rcvrCenterFreq = 1e9;
             driver.Receive();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Receivers(CKIIOFamily::AD9361, {0}, 1000);
        Send(0, 1000, 20e6, [](int) { return CKComplex(1.0f, 0.0f); });
        driver.Receive();
        driver.Transmit();
        emulator.Freeze(true);
        EXPECT_FALSE(CatchError(c.onFrozenBoard).GetMessageUTF8().empty());
        emulator.Freeze(false);

        emulator.ReplyToWrite("hardwaregain", -EINVAL);
        Requested().rcvrs[0].gaindB = 20;
        EXPECT_EQ(CatchError([&] { driver.Receive(); }).GetMessageUTF8(),
                  "Error writing IIO attribute \"voltage0 hardwaregain\".\n"
                  "Device ad9361-phy, value 20: the board reported an error: Invalid argument.");
        EXPECT_EQ(driver.appliedSettings.rcvrs[0].gaindB, 0) << "a refused gain is not in force";

        EXPECT_NO_THROW(driver.Receive());
        EXPECT_EQ(driver.appliedSettings.rcvrs[0].gaindB, 20);
        EXPECT_EQ(emulator.Attr("ad9361-phy", CKIIOAttrKind::Input, "voltage0", "hardwaregain"), "20");
        Requested().rcvrNumSamples = 2000;
        EXPECT_NO_THROW(driver.Receive());
        EXPECT_EQ(driver.GetRcvrData(0)->GetNumPoints(), 2000);
        driver.Disconnect();
        for (int k = 0; k < 4; ++k)
            Requested().xmtrs[k].on = false;
    }
}

// The transmission that a new connection dropped plays again before the next
// block is received, or the reception fails: the blocks received from a
// board that has stopped transmitting are never given out as if it
// transmitted.
TEST_F(IIODataTest, NewConnectionRestoresTheTransmission)
{
    Receivers(CKIIOFamily::AD9361, {0}, 1000);
    emulator.LoopBack("cf-ad9361-lpc", kTxDevice);
    Send(0, 1000, 20e6, [](int i) { return CKComplex(std::sin(i * 0.05f), std::cos(i * 0.03f)); });
    driver.Transmit();
    driver.Receive();
    ExpectLoopedBack(0);

    MissReplies();
    driver.Receive();
    ExpectLoopedBack(0);

    // The transmission cannot be restored: the reception says so, until it is.
    DropControlConnection();
    emulator.FailOpen(EBUSY);
    EXPECT_EQ(CatchError([&] { driver.Receive(); }).GetMessageUTF8(), "Error creating transmit buffer.");
    EXPECT_EQ(driver.GetRcvrData(0)->GetNumPoints(), 0);
    driver.Receive();
    ExpectLoopedBack(0);

    // A transmission stopped by the caller stays stopped.
    Requested().xmtrs[0].on = false;
    driver.Transmit();
    DropControlConnection();
    driver.Receive();
    EXPECT_FALSE(emulator.Buffer(kTxDevice).open);
    EXPECT_EQ(driver.GetRcvrData(0)->GetData()[0].re, 0.0f) << "nothing transmitted";
}

// The board's rate changed under a running transmission: the reception that
// cannot play the waveform again says that the rate changed and what the
// waveform needs, below the rate refusal. The rate alone is a change of the
// receive settings.
TEST_F(IIODataTest, RateChangedUnderATransmissionIsNamedByTheReception)
{
    Receivers(CKIIOFamily::AD9361, {0}, 1000);
    Send(1, 1000, 20e6, [](int i) { return CKComplex(std::sin(i * 0.05f), 0.5f); });
    driver.Transmit();
    driver.Receive();
    Requested().xcvrRate = 1;   // 2 MS/s
    EXPECT_EQ(CatchError([&] { driver.Receive(); }).GetMessageUTF8(),
        "The sample rate of the transmit waveform does not match that of the instrument.\n"
        "Make sure the sample rate configuration for the instrument, matches the input file.\n"
        "Is it possible that some transmitter waveform processing is inadvertently selected?\n"
        "The board's sample rate changed from 20 Msps to 2 Msps: the waveform of transmitter 2 must be processed "
        "for the new rate (Interpolate or Decimate on the \"Transmitter Processing\" sheet).");
}

// A rate changed alone, with the waveform made for it, is applied by the
// transmission: the board gets the rate's filter configuration and plays the
// waveform.
TEST_F(IIODataTest, RateChangedAloneIsAppliedByTheTransmission)
{
    UseBoard(CKIIOFamily::AD9361);
    const auto tone = [](int i) { return CKComplex(std::sin(i * 0.05f), 0.5f); };
    Send(0, 1000, 20e6, tone);
    driver.Transmit();
    Requested().xcvrRate = 1;   // 2 MS/s
    Send(0, 1000, 2e6, tone);
    EXPECT_NO_THROW(driver.Transmit());
    EXPECT_EQ(driver.appliedSettings.xcvrRate, 1);
    const std::string filter = emulator.Attr("ad9361-phy", CKIIOAttrKind::Device, "", "filter_fir_config");
    EXPECT_EQ(filter.substr(0, filter.find('\n')), "# filter AD9361_2Msps.ftr");
    EXPECT_EQ(emulator.Buffer(kTxDevice).written.size(), 4000u);
}

// A reception that rebuilds the transmit channels (a transmitter switched
// off) plays the transmission again with the transmitters still on.
TEST_F(IIODataTest, ReceptionRestoresTheTransmissionItsSettingsRebuilt)
{
    Receivers(CKIIOFamily::AD9361, {0}, 1000);
    emulator.LoopBack("cf-ad9361-lpc", kTxDevice);
    Send(0, 1000, 20e6, [](int i) { return CKComplex(std::sin(i * 0.05f), 0.5f); });
    Send(1, 1000, 20e6, [](int i) { return CKComplex(0.25f, std::cos(i * 0.03f)); });
    driver.Transmit();
    EXPECT_EQ(emulator.Buffer(kTxDevice).mask, 0xfu);

    Requested().xmtrs[1].on = false;
    Requested().rcvrCenterFreq = 1e9;
    driver.Receive();
    const CKIIOBufferInfo transmitted = emulator.Buffer(kTxDevice);
    EXPECT_TRUE(transmitted.open);
    EXPECT_EQ(transmitted.mask, 0x3u);
    ExpectLoopedBack(0);
}

// The question whether a frozen board answers takes the shortest time-out,
// whatever the push's: a 2 MB waveform (524288 samples) is allowed 3098 ms
// for its push, whose time-out the board would get as "TIMEOUT 1549".
TEST_F(IIODataTest, FrozenBoardIsAskedWithinTheShortestTimeOutBeforeALongPush)
{
    UseBoard(CKIIOFamily::AD9361);
    const auto square = [](int i) { return CKComplex(i % 2 ? 1.0f : -1.0f, 0.0f); };
    Send(0, 524288, 20e6, square);
    driver.Transmit();
    EXPECT_TRUE(SawCommand("TIMEOUT 1549")) << "the push itself has its time-out";

    emulator.ClearLogs();
    emulator.Freeze(true);
    Send(0, 524288, 20e6, square);
    EXPECT_EQ(CatchError([&] { driver.Transmit(); }).GetMessageUTF8(), "Error creating transmit buffer.");
    std::vector<std::string> timeouts;
    for (const std::string& command : emulator.Commands())
        if (command.starts_with("TIMEOUT"))
            timeouts.push_back(command);
    EXPECT_EQ(timeouts, std::vector<std::string> {"TIMEOUT 500"});
    EXPECT_EQ(emulator.CommandCount("OPEN"), 0u);
}

// A 1000-sample push is allowed 1004 ms; libiio waits a fixed 5 s for a board
// to confirm the opening of a buffer.
TEST_F(IIODataTest, FrozenBoardCostsTheTransmitTimeOutPerTransmission)
{
    UseBoard(CKIIOFamily::AD9361);
    const auto square = [](int i) { return CKComplex(i % 2 ? 1.0f : -1.0f, 0.0f); };
    Send(0, 1000, 20e6, square);
    driver.Transmit();
    const uint64_t opens = emulator.CommandCount("OPEN");
    emulator.Freeze(true);
    // Each attempt waits for the board's answer to the shortest time-out.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        Send(0, 1000, 20e6, square);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(CatchError([&] { driver.Transmit(); }).GetMessageUTF8(), "Error creating transmit buffer.");
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(3000));
    }
    EXPECT_EQ(emulator.CommandCount("OPEN"), opens) << "no buffer is opened on a board that does not answer";

    emulator.Freeze(false);
    Send(0, 1000, 20e6, square);
    driver.Transmit();
    const CKIIOBufferInfo buffer = emulator.Buffer("cf-ad9361-dds-core-lpc");
    EXPECT_TRUE(buffer.open);
    const std::vector<int16_t> values = Values(buffer.written);
    ASSERT_EQ(values.size(), 2000u);
    EXPECT_EQ(values[0], -26027);
    EXPECT_EQ(values[2], 26027);
}

TEST_F(IIODataTest, TimeOutCoversLargeBlocksAtLowRates)
{
    Receivers(CKIIOFamily::AD9361, {0, 1}, 1048576);
    Requested().xcvrRate = 1;   // 2 MS/s
    // 2 x 2 x 1048576 / 2 MS/s + 1 s = 3098 ms; the server gets half.
    emulator.DelayReply("READBUF", 1500);
    driver.Receive();
    EXPECT_EQ(driver.GetRcvrData(1)->GetNumPoints(), 1048576);
    std::vector<std::string> commands = emulator.Commands();
    auto timeout = std::find(commands.begin(), commands.end(), "TIMEOUT 1549");
    auto open = std::find(commands.begin(), commands.end(), "OPEN iio:device2 2097152 0000000f");
    EXPECT_TRUE(timeout < open && open != commands.end());

    // At high rates the connection's 1000 ms stands (libiio also gives it to
    // each buffer connection).
    driver.Disconnect();
    emulator.ClearLogs();
    Requested().xcvrRate = 6;
    Requested().rcvrNumSamples = 1000;
    driver.Receive();
    driver.Receive();
    for (const std::string& command : emulator.Commands()) {
        if (command.starts_with("TIMEOUT")) {
            EXPECT_TRUE(command == "TIMEOUT 2500" || command == "TIMEOUT 500") << command;
        }
    }
}

TEST_F(IIODataTest, TransmittedValuesWithBackoff)
{
    struct Case {
        const char* name;
        CKIIOFamily family;
        bool defaultBackoff;
        float backoff;
        float backoffAfter;
        const char* device;
        std::vector<int16_t> expected;   // I, Q of each sample
    };
    const Case cases[] = {
        {"AD9361 default 2 dB", CKIIOFamily::AD9361, true, 0.0f, 2.0f, "cf-ad9361-dds-core-lpc",
         {26027, -13013, 6506, 0, -26027, 3253, 0, 0}},
        {"AD9081 default 5 dB", CKIIOFamily::AD9081, true, 0.0f, 5.0f, "axi-ad9081-tx-hpc",
         {18426, -9213, 4606, 0, -18426, 2303, 0, 0}},
        {"-3 dB taken as 3 dB", CKIIOFamily::AD9361, false, -3.0f, 3.0f, "cf-ad9361-dds-core-lpc",
         {23197, -11598, 5799, 0, -23197, 2899, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseBoard(c.family);
        driver.SetDefaultBackoff(c.defaultBackoff);
        driver.SetBackoff(c.backoff);
        const double rate = c.family == CKIIOFamily::AD9081 ? 250e6 : 20e6;
        // Peak 2, so that the waveform is normalised to 1.
        const CKComplex samples[] = {{2.0f, -1.0f}, {0.5f, 0.0f}, {-2.0f, 0.25f}, {0.0f, 0.0f}};
        Send(0, 4, rate, [&](int i) { return samples[i]; });
        EXPECT_TRUE(driver.Transmit());
        CKIIOBufferInfo buffer = emulator.Buffer(c.device);
        EXPECT_TRUE(buffer.cyclic);
        EXPECT_EQ(buffer.mask, 0x3u);
        EXPECT_EQ(Values(buffer.written), c.expected);
        EXPECT_EQ(driver.GetBackoff(), c.backoffAfter);
        EXPECT_EQ(driver.statusTexts.back(), L"Transmitting");
        driver.Disconnect();
    }
}

TEST_F(IIODataTest, FMCDAQ2TransmitsRealSamples)
{
    UseBoard(CKIIOFamily::FMCDAQ2);
    Requested().xcvrRate = 500;
    Send(1, 3, 500e6, [](int i) { return CKComplex(i - 1.0f, 0.5f); });
    driver.Transmit();
    CKIIOBufferInfo buffer = emulator.Buffer("axi-ad9144-hpc");
    EXPECT_EQ(buffer.mask, 0x2u);
    EXPECT_EQ(Values(buffer.written), (std::vector<int16_t> {-18426, 0, 18426}));
}

TEST_F(IIODataTest, AllZeroWaveformTransmitsZeros)
{
    UseBoard(CKIIOFamily::AD9361);
    Send(0, 16, 20e6, [](int) { return CKComplex(0.0f, 0.0f); });
    driver.Transmit();
    EXPECT_EQ(emulator.Buffer("cf-ad9361-dds-core-lpc").written, std::string(64, '\0'));
}

TEST_F(IIODataTest, LongWaveformsAreCut)
{
    UseBoard(CKIIOFamily::AD9361);
    Send(0, 3000000, 20e6, [](int i) { return CKComplex(i % 2 ? 1.0f : -1.0f, 0.0f); });
    driver.Transmit();
    EXPECT_TRUE(SawCommand("OPEN iio:device1 2097152 00000003 CYCLIC"));
    // 8 MB take seconds on a slow link: the push is allowed 1 s plus 1 ms per
    // kilobyte, 9389 ms, of which libiio hands the server half.
    EXPECT_TRUE(SawCommand("TIMEOUT 4694")) << testing::PrintToString(emulator.Commands());
    EXPECT_EQ(emulator.Buffer("cf-ad9361-dds-core-lpc").written.size(), 2097152u * 4);
}

// A megabyte (262144 samples) is allowed 1 s plus 1 ms per kilobyte, 2049 ms,
// for its confirmation: the buffer must be made with that time-out. The
// confirmation that must be waited for comes well past 1 s and leaves room
// for the push itself on a slow, busy machine.
TEST_F(IIODataTest, PushIsAllowedItsTimeOverASlowLink)
{
    struct Case {
        int confirmedAfterMs;
        const char* message;   // null: the transmission runs
    };
    for (const Case c : {Case {1250, nullptr}, Case {2600, "Error sending samples to transmitter."}}) {
        SCOPED_TRACE(c.confirmedAfterMs);
        UseBoard(CKIIOFamily::AD9361);
        Send(0, 262144, 20e6, [](int i) { return CKComplex(i % 2 ? 1.0f : -1.0f, 0.0f); });
        emulator.DelayPushReply(c.confirmedAfterMs);
        if (c.message) {
            EXPECT_EQ(CatchError([&] { driver.Transmit(); }).GetMessageUTF8(), c.message);
            EXPECT_TRUE(emulator.WaitBufferClosed("cf-ad9361-dds-core-lpc", 3000)) << "a push not confirmed must not play";
        } else {
            EXPECT_NO_THROW(driver.Transmit());
            EXPECT_EQ(driver.statusTexts.back(), L"Transmitting");
            EXPECT_TRUE(emulator.Buffer("cf-ad9361-dds-core-lpc").open);
        }
        EXPECT_EQ(emulator.Buffer("cf-ad9361-dds-core-lpc").written.size(), 262144u * 4);
        // The board got the push's time-out before the buffer, and the
        // requests that follow the reception's again.
        const std::vector<std::string> commands = emulator.Commands();
        const auto open = std::find(commands.begin(), commands.end(), "OPEN iio:device1 262144 00000003 CYCLIC");
        ASSERT_NE(open, commands.end());
        EXPECT_EQ(*(open - 1), "TIMEOUT 1024");
        EXPECT_EQ(*(open + 1), "TIMEOUT 500");
        driver.Disconnect();
        emulator.ClearLogs();
    }
}

TEST_F(IIODataTest, TransmitErrors)
{
    struct Case {
        const char* name;
        std::function<void()> setUp;
        const char* message;
    };
    const Case cases[] = {
        {"no waveform", [&] {
             driver.Connect();
             Requested().xmtrs[1].on = true;
         }, "No data to transmit."},
        {"lengths differ", [&] {
             Send(0, 1000, 20e6, [](int) { return CKComplex(1.0f, 0.0f); });
             Send(1, 1001, 20e6, [](int) { return CKComplex(1.0f, 0.0f); });
         }, "The number of samples in each transmit waveform is not the same.\n"
            "Make sure the number of samples is the same for all transmit waveform files."},
        {"rate differs", [&] { Send(0, 1000, 20e6 + 2, [](int) { return CKComplex(1.0f, 0.0f); }); },
         "The sample rate of the transmit waveform does not match that of the instrument.\n"
         "Make sure the sample rate configuration for the instrument, matches the input file.\n"
         "Is it possible that some transmitter waveform processing is inadvertently selected?\n"
         "Transmitter 1: the waveform's sample rate is 20.000002 Msps, the board's 20 Msps."},
        {"buffer refused", [&] {
             Send(0, 1000, 20e6, [](int) { return CKComplex(1.0f, 0.0f); });
             emulator.FailOpen(ENOMEM);
         }, "Error creating transmit buffer."},
        {"push refused", [&] {
             Send(0, 1000, 20e6, [](int) { return CKComplex(1.0f, 0.0f); });
             emulator.DropOn("WRITEBUF");
         }, "Error sending samples to transmitter."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseBoard(CKIIOFamily::AD9361);
        c.setUp();
        EXPECT_EQ(CatchError([&] { driver.Transmit(); }).GetMessageUTF8(), c.message);
        driver.Disconnect();
        for (int k = 0; k < 4; ++k)
            Requested().xmtrs[k].on = false;
    }
}

TEST_F(IIODataTest, TransmitterSwitchedOffLeavesTheBuffer)
{
    for (CKIIOFamily family : {CKIIOFamily::AD9081, CKIIOFamily::AD9361}) {
        SCOPED_TRACE(testing::PrintToString(ModelOf(family)));
        UseBoard(family);
        const double rate = family == CKIIOFamily::AD9081 ? 250e6 : 20e6;
        const std::string device = family == CKIIOFamily::AD9081 ? "axi-ad9081-tx-hpc" : "cf-ad9361-dds-core-lpc";
        Send(0, 4, rate, [](int) { return CKComplex(1.0f, 0.0f); });
        Send(1, 4, rate, [](int) { return CKComplex(0.0f, 1.0f); });
        driver.Transmit();
        const CKIIOBufferInfo both = emulator.Buffer(device);
        EXPECT_EQ(both.mask, 0xfu);

        // No new waveform: the one left on plays alone.
        Requested().xmtrs[1].on = false;
        driver.Transmit();
        const CKIIOBufferInfo buffer = emulator.Buffer(device);
        EXPECT_EQ(buffer.opens, both.opens + 1);
        EXPECT_EQ(buffer.mask, 0x3u);
        EXPECT_EQ(Values(buffer.written).size(), 8u);
        driver.Disconnect();
        for (int k = 0; k < 4; ++k)
            Requested().xmtrs[k].on = false;
    }
}

TEST_F(IIODataTest, TransmissionIsReplacedAndStopped)
{
    UseBoard(CKIIOFamily::AD9361);
    Send(0, 100, 20e6, [](int i) { return CKComplex(i / 100.0f, 1.0f); });
    driver.Transmit();
    driver.Transmit();
    EXPECT_TRUE(emulator.WaitBufferOpens("cf-ad9361-dds-core-lpc", 2, 1000)) << "each transmission replaces the buffer";

    Requested().xmtrs[0].on = false;
    driver.Transmit();
    EXPECT_TRUE(emulator.WaitBufferClosed("cf-ad9361-dds-core-lpc", 1000));
}

} // namespace

// Each reception fills a block nobody holds: a block still held keeps its
// samples, and once let go its buffer serves a later reception of the same
// length (no allocation per block).
TEST_F(IIODataTest, ReceptionsReuseTheBlocksTheirReadersLetGo)
{
    Receivers(CKIIOFamily::AD9081, {0, 1}, 4096);
    ASSERT_TRUE(driver.Receive());
    std::shared_ptr<const CKCArrayTD> held = driver.ShareRcvrData(0);
    const std::vector<CKComplex> kept(held->GetData(), held->GetData() + held->GetNumPoints());
    const CKComplex* heldBuffer = held->GetData();

    ASSERT_TRUE(driver.Receive());
    EXPECT_NE(driver.GetRcvrData(0)->GetData()[0].re, kept[0].re) << "a new block came";
    EXPECT_NE(driver.GetRcvrData(0)->GetData(), heldBuffer) << "the held block is not written";
    EXPECT_TRUE(std::equal(kept.begin(), kept.end(), held->GetData(),
        [](const CKComplex& a, const CKComplex& b) { return a.re == b.re && a.im == b.im; }));

    // Let go: the next receptions take their blocks from those three.
    const std::vector<const CKComplex*> known { heldBuffer, driver.GetRcvrData(0)->GetData(),
        driver.GetRcvrData(1)->GetData() };
    held.reset();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(driver.Receive());
        for (int k : {0, 1})
            EXPECT_NE(std::find(known.begin(), known.end(), driver.GetRcvrData(k)->GetData()), known.end()) << i;
    }
}
