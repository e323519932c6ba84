// Settings application of the IIO driver: what it writes to the emulated
// board, in which order, and what it records as applied.

#include "instrument/tests/CKInstrIIOTestDriver.h"

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <functional>

namespace {

using Lines = std::vector<std::string>;

// Every transmitter and receiver on, with distinct settings; 0 Hz for the
// first per-channel oscillators.
void FillSettings(CKInstrIIOPolydyneSettings& s)
{
    // The receive centre frequency (2.45 GHz) differs from the transmit one (2.4 GHz). This lets
    // the golden lists tell the two oscillator writes apart, for example AD9361 altvoltage0 at
    // 2450000000 and altvoltage1 at 2400000000.
    s.xmtrCenterFreq = 2.4e9;
    s.rcvrCenterFreq = 2.45e9;
    s.rcvrNumSamples = 1000;
    for (int k = 0; k < 4; ++k) {
        // Transmitter k gets attenuation 5 + k, which the AD9361, AD9371 and ADRV9009 goldens
        // expect as a negated hardwaregain ("-5.000000", "-6.000000"). It also gets centre
        // frequency 50 MHz times k, which becomes txNco in AD908xFirst.
        s.xmtrs[k] = {true, 5 + k, 0.0f, 50e6 * k};
        // Receiver k gets gain 10 + k, the goldens' hardwaregain 10 and 11. Receiver 0 gets
        // exactly 0 Hz; the others carry an extra half hertz, so each write shows how the driver
        // rounds.
        s.rcvrs[k] = {true, 10 + k, 0.0f, k == 0 ? 0.0 : 100e6 * k + 0.5, 1};
    }
}

// The left list is taken by value, so the result is a copy with b appended after a, keeping both
// orders. Each "lines = lines + ..." below therefore extends the expected sequence in place of
// writing.
Lines operator+(Lines a, const Lines& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The once-per-connection silencing of a transmit core's tone generators.
Lines ToneGeneratorsOff(const std::string& device, int count, bool frequencyToo)
{
    // For each channel, the optional "frequency 1" line comes just before its "scale 0". For
    // example, ("dev", 2, true) gives dev out altvoltage0 frequency 1, dev out altvoltage0 scale
    // 0, then the same two lines for altvoltage1.
    Lines lines;
    for (int i = 0; i < count; ++i) {
        const std::string channel = device + " out altvoltage" + std::to_string(i);
        if (frequencyToo)
            lines.push_back(channel + " frequency 1");
        lines.push_back(channel + " scale 0");
    }
    return lines;
}

// Builds the first application on an AD9081 (four paths) or AD9082 (two paths): tone generators
// off, then transmit paths disabled with their NCO zeroed, then receive NCOs, then transmit paths
// enabled with their settings. All path writes go to the rx-hpc device. The arrays below have four
// entries, so paths must not exceed 4.
Lines AD908xFirst(int paths)
{
    // Four paths expect sixteen tone-generator channels and two paths expect eight, each with a
    // frequency and a scale line.
    Lines lines = ToneGeneratorsOff("axi-ad9081-tx-hpc", paths == 4 ? 16 : 8, true);
    const std::string dev = "axi-ad9081-rx-hpc ";
    for (int k = 0; k < paths; ++k)
        lines = lines + Lines {dev + "out voltage" + std::to_string(k) + "_i en 0",
                               dev + "out voltage" + std::to_string(k) + "_i main_nco_frequency 0"};
    const char* rxNco[] = {"0", "100000001", "200000001", "300000001"};   // 100 MHz k + 0.5 Hz, halves up
    for (int k = 0; k < paths; ++k)
        lines = lines + Lines {dev + "in voltage" + std::to_string(k) + "_i main_nco_frequency " + rxNco[k],
                               dev + "in voltage" + std::to_string(k) + "_i channel_nco_frequency 0"};
    // Indexed by path; these are FillSettings' 50 MHz times k transmit frequencies. They are
    // followed by a fixed gain scale of 0.500000 per path.
    const char* txNco[] = {"0", "50000000", "100000000", "150000000"};
    for (int k = 0; k < paths; ++k) {
        const std::string channel = dev + "out voltage" + std::to_string(k) + "_i ";
        lines = lines + Lines {channel + "en 1", channel + "main_nco_frequency " + txNco[k],
                               channel + "channel_nco_frequency 0", channel + "channel_nco_gain_scale 0.500000"};
    }
    return lines;
}

// One family and the exact ordered write texts expected from the first IIOSetParams after a
// connection.
struct GoldenCase {
    CKIIOFamily family;
    Lines writes;
};

// AD9361 order: FIR off on all four channels, sampling frequency set, the filter file loaded, FIR
// back on, then receive gains (manual mode before each hardwaregain), receive oscillator, transmit
// attenuations, transmit oscillator. Only two receivers and two transmitters appear, although
// FillSettings turns on four of each.
GoldenCase Golden(CKIIOFamily family)
{
    switch (family) {
    case CKIIOFamily::AD9361:
        return {family, {
            "ad9361-phy out voltage0 filter_fir_en 0",
            "ad9361-phy out voltage1 filter_fir_en 0",
            "ad9361-phy in voltage0 filter_fir_en 0",
            "ad9361-phy in voltage1 filter_fir_en 0",
            "ad9361-phy out voltage0 sampling_frequency 30720000",
            "ad9361-phy out voltage1 sampling_frequency 30720000",
            "ad9361-phy in voltage0 sampling_frequency 30720000",
            "ad9361-phy in voltage1 sampling_frequency 30720000",
            "ad9361-phy filter_fir_config # filter AD9361_20Msps.ftr\nTX 3 GAIN 0 INT 4\n",
            "ad9361-phy out voltage0 filter_fir_en 1",
            "ad9361-phy out voltage1 filter_fir_en 1",
            "ad9361-phy in voltage0 filter_fir_en 1",
            "ad9361-phy in voltage1 filter_fir_en 1",
            "ad9361-phy in voltage0 gain_control_mode manual",
            "ad9361-phy in voltage0 hardwaregain 10",
            "ad9361-phy in voltage1 gain_control_mode manual",
            "ad9361-phy in voltage1 hardwaregain 11",
            "ad9361-phy out altvoltage0 frequency 2450000000",
            "ad9361-phy out voltage0 hardwaregain -5.000000",
            "ad9361-phy out voltage1 hardwaregain -6.000000",
            "ad9361-phy out altvoltage1 frequency 2400000000",
        }};
    case CKIIOFamily::AD9371:
        return {family, ToneGeneratorsOff("axi-ad9371-tx-hpc", 8, false) + Lines {
            "ad9371-phy in voltage0 gain_control_mode manual",
            "ad9371-phy in voltage0 hardwaregain 10",
            "ad9371-phy in voltage1 gain_control_mode manual",
            "ad9371-phy in voltage1 hardwaregain 11",
            "ad9371-phy out altvoltage0 RX_LO_frequency 2450000000",
            "ad9371-phy out voltage0 hardwaregain -5.000000",
            "ad9371-phy out voltage1 hardwaregain -6.000000",
            "ad9371-phy out altvoltage1 TX_LO_frequency 2400000000",
        }};
    case CKIIOFamily::ADRV9009:
        return {family, ToneGeneratorsOff("axi-adrv9009-tx-hpc", 8, false) + Lines {
            "adrv9009-phy in voltage0 gain_control_mode manual",
            "adrv9009-phy in voltage0 hardwaregain 10",
            "adrv9009-phy in voltage1 gain_control_mode manual",
            "adrv9009-phy in voltage1 hardwaregain 11",
            "adrv9009-phy out voltage0 hardwaregain -5.000000",
            "adrv9009-phy out voltage1 hardwaregain -6.000000",
            "adrv9009-phy out altvoltage0 frequency 2450000000",
        }};
    case CKIIOFamily::AD9081:
        return {family, AD908xFirst(4)};
    case CKIIOFamily::AD9082:
        return {family, AD908xFirst(2)};
    // The FMC-DAQ2 expects no write at all from these settings.
    case CKIIOFamily::FMCDAQ2:
        return {family, {}};
    case CKIIOFamily::AD9172:
        return {family, ToneGeneratorsOff("axi-ad9172-hpc", 8, true) + Lines {
            "axi-ad9172-hpc out voltage0 enable 0",
            "axi-ad9172-hpc out voltage1 enable 0",
            "axi-ad9172-hpc out voltage6 enable 1",
            "axi-ad9172-hpc out voltage6 frequency 0",
        }};
    }
    // Reached only for a value outside the listed enumerators; an empty list is returned.
    return {family, {}};
}

class IIOParamsTest : public IIODriverTest {
protected:
    // Connects to a board of the family with the filled settings.
    void ConnectFilled(CKIIOFamily family)
    {
        // UseBoard selects the emulated board before the settings are filled and the driver
        // connects.
        UseBoard(family);
        FillSettings(Requested());
        driver.Connect();
    }

    // The logs are cleared first, so the result holds only the writes made by this one
    // IIOSetParams call, in the order they reached the board.
    Lines Apply()
    {
        emulator.ClearLogs();
        driver.IIOSetParams();
        return emulator.WriteTexts();
    }
};

// Runs the golden test once per family listed in INSTANTIATE_TEST_SUITE_P below.
class IIOGolden : public IIOParamsTest, public testing::WithParamInterface<CKIIOFamily> {};

TEST_P(IIOGolden, FirstApplicationWritesEverythingOncePerConnection)
{
    const GoldenCase golden = Golden(GetParam());
    ConnectFilled(GetParam());
    EXPECT_EQ(Apply(), golden.writes);
    // With the settings unchanged since the last call, the driver writes nothing. It compares the
    // requested settings against what it recorded as applied, not against the board.
    EXPECT_EQ(Apply(), Lines {}) << "nothing changed, nothing written";

    // A new connection knows nothing of the board: everything again.
    driver.Disconnect();
    // After reconnecting, the full golden sequence is expected again, tone generators included, so
    // the applied record does not survive a disconnection.
    driver.Connect();
    EXPECT_EQ(Apply(), golden.writes);
}

INSTANTIATE_TEST_SUITE_P(Families, IIOGolden,
                         testing::Values(CKIIOFamily::AD9361, CKIIOFamily::AD9371, CKIIOFamily::ADRV9009,
                                         CKIIOFamily::AD9081, CKIIOFamily::AD9082, CKIIOFamily::FMCDAQ2,
                                         CKIIOFamily::AD9172));

// The clamped value replaces the requested one in Requested(), and is also the value written. For
// example, AD9371: gain 80 becomes 30, attenuation 50 becomes 41 and 100 MHz rises to 300 MHz;
// gain -1, attenuation -5 and 7 GHz become 0, 0 and 6 GHz. AD9361 gain 80 becomes 70 while its 100
// MHz passes unchanged.
TEST_F(IIOParamsTest, GainsAttenuationsAndFrequenciesAreClamped)
{
    struct Case {
        CKIIOFamily family;
        int gain, atten;
        double rcvrFreq;
        int expectGain, expectAtten;
        double expectFreq;
        const char* gainWrite;
        const char* freqWrite;
    };
    const Case cases[] = {
        {CKIIOFamily::AD9361, 80, -5, 1e8, 70, 0, 1e8, "ad9361-phy in voltage0 hardwaregain 70",
         "ad9361-phy out altvoltage0 frequency 100000000"},
        {CKIIOFamily::AD9371, 80, 50, 1e8, 30, 41, 3e8, "ad9371-phy in voltage0 hardwaregain 30",
         "ad9371-phy out altvoltage0 RX_LO_frequency 300000000"},
        {CKIIOFamily::AD9371, -1, -5, 7e9, 0, 0, 6e9, "ad9371-phy in voltage0 hardwaregain 0",
         "ad9371-phy out altvoltage0 RX_LO_frequency 6000000000"},
        {CKIIOFamily::ADRV9009, 80, 50, 1e8, 30, 41, 1e8, "adrv9009-phy in voltage0 hardwaregain 30",
         "adrv9009-phy out altvoltage0 frequency 100000000"},
    };
    for (const Case& c : cases) {
        ConnectFilled(c.family);
        Requested().rcvrs[0].gaindB = c.gain;
        Requested().xmtrs[0].attendB = c.atten;
        Requested().rcvrCenterFreq = c.rcvrFreq;
        Lines writes = Apply();
        EXPECT_EQ(Requested().rcvrs[0].gaindB, c.expectGain);
        EXPECT_EQ(Requested().xmtrs[0].attendB, c.expectAtten);
        EXPECT_EQ(Requested().rcvrCenterFreq, c.expectFreq);
        // Only membership is checked, because the gain and oscillator lines sit among many other
        // first-application writes.
        EXPECT_NE(std::find(writes.begin(), writes.end(), c.gainWrite), writes.end()) << c.gainWrite;
        EXPECT_NE(std::find(writes.begin(), writes.end(), c.freqWrite), writes.end()) << c.freqWrite;
        // Requested() now holds the clamped values, which equal the recorded ones, so a second
        // application finds nothing to write.
        EXPECT_EQ(Apply(), Lines {}) << "the clamped values are in force";
        // Each case starts from a fresh connection, so its writes are a complete first
        // application.
        driver.Disconnect();
    }
}

// Each model maps the requested rate code to the code it uses and derives receive and transmit
// sample rates from it. For example, AD9361 codes 0 and 23 both become 6 at 20 MHz, while 1 is
// kept at 2 MHz. AD9371 200 becomes 100 with receive and transmit rates that differ (122.88 vs
// 245.76 MHz), and AD9172 0 becomes 800.
TEST_F(IIOParamsTest, RateCodesAreReplacedPerModel)
{
    struct Case {
        CKIIOFamily family;
        int requested, used;
        double rcvrRate, xmtrRate;
    };
    const Case cases[] = {
        {CKIIOFamily::AD9361, 0, 6, 20e6, 20e6},         {CKIIOFamily::AD9361, 23, 6, 20e6, 20e6},
        {CKIIOFamily::AD9361, 1, 1, 2e6, 2e6},           {CKIIOFamily::AD9371, 200, 100, 122.88e6, 245.76e6},
        {CKIIOFamily::ADRV9009, 100, 200, 245.76e6, 245.76e6},
        {CKIIOFamily::ADRV9009, 201, 201, 122.88e6, 122.88e6},
        {CKIIOFamily::AD9081, 401, 400, 250e6, 250e6},   {CKIIOFamily::AD9082, 406, 401, 1.5e9, 1.5e9},
        {CKIIOFamily::AD9082, 405, 405, 245.76e6, 245.76e6},
        {CKIIOFamily::FMCDAQ2, 501, 501, 1e9, 1e9},      {CKIIOFamily::AD9172, 0, 800, 368.64e6, 368.64e6},
    };
    for (const Case& c : cases) {
        ConnectFilled(c.family);
        Requested().xcvrRate = c.requested;
        driver.IIOSetParams();
        // The replaced code is written back into the request as well as into appliedSettings.
        EXPECT_EQ(Requested().xcvrRate, c.used) << c.requested;
        EXPECT_EQ(driver.appliedSettings.xcvrRate, c.used);
        EXPECT_EQ(driver.rcvrSampleRate, c.rcvrRate) << c.requested;
        EXPECT_EQ(driver.xmtrSampleRate, c.xmtrRate) << c.requested;
        driver.Disconnect();
    }

    // The FMC-DAQ2's code is taken as it is.
    ConnectFilled(CKIIOFamily::FMCDAQ2);
    Requested().xcvrRate = 17;
    // A code the model does not replace is rejected while the rate is derived: the call stack
    // shows CKInstrADI::GetSampleRate reached from IIOSetParams.
    CKError e = CatchError([&] { driver.IIOSetParams(); });
    EXPECT_EQ(e.GetMessageUTF8(), "Invalid filter / sample rate configuration.");
    EXPECT_EQ(e.GetCallStack(), "CKInstrADI::GetSampleRate\nCKInstrIIOPolydyne::IIOSetParams\n");
}

TEST_F(IIOParamsTest, TwoChannelPlutoIsLimitedTo30p72Msps)
{
    emulator.SetBoard(CKIIOBoard::Make(CKIIOFamily::AD9361));
    Request(16);
    FillSettings(Requested());
    driver.Connect();
    // Code 10 is refused with the two-channel limit message. Code 12 is accepted and runs at
    // exactly 30.72 Msps.
    Requested().xcvrRate = 10;
    EXPECT_EQ(CatchError([&] { driver.IIOSetParams(); }).GetMessageUTF8(),
              "The maximum sample rate for Pluto 2Rx 2Tx, is 30.72 Msps.");
    Requested().xcvrRate = 12;
    driver.IIOSetParams();
    EXPECT_EQ(driver.rcvrSampleRate, 30.72e6);
}

TEST_F(IIOParamsTest, ReceiveFrequencyAloneWritesOnlyTheOscillator)
{
    ConnectFilled(CKIIOFamily::AD9361);
    // Receiving with these transmitters off and receivers 2 and 3 off; the first Receive does the
    // full setup.
    Requested().xmtrs[0].on = Requested().xmtrs[1].on = false;
    Requested().rcvrs[2].on = Requested().rcvrs[3].on = false;  // the board serves two
    driver.Receive();
    // Cleared after the first Receive so that only the second call's writes are compared.
    emulator.ClearLogs();
    // 915 MHz plus half a hertz is written as 915000001, rounding the half up.
    Requested().rcvrCenterFreq = 915e6 + 0.5;
    driver.Receive();
    EXPECT_EQ(emulator.WriteTexts(), Lines {"ad9361-phy out altvoltage0 frequency 915000001"});
    // The receive buffer was opened once in total, so changing only the oscillator does not reopen
    // it.
    EXPECT_EQ(emulator.Buffer("cf-ad9361-lpc").opens, 1) << "no rebuild of the receive side";
}

TEST_F(IIOParamsTest, AD9082TransmitterEnableFollowsItsOnFlag)
{
    ConnectFilled(CKIIOFamily::AD9082);
    Apply();
    Requested().xmtrs[1].on = false;
    // Turning a transmitter off writes only its enable, not its NCO lines.
    EXPECT_EQ(Apply(), Lines {"axi-ad9081-rx-hpc out voltage1_i en 0"});
    Requested().xmtrs[1].on = true;
    Requested().xmtrs[1].centerFreq = 75e6;
    // Turning it back on with a new frequency writes the enable followed by the NCO frequency, the
    // channel NCO and the gain scale.
    EXPECT_EQ(Apply(), (Lines {"axi-ad9081-rx-hpc out voltage1_i en 1",
                               "axi-ad9081-rx-hpc out voltage1_i main_nco_frequency 75000000",
                               "axi-ad9081-rx-hpc out voltage1_i channel_nco_frequency 0",
                               "axi-ad9081-rx-hpc out voltage1_i channel_nco_gain_scale 0.500000"}));
    Requested().xmtrs[1].on = false;
    Apply();
    Requested().xmtrs[1].on = true;
    // Off and on again at an unchanged frequency rewrites only the enable, so the NCO values
    // recorded while it was on are kept while it is off.
    EXPECT_EQ(Apply(), Lines {"axi-ad9081-rx-hpc out voltage1_i en 1"}) << "same frequency as before";
}

// Three refusals of the filter load: a negative errno, the board's time-out, and a short write of
// 5 bytes out of the file's size. Each raises an error from IIOSetParams.
TEST_F(IIOParamsTest, RefusedFilterConfigurationStillCountsAsApplied)
{
    // Below the failure, the file and the board's answer.
    const std::filesystem::path file = baseband.Path() / "AD9361_20Msps.ftr";
    const std::string line = "Error setting baseband configuration.\nRate file " + file.string() + ": ";
    const struct {
        long reply;
        std::string message;
    } cases[] = {
        {-EINVAL, line + "the board reported an error: Invalid argument."},
        {-ETIMEDOUT, line + "the board reported a time-out."},
        {5, line + "the board took 5 of " + std::to_string(std::filesystem::file_size(file)) + " bytes."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        ConnectFilled(CKIIOFamily::AD9361);
        emulator.ReplyToWrite("filter_fir_config", c.reply);
        CKError e = CatchError([&] { driver.IIOSetParams(); });
        EXPECT_EQ(e.GetMessageUTF8(), c.message);
        EXPECT_EQ(e.GetCallStack(), "CKInstrIIOPolydyne::IIOSetParams\n");
        // Even though the load failed, rate code 6 is recorded as applied.
        EXPECT_EQ(driver.appliedSettings.xcvrRate, 6);
        Lines second = Apply();
        // The next application therefore starts at the first gain line, with no
        // sampling-frequency, FIR or filter writes.
        EXPECT_EQ(second.front(), "ad9361-phy in voltage0 gain_control_mode manual") << "no second filter load";
        driver.Disconnect();
    }
}

TEST_F(IIOParamsTest, RefusedWriteLeavesTheSettingToBeWrittenAgain)
{
    ConnectFilled(CKIIOFamily::AD9361);
    emulator.ReplyToWrite("frequency", -EINVAL);
    CKError e = CatchError([&] { driver.IIOSetParams(); });
    EXPECT_EQ(e.GetMessageUTF8(), "Error writing IIO attribute \"altvoltage0 frequency\".\n"
                                  "Device ad9361-phy, value 2450000000: the board reported an error: Invalid argument.");
    // A refused write leaves that setting unrecorded, shown as NaN.
    EXPECT_TRUE(std::isnan(driver.appliedSettings.rcvrCenterFreq)) << "still unknown";

    Lines writes = Apply();
    // The retry starts with the receive oscillator, so the FIR, rate, filter and gain writes that
    // preceded it in the first attempt stay recorded and are skipped.
    EXPECT_EQ(writes.front(), "ad9361-phy out altvoltage0 frequency 2450000000");
    EXPECT_EQ(driver.appliedSettings.rcvrCenterFreq, 2.45e9);
}

TEST_F(IIOParamsTest, AttributeMissingFromTheBoardIsAnError)
{
    CKIIOBoard board = CKIIOBoard::Make(CKIIOFamily::AD9082);
    board.RemoveChannelAttr("axi-ad9081-rx-hpc", "voltage1_i", "channel_nco_frequency");
    emulator.SetBoard(board);
    // AD9082 with channel_nco_frequency removed from receive path 1 only.
    Request(14);
    FillSettings(Requested());
    driver.Connect();
    CKError e = CatchError([&] { driver.IIOSetParams(); });
    // The main NCO write for path 1 went through before the missing attribute stopped the call.
    EXPECT_EQ(emulator.Attr("axi-ad9081-rx-hpc", CKIIOAttrKind::Input, "voltage1_i", "main_nco_frequency"),
              "100000001");
    // The receiver's frequency stays unrecorded although half of it reached the board.
    EXPECT_TRUE(std::isnan(driver.appliedSettings.rcvrs[1].centerFreq));
    EXPECT_EQ(e.GetMessageUTF8(), "Error writing IIO attribute \"voltage1_i channel_nco_frequency\".\n"
                                  "Device axi-ad9081-rx-hpc, value 0: the board does not list this attribute.");
}

// Below the attribute, the device, the value as written and the board's
// answer, for each kind of value and of answer.
TEST_F(IIOParamsTest, RefusedWritesNameTheDeviceTheValueAndTheAnswer)
{
    // Each case uses a different kind of value (switch, text, decimal number) or answer (errno,
    // time-out, dropped connection, missing channel), and the message must name the attribute,
    // device, written value and answer.
    const std::string error = "Error writing IIO attribute ";
    struct Case {
        const char* name;
        std::function<void()> setUp;
        std::string message;
    };
    const Case cases[] = {
        {"switch", [&] { emulator.ReplyToWrite("filter_fir_en", -EINVAL); },
         error + "\"voltage0 filter_fir_en\".\nDevice ad9361-phy, value 0: the board reported an error: Invalid argument."},
        {"text", [&] { emulator.ReplyToWrite("gain_control_mode", -EBUSY); },
         error + "\"voltage0 gain_control_mode\".\n"
             "Device ad9361-phy, value manual: the board reported an error: Device or resource busy."},
        {"number with decimals", [&] {
             // Without receivers the first gain written is the transmitter's attenuation.
             for (CKInstrRcvrRecord& r : Requested().rcvrs)
                 r.on = false;
             // With every receiver off, the first hardwaregain write is the transmitter
             // attenuation, written as -5.000000.
             emulator.ReplyToWrite("hardwaregain", -ERANGE);
         }, error + "\"voltage0 hardwaregain\".\n"
             "Device ad9361-phy, value -5.000000: the board reported an error: Numerical result out of range."},
        {"the board's own time-out", [&] { emulator.ReplyToWrite("frequency", -ETIMEDOUT); },
         error + "\"altvoltage0 frequency\".\nDevice ad9361-phy, value 2450000000: the board reported a time-out."},
        {"connection dropped", [&] { emulator.DropOn("WRITE"); },
         error + "\"voltage0 filter_fir_en\".\n"
             "Device ad9361-phy, value 0: the board did not answer in time, or closed the connection."},
        {"channel missing", [&] {
             CKIIOBoard board = CKIIOBoard::Make(CKIIOFamily::AD9361);
             board.RemoveChannel("ad9361-phy", "altvoltage0");
             emulator.SetBoard(board);
             // The board is replaced after ConnectFilled, so the driver reconnects to see the
             // board without altvoltage0.
             driver.Disconnect();
             driver.Connect();
         }, error + "\"RX_LO frequency\".\nDevice ad9361-phy has no output channel RX_LO."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConnectFilled(CKIIOFamily::AD9361);
        c.setUp();
        EXPECT_EQ(CatchError([&] { driver.IIOSetParams(); }).GetMessageUTF8(), c.message);
        driver.Disconnect();
    }

    // A debug attribute, written while connecting.
    UseBoard(CKIIOFamily::AD9081);
    // This write happens in Connect, with value 1 on the transmit device, before any IIOSetParams
    // call.
    emulator.ReplyToWrite("pl_ddr_fifo_enable", -EIO);
    EXPECT_EQ(CatchError([&] { driver.Connect(); }).GetMessageUTF8(),
              error + "\"pl_ddr_fifo_enable\".\nDevice axi-ad9081-tx-hpc, value 1: the board reported an error: "
                      "Input/output error.");
}

TEST_F(IIOParamsTest, ToneGeneratorsTheBoardLacksAreSkippedAndRefusalsReported)
{
    CKIIOBoard board = CKIIOBoard::Make(CKIIOFamily::AD9081);
    // Tone-generator channels 8 to 15 are removed, leaving eight on a four-path board that would
    // otherwise expect sixteen.
    for (int i = 8; i < 16; ++i)
        board.RemoveChannel("axi-ad9081-tx-hpc", "altvoltage" + std::to_string(i));
    emulator.SetBoard(board);
    Request(9);
    FillSettings(Requested());
    driver.Connect();
    // The first application as usual, with only the eight tone generators the board has.
    const Lines all = AD908xFirst(4);
    const Lines sixteenTones = ToneGeneratorsOff("axi-ad9081-tx-hpc", 16, true);
    // Absent tone generators are skipped without an error, and the rest of the first application
    // is unchanged.
    EXPECT_EQ(Apply(), ToneGeneratorsOff("axi-ad9081-tx-hpc", 8, true)
                           + Lines(all.begin() + static_cast<long>(sixteenTones.size()), all.end()));

    driver.Disconnect();
    driver.Connect();
    // A present tone generator that refuses its scale is still reported. Here the first scale
    // write, altvoltage0's, is the one that fails.
    emulator.ReplyToWrite("scale", -EINVAL);
    EXPECT_EQ(CatchError([&] { driver.IIOSetParams(); }).GetMessageUTF8(),
              "Error writing IIO attribute \"altvoltage0 scale\".\n"
              "Device axi-ad9081-tx-hpc, value 0: the board reported an error: Invalid argument.");
}

} // namespace
