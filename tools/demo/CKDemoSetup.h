#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/CKCArrayTD.h"

// What a run without a board shows: a test waveform for transmitter 1 that
// the board emulator loops back to receiver 1 with a little noise, and the
// start-up settings that connect to the emulator, play the waveform and show
// receiver 1's time-domain, spectrum, persistence and spectrogram windows
// in a main window that fits a 1366 x 768 screen, arranged by the program
// once the settings are recalled (one above the other, as Arrange Windows
// places one plot set's windows).
class CKDemoSetup
{
public:
    struct Tone {
        double offset;     // Hz from the centre frequency
        double amplitude;  // relative to the strongest
    };

    static constexpr int kModel = 12;                  // FMCOMMS3, an AD9361 board
    static constexpr int kRateCode = 1;                // 2 Msps
    static constexpr int kBlockSamples = 16384;        // received per cycle
    static constexpr double kCenterFreq = 2.4e9;       // transmitters and receivers
    static constexpr int kRcvrGaindB = 30;             // brings the tones to -3 dBm and below
    // The emulator's noise, RMS in integer steps: a floor near -60 dBm in the
    // spectrum (scripts/run starts the emulator with "--loopback 200").
    static constexpr double kLoopNoise = 200.0;

    // The waveform: whole cycles of every part over its length, so that it
    // plays on without a seam.
    static constexpr int kWaveformSamples = 16000;
    static constexpr double kQpskOffset = -164e3;      // Hz
    static constexpr double kSymbolRate = 125e3;       // a band about 170 kHz wide
    static constexpr double kQpskRms = 0.3;            // relative to the strongest tone

    static const std::vector<Tone>& Tones();
    // Three tones and a burst of random QPSK symbols (raised-cosine pulses)
    // that plays for the first half of the waveform and is silent for the
    // second; at the board's sample rate.
    static std::unique_ptr<CKCArrayTD> MakeWaveform();

    // The start-up settings file's text (CR LF lines) for the emulator at
    // this IPv4 address, transmitter 1 playing this file.
    static std::string StartupSettings(const std::string& address, const std::filesystem::path& waveform);
    // Writes the waveform as an .iqbin file and the start-up settings.
    static void WriteFiles(const std::string& address, const std::filesystem::path& settingsFile,
        const std::filesystem::path& waveformFile);
};
