/*
 * Tests for the settings record of the IIO Polydyne instrument. They cover construction and reset,
 * the address setters, Copy driven by apply flags, and the comparisons that decide whether
 * requested settings match the applied ones. They also cover saving to and recalling from a
 * CKAppSettings file. Filled builds a record with distinct values in every group, and SameValues
 * compares value fields but never the apply flags, so tests check those flags separately.
 * Table-driven cases build fresh records on each pass, so one case cannot leak into the next.
 */
#include "instrument/CKInstrIIOPolydyneSettings.h"

#include "core/CKAppSettings.h"
#include "tests/support/CKTempDir.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Settings = CKInstrIIOPolydyneSettings;

// A record with every group filled with distinct values.
Settings Filled()
{
    // Four transmitters and four receivers, matching the four entries that SameValues indexes.
    Settings s(4, 4);
    s.model = 9;
    s.xmtrCenterFreq = 2.4e9;
    for (int i = 0; i < 4; ++i) {
        // Only even entries are on, so transmitters 1 and 3 are off. For i = 3 this gives attendB
        // 6, phase 4.5 and frequency 100003000.
        s.xmtrs[i] = {i % 2 == 0, 3 + i, 1.5f * i, 1e8 + 1e3 * i};
        // Receiver 2 is the only off entry, and the receiver cases rely on that. Every entry
        // starts in gain mode 1.
        s.rcvrs[i] = {i != 2, 10 + i, 2.5f * i, 2e8 + 1e3 * i, 1};
    }
    s.rcvrNumSamples = 4096;
    s.rcvrCalFactordB = -1.25f;
    s.rcvrCenterFreq = 915e6;
    s.xcvrRate = 400;
    s.connectionType = Settings::CONNECTION_LAN;
    s.SetIPAddress(L"192.168.2.1");
    s.SetUri(L"usb:1.2.3");
    return s;
}

// Exact comparison, including the floating-point fields, because copies are expected to carry
// values unchanged.
bool Equal(const CKInstrXmtrRecord& a, const CKInstrXmtrRecord& b)
{
    return a.on == b.on && a.attendB == b.attendB && a.phaseDeg == b.phaseDeg && a.centerFreq == b.centerFreq;
}

bool Equal(const CKInstrRcvrRecord& a, const CKInstrRcvrRecord& b)
{
    return a.on == b.on && a.gaindB == b.gaindB && a.phaseDeg == b.phaseDeg && a.centerFreq == b.centerFreq
           && a.gainMode == b.gainMode;
}

// Reads entries 0 to 3 of both arrays, so both records must hold at least four of each.
bool SameValues(const Settings& a, const Settings& b)
{
    for (int i = 0; i < 4; ++i)
        if (!Equal(a.xmtrs[i], b.xmtrs[i]) || !Equal(a.rcvrs[i], b.rcvrs[i]))
            return false;
    return a.model == b.model && a.xmtrCenterFreq == b.xmtrCenterFreq && a.rcvrNumSamples == b.rcvrNumSamples
           && a.rcvrCalFactordB == b.rcvrCalFactordB && a.rcvrCenterFreq == b.rcvrCenterFreq
           && a.xcvrRate == b.xcvrRate && a.connectionType == b.connectionType && a.ipAddress == b.ipAddress
           && a.usbUri == b.usbUri;
}

TEST(CKInstrIIOPolydyneSettings, ConstructionAndReset)
{
    // Negative counts end up as zero entries, and a record with no transmitters reports none on.
    Settings negative(-3, -1);
    EXPECT_EQ(negative.numXmtrs, 0);
    EXPECT_EQ(negative.numRcvrs, 0);
    EXPECT_FALSE(negative.AnyTransmitterOn());

    Settings s = Filled();
    s.applyModel = s.applyRcvrs = true;
    s.rcvrs[1].gainMode = 2;
    // Reset must bring back the defaults of a (4, 4) record: apply flags cleared, connection type
    // 1, gain mode 1, no IP address. The array sizes are kept.
    s.Reset();
    EXPECT_TRUE(SameValues(s, Settings(4, 4)));
    EXPECT_FALSE(s.applyModel || s.applyXmtrs || s.applyRcvrs || s.applyRate || s.applyConnection);
    EXPECT_EQ(s.connectionType, 1);
    EXPECT_EQ(s.rcvrs[1].gainMode, 1);
    EXPECT_EQ(s.rcvrs.size(), 4u);
    EXPECT_FALSE(s.ipAddress.has_value());

    // A single on entry, even the last one, is enough.
    s.xmtrs[3].on = true;
    EXPECT_TRUE(s.AnyTransmitterOn());
}

TEST(CKInstrIIOPolydyneSettings, AddressesNoneForNullOrEmpty)
{
    Settings s(4, 4);
    s.SetIPAddress(L"10.0.0.2");
    // An empty string clears an address set earlier instead of storing it, and a null URI clears
    // the URI the same way.
    s.SetIPAddress(L"");
    EXPECT_FALSE(s.ipAddress.has_value());
    s.SetUri(L"usb:3.4.5");
    s.SetUri(nullptr);
    EXPECT_FALSE(s.usbUri.has_value());
}

TEST(CKInstrIIOPolydyneSettings, CopyTakesOnlyFlaggedGroups)
{
    // Each case sets one apply flag on the source. It then edits a default record to hold exactly
    // the fields that flag should carry over.
    struct Case {
        const char* name;
        std::function<void(Settings&)> flag;
        std::function<void(Settings&, const Settings&)> expect;   // what changes in a default record
    };
    const Case cases[] = {
        {"model", [](Settings& s) { s.applyModel = true; }, [](Settings& e, const Settings& f) { e.model = f.model; }},
        {"transmitters", [](Settings& s) { s.applyXmtrs = true; },
         [](Settings& e, const Settings& f) {
             e.xmtrCenterFreq = f.xmtrCenterFreq;
             e.xmtrs = f.xmtrs;
         }},
        {"receivers", [](Settings& s) { s.applyRcvrs = true; },
         [](Settings& e, const Settings& f) {
             e.rcvrNumSamples = f.rcvrNumSamples;
             e.rcvrCalFactordB = f.rcvrCalFactordB;
             e.rcvrCenterFreq = f.rcvrCenterFreq;
             e.rcvrs = f.rcvrs;
         }},
        {"rate", [](Settings& s) { s.applyRate = true; }, [](Settings& e, const Settings& f) { e.xcvrRate = f.xcvrRate; }},
        {"connection", [](Settings& s) { s.applyConnection = true; },
         [](Settings& e, const Settings& f) {
             e.connectionType = f.connectionType;
             e.ipAddress = f.ipAddress;
             e.usbUri = f.usbUri;
         }},
    };
    for (const Case& c : cases) {
        Settings from = Filled();
        // Expected keeps gain mode 1 even in the receivers case, so Copy must not bring gain mode
        // across with the receiver entries.
        from.rcvrs[0].gainMode = 2;   // never copied
        c.flag(from);
        Settings to(4, 4), expected(4, 4);
        c.expect(expected, from);
        expected.rcvrs[0].gainMode = 1;
        to.Copy(&from);
        EXPECT_TRUE(SameValues(to, expected)) << c.name;
        // Whichever flag the source had, the target's apply flags stay clear.
        EXPECT_FALSE(to.applyModel || to.applyXmtrs || to.applyRcvrs || to.applyRate || to.applyConnection)
            << c.name;
    }
}

TEST(CKInstrIIOPolydyneSettings, CopyRefusesMismatchedCounts)
{
    Settings to(4, 4);
    // A null source leaves the target untouched.
    to.Copy(nullptr);
    EXPECT_TRUE(SameValues(to, Settings(4, 4)));

    Settings threeRcvrs(4, 3);
    threeRcvrs.model = 9;
    threeRcvrs.applyModel = threeRcvrs.applyRcvrs = true;
    // With receivers flagged, a receiver count of 3 against 4 makes Copy reject the whole source,
    // so the flagged model is dropped too.
    to.Copy(&threeRcvrs);
    EXPECT_EQ(to.model, 0) << "nothing is copied, not even the model";

    Settings threeXmtrs(3, 4);
    threeXmtrs.model = 9;
    threeXmtrs.applyModel = threeXmtrs.applyXmtrs = true;
    to.Copy(&threeXmtrs);
    EXPECT_EQ(to.model, 0);

    // Counts of groups that are not flagged do not matter.
    threeXmtrs.applyXmtrs = false;
    // Only the model is flagged now, so the transmitter mismatch is ignored and model 9 arrives.
    to.Copy(&threeXmtrs);
    EXPECT_EQ(to.model, 9);
}

TEST(CKInstrIIOPolydyneSettings, SameConnection)
{
    // Keeps the default connection type, which the reset test shows is 1.
    auto lan = [](const wchar_t* ip) {
        Settings s(4, 4);
        s.SetIPAddress(ip);
        return s;
    };
    auto usb = [](const wchar_t* uri) {
        Settings s(4, 4);
        s.connectionType = Settings::CONNECTION_USB;
        s.SetUri(uri);
        return s;
    };
    struct Case {
        Settings a, b;
        bool same;
    };
    // LAN records match only on equal addresses or when both are absent. USB records match
    // whatever their URIs. Records of different types never match.
    const Case cases[] = {
        {lan(L"192.168.2.1"), lan(L"192.168.2.1"), true},
        {lan(L"192.168.2.1"), lan(L"192.168.2.10"), false},
        {lan(nullptr), lan(nullptr), true},
        {lan(L"192.168.2.1"), lan(nullptr), false},
        {lan(nullptr), lan(L"192.168.2.1"), false},
        {usb(L"usb:1.2.5"), usb(L"usb:3.1.1"), true},
        {usb(nullptr), lan(nullptr), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.a.SameConnection(&c.b), c.same);
    // A null other record never matches.
    EXPECT_FALSE(lan(nullptr).SameConnection(nullptr));
}

TEST(CKInstrIIOPolydyneSettings, SameReceiveSettings)
{
    struct Case {
        const char* name;
        std::function<void(Settings&)> change;   // applied to the requested record
        int n;
        bool same;
    };
    // Tolerances shown here: the common frequency may differ by 1 Hz, calibration by 0.01 dB and
    // phase by 0.01. Sample count, rate code, on flags, gain and gain mode must be equal. Off
    // entries skip gain and frequency. n limits the comparison to the first n entries, 0 compares
    // all of them, and n above the count fails.
    const Case cases[] = {
        {"identical", [](Settings&) {}, 0, true},
        {"common frequency within 1 Hz", [](Settings& s) { s.rcvrCenterFreq += 1.0; }, 0, true},
        {"common frequency beyond 1 Hz", [](Settings& s) { s.rcvrCenterFreq += 1.5; }, 0, false},
        {"samples", [](Settings& s) { s.rcvrNumSamples++; }, 0, false},
        {"rate code", [](Settings& s) { s.xcvrRate = 1; }, 0, false},
        {"cal within 0.01 dB", [](Settings& s) { s.rcvrCalFactordB += 0.005f; }, 0, true},
        {"cal beyond 0.01 dB", [](Settings& s) { s.rcvrCalFactordB += 0.02f; }, 0, false},
        {"on flag", [](Settings& s) { s.rcvrs[1].on = false; }, 0, false},
        {"gain", [](Settings& s) { s.rcvrs[1].gaindB++; }, 0, false},
        {"gain of an off entry", [](Settings& s) { s.rcvrs[2].gaindB += 5; }, 0, true},
        {"frequency of an off entry", [](Settings& s) { s.rcvrs[2].centerFreq += 5; }, 0, true},
        {"gain mode", [](Settings& s) { s.rcvrs[0].gainMode = 2; }, 0, false},
        {"gain ignored in automatic mode",
         [](Settings& s) { s.rcvrs[0].gainMode = 2; }, -1, true},   // both automatic, see below
        {"phase within 0.01", [](Settings& s) { s.rcvrs[0].phaseDeg += 0.005f; }, 0, true},
        {"phase beyond 0.01", [](Settings& s) { s.rcvrs[0].phaseDeg += 0.02f; }, 0, false},
        {"entry frequency beyond 1 Hz", [](Settings& s) { s.rcvrs[3].centerFreq += 2; }, 0, false},
        {"entry 3 not compared with n = 2", [](Settings& s) { s.rcvrs[3].centerFreq += 2; }, 2, true},
        {"n above the count", [](Settings&) {}, 5, false},
    };
    for (const Case& c : cases) {
        Settings applied = Filled(), requested = Filled();
        int n = c.n;
        // n = -1 marks the automatic-gain case. Applied entry 0 gets mode 2 and the requested gain
        // moves by 7. The change then puts the requested entry in mode 2 as well, and the records
        // compare with n = 0.
        if (n == -1) {
            applied.rcvrs[0].gainMode = 2;
            requested.rcvrs[0].gaindB += 7;
            n = 0;
        }
        c.change(requested);
        // Applied is the receiver of the call and requested is its argument.
        EXPECT_EQ(applied.SameReceiveSettings(&requested, n), c.same) << c.name;
    }
    Settings a = Filled();
    EXPECT_FALSE(a.SameReceiveSettings(nullptr, 0));

    // The counts differ per record, so the limits of n can be tested against the entry arrays
    // directly.
    Settings five(4, 5), fiveToo(4, 5), four(4, 4), three(4, 3);
    EXPECT_FALSE(five.SameReceiveSettings(&fiveToo, 0)) << "an entry at index 4 always differs";
    EXPECT_TRUE(five.SameReceiveSettings(&fiveToo, 4));
    EXPECT_FALSE(four.SameReceiveSettings(&three, 0)) << "the other record holds too few";
    EXPECT_TRUE(four.SameReceiveSettings(&three, 3));
}

TEST(CKInstrIIOPolydyneSettings, SameTransmitSettings)
{
    struct Case {
        const char* name;
        std::function<void(Settings&)> change;
        int n;
        bool same;
    };
    // Transmit rules: on flag, attenuation and rate code must be equal. Common and entry
    // frequencies may differ by 1 Hz and phase by 0.01. Off entries ignore attenuation, phase and
    // frequency. Receive fields are not looked at.
    const Case cases[] = {
        {"identical", [](Settings&) {}, 0, true},
        {"common frequency beyond 1 Hz", [](Settings& s) { s.xmtrCenterFreq -= 1.5; }, 0, false},
        {"on flag", [](Settings& s) { s.xmtrs[1].on = true; }, 0, false},
        {"attenuation", [](Settings& s) { s.xmtrs[0].attendB++; }, 0, false},
        {"rate code", [](Settings& s) { s.xcvrRate = 1; }, 0, false},
        {"attenuation, phase and frequency of an off entry",
         [](Settings& s) {
             s.xmtrs[1].attendB = 40;
             s.xmtrs[1].phaseDeg = 90;
             s.xmtrs[1].centerFreq = 1;
         },
         0, true},
        {"phase beyond 0.01", [](Settings& s) { s.xmtrs[2].phaseDeg += 0.02f; }, 0, false},
        {"entry frequency within 1 Hz", [](Settings& s) { s.xmtrs[2].centerFreq += 1; }, 0, true},
        {"entry 2 not compared with n = 1", [](Settings& s) { s.xmtrs[2].centerFreq += 9; }, 1, true},
        {"receive side ignored", [](Settings& s) { s.rcvrCenterFreq = 1; }, 0, true},
    };
    for (const Case& c : cases) {
        Settings applied = Filled(), requested = Filled();
        c.change(requested);
        EXPECT_EQ(applied.SameTransmitSettings(&requested, c.n), c.same) << c.name;
    }
    Settings five(5, 4), fiveToo(5, 4);
    // As with receivers, five entries compared with n = 0 never match.
    EXPECT_FALSE(five.SameTransmitSettings(&fiveToo, 0));
    EXPECT_FALSE(five.SameTransmitSettings(nullptr, 0));
}

class SettingsFile : public testing::Test {
protected:
    // Every test gets its own temporary folder, so settings.config starts absent.
    SettingsFile() { settings.SetFileName(dir.File("settings.config")); }

    std::string Contents() { return CKTempDir::ReadBytes(dir.Path() / "settings.config"); }

    CKTempDir dir;
    CKAppSettings settings;
};

TEST_F(SettingsFile, SaveWritesEveryKeyInOrder)
{
    Settings s = Filled();
    settings.ResetContents();
    s.SaveSettings(&settings);
    // Keys are searched in order, each starting where the previous one was found, so the order of
    // writes is checked as well as their presence. Doubles use six-decimal exponent form, integers
    // plain, the address quoted, and each line ends with CRLF.
    std::string text = Contents();
    const char* keys[] = {
        "Instr:Polydyne:Model = 9\r\n",
        "Instr:Polydyne:Xmtr center freq = 2.400000e+09\r\n",
        "Instr:Polydyne:0:Xmtr on = 1\r\n",
        "Instr:Polydyne:0:Xmtr atten dB = 3\r\n",
        "Instr:Polydyne:0:Xmtr phase deg = 0.000000e+00\r\n",
        "Instr:Polydyne:0:Xmtr center freq = 1.000000e+08\r\n",
        "Instr:Polydyne:1:Xmtr on = 0\r\n",
        "Instr:Polydyne:3:Xmtr center freq = 1.000030e+08\r\n",
        "Instr:Polydyne:Rcvr num samples = 4096\r\n",
        "Instr:Polydyne:Rcvr cal factor dB = -1.250000e+00\r\n",
        "Instr:Polydyne:Rcvr center freq = 9.150000e+08\r\n",
        "Instr:Polydyne:0:Rcvr on = 1\r\n",
        "Instr:Polydyne:0:Rcvr gain dB = 10\r\n",
        "Instr:Polydyne:0:Rcvr phase deg = 0.000000e+00\r\n",
        "Instr:Polydyne:0:Rcvr center freq = 2.000000e+08\r\n",
        "Instr:Polydyne:3:Rcvr center freq = 2.000030e+08\r\n",
        "Instr:Polydyne:Xcvr rate = 400\r\n",
        "Instr:Polydyne:Connection type = 1\r\n",
        "Instr:Polydyne:IP address = \"192.168.2.1\"\r\n",
    };
    size_t at = 0;
    for (const char* key : keys) {
        size_t found = text.find(key, at);
        ASSERT_NE(found, std::string::npos) << key;
        at = found;
    }
    // Neither the USB URI nor any receiver gain mode is written.
    EXPECT_EQ(text.find("usb"), std::string::npos) << "the URI is not saved";
    EXPECT_EQ(text.find("gain mode"), std::string::npos);

    Settings noAddress(4, 4);
    settings.ResetContents();
    noAddress.SaveSettings(&settings);
    // A record with no IP address writes no address key at all.
    EXPECT_EQ(Contents().find("IP address"), std::string::npos);
}

TEST_F(SettingsFile, RecallRestoresSavedValuesToSevenDigits)
{
    Settings saved = Filled();
    // Saved with seven significant digits as 2.412346e+09, this value comes back as 2412346000.
    saved.rcvrCenterFreq = 2412345678.0;
    settings.ResetContents();
    saved.SaveSettings(&settings);

    Settings recalled(4, 4);
    recalled.RecallSettings(&settings);
    EXPECT_EQ(recalled.rcvrCenterFreq, 2412346000.0);
    // With the one rounded field put back, every other saved value must come back exactly. The URI
    // is set by hand because it was never saved.
    recalled.rcvrCenterFreq = saved.rcvrCenterFreq;
    recalled.SetUri(L"usb:1.2.3");   // never saved
    EXPECT_TRUE(SameValues(recalled, saved));
    // Recall raises all five apply flags.
    EXPECT_TRUE(recalled.applyModel && recalled.applyXmtrs && recalled.applyRcvrs && recalled.applyRate
                && recalled.applyConnection);
}

TEST_F(SettingsFile, RecallRateAndAddressRules)
{
    struct Case {
        const char* line;
        int rate;
    };
    // A rate of 801 is kept, while 802, -1 and 0 all become 0. When the file has no rate key, the
    // current 55 stays.
    const Case cases[] = {
        {"Instr:Polydyne:Xcvr rate = 801\r\n", 801},
        {"Instr:Polydyne:Xcvr rate = 802\r\n", 0},
        {"Instr:Polydyne:Xcvr rate = -1\r\n", 0},
        {"Instr:Polydyne:Xcvr rate = 0\r\n", 0},
        {"Instr:Polydyne:IP address = \"\"\r\n", 55},
        {"Instr:Polydyne:Model = 4\r\n", 55},
    };
    for (const Case& c : cases) {
        // Each pass writes the header and a single key, so every other key is absent from the
        // file.
        CKTempDir::WriteBytes(dir.Path() / "settings.config", std::string("Settings File v1\r\n") + c.line);
        Settings s(4, 4);
        s.xcvrRate = 55;
        s.SetIPAddress(L"10.1.1.1");
        s.RecallSettings(&settings);
        EXPECT_EQ(s.xcvrRate, c.rate) << c.line;
        EXPECT_EQ(s.ipAddress, std::wstring(L"10.1.1.1")) << "an absent or empty address keeps the current one";
        // The connection flag is raised even when the file holds no usable connection key.
        EXPECT_TRUE(s.applyConnection);
    }
}

} // namespace
