#pragma once

// Shared fixture of the IIO driver tests: the driver with its status texts
// recorded and its USB scan replaceable, a board emulator on loopback and a
// folder of filter files.

#include "core/CKCArrayTD.h"
#include "core/CKUtf8.h"
#include "instrument/CKInstrIIOPolydyne.h"
#include "tests/emulator/CKIIOEmulator.h"
#include "tests/support/CKCatchError.h"
#include "tests/support/CKTempDir.h"
#include "tests/support/CKWatchdog.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CKInstrIIOTestDriver : public CKInstrIIOPolydyne
{
public:
    CKInstrIIOTestDriver() : CKInstrIIOPolydyne(4, 4) {}

    // Exposed for the tests.
    using CKInstrIIOPolydyne::IIOSetParams;
    using CKInstrIIOPolydyne::ReadRateFile;
    using CKInstrIIOPolydyne::activeRcvrs;
    using CKInstrIIOPolydyne::activeXmtrs;
    using CKInstrIIOPolydyne::appliedSettings;
    using CKInstrIIOPolydyne::contextDescription;
    using CKInstrIIOPolydyne::rcvrSampleRate;
    using CKInstrIIOPolydyne::xmtrSampleRate;

    std::vector<std::wstring> statusTexts;
    // When set, the USB scan "finds" this URI (the emulator's).
    std::optional<std::string> usbFound;
    int usbScans = 0;

protected:
    void SetStatusText(const wchar_t* text) override { statusTexts.push_back(text); }
    void IIOFindUSBDescriptor() override
    {
        ++usbScans;
        if (!usbFound)
            return CKInstrIIOPolydyne::IIOFindUSBDescriptor();
        requestedSettings.SetUri(CKUtf8::Decode(*usbFound).c_str());
    }
};

// Model codes of each emulated family.
inline int ModelOf(CKIIOFamily family)
{
    switch (family) {
    case CKIIOFamily::AD9361: return 12;
    case CKIIOFamily::AD9371: return 4;
    case CKIIOFamily::ADRV9009: return 5;
    case CKIIOFamily::AD9081: return 9;
    case CKIIOFamily::AD9082: return 14;
    case CKIIOFamily::FMCDAQ2: return 10;
    case CKIIOFamily::AD9172: return 15;
    }
    return 0;
}

class IIODriverTest : public testing::Test {
protected:
    IIODriverTest() : watchdog(std::chrono::seconds(60))
    {
        emulator.Start();
        driver.SetBasebandDir(CKUtf8::Decode(baseband.Path().string()).c_str());
        // Filter files of every AD9361 rate code; the driver writes them as they are.
        for (const char* name :
             {"AD9361_2Msps.ftr", "AD9361_20Msps.ftr", "AD9361_LTE20_30p72Msps.ftr", "AD9361_40Msps.ftr"})
            CKTempDir::WriteBytes(baseband.Path() / name, std::string("# filter ") + name + "\nTX 3 GAIN 0 INT 4\n");
    }

    // A record for the driver: model and LAN connection to the emulator.
    void Request(int model, const std::wstring& address = {})
    {
        CKInstrIIOPolydyneSettings s(4, 4);
        s.applyModel = s.applyConnection = true;
        s.model = model;
        s.SetIPAddress(address.empty() ? CKUtf8::Decode(emulator.HostPort()).c_str() : address.c_str());
        driver.SetSettings(&s);
    }

    void UseBoard(CKIIOFamily family)
    {
        emulator.SetBoard(CKIIOBoard::Make(family));
        Request(ModelOf(family));
    }

    CKInstrIIOPolydyneSettings& Requested() { return *driver.GetSettings(); }

    bool SawCommand(const std::string& command) const
    {
        for (const std::string& c : emulator.Commands())
            if (c == command)
                return true;
        return false;
    }

    CKWatchdog watchdog;
    CKIIOEmulator emulator;
    CKTempDir baseband;
    CKInstrIIOTestDriver driver;
};

// A waveform of n samples whose I and Q values come from f(i).
template <typename F>
std::unique_ptr<CKCArrayTD> Waveform(int n, double rate, F f)
{
    std::vector<CKComplex> samples(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        samples[i] = f(i);
    auto w = std::make_unique<CKCArrayTD>();
    w->Set(samples.data(), n, rate, 0.0);
    return w;
}
