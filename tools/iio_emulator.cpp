// Runs the IIO board emulator for manual tests: point libiio's tools or the
// program at it, for example "iio_info -u ip:127.0.0.1:30431".
//
//     iio_emulator [--family NAME] [--address 127.x.y.z] [--port N] [--loopback NOISE]
//
// NAME is one of AD9361, AD9371, ADRV9009, AD9081, AD9082, FMC-DAQ2, AD9172.
// --loopback makes the board's receive device read what its transmit device
// sends, as a cable from output to input would, with Gaussian noise of RMS
// NOISE (in integer steps, 0 for none) added to every value received.
// It serves until interrupted, then prints the attribute writes it received
// (the latest ones, as many as its log keeps, after a count of the others).

#include "tests/emulator/CKIIOEmulator.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t interrupted = 0;

void OnSignal(int)
{
    interrupted = 1;
}

bool ParseFamily(const std::string& name, CKIIOFamily& family)
{
    static const struct { const char* name; CKIIOFamily family; } kFamilies[] = {
        {"AD9361", CKIIOFamily::AD9361}, {"AD9371", CKIIOFamily::AD9371},
        {"ADRV9009", CKIIOFamily::ADRV9009}, {"AD9081", CKIIOFamily::AD9081},
        {"AD9082", CKIIOFamily::AD9082}, {"FMC-DAQ2", CKIIOFamily::FMCDAQ2},
        {"AD9172", CKIIOFamily::AD9172},
    };
    for (const auto& f : kFamilies)
        if (name == f.name) {
            family = f.family;
            return true;
        }
    return false;
}

int Usage()
{
    std::fprintf(stderr, "usage: iio_emulator [--family AD9361|AD9371|ADRV9009|AD9081|AD9082|FMC-DAQ2|AD9172]"
                         " [--address 127.x.y.z] [--port N] [--loopback NOISE]\n");
    return 2;
}

// The board's first device that streams samples in that direction, or null.
const CKIIOEmuDevice* DataDevice(const CKIIOBoard& board, bool output)
{
    for (const CKIIOEmuDevice& device : board.Devices())
        for (const CKIIOEmuChannel& channel : device.channels)
            if (channel.output == output && channel.scanIndex >= 0)
                return &device;
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    CKIIOFamily family = CKIIOFamily::AD9361;
    std::string address = "127.0.0.1";
    long port = 30431;
    double loopNoise = -1.0;   // below 0: no loopback
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (i + 1 >= argc)
            return Usage();
        std::string value = argv[++i];
        if (arg == "--family") {
            if (!ParseFamily(value, family))
                return Usage();
        } else if (arg == "--address") {
            address = value;
        } else if (arg == "--port") {
            char* end = nullptr;
            port = std::strtol(value.c_str(), &end, 10);
            if (*end != '\0' || port < 0 || port > 65535)
                return Usage();
        } else if (arg == "--loopback") {
            char* end = nullptr;
            loopNoise = std::strtod(value.c_str(), &end);
            if (value.empty() || *end != '\0' || !(loopNoise >= 0.0 && loopNoise <= 10000.0))
                return Usage();
        } else {
            return Usage();
        }
    }

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    CKIIOEmulator emulator(CKIIOBoard::Make(family));
    if (loopNoise >= 0.0) {
        const CKIIOBoard board = emulator.Board();
        const CKIIOEmuDevice* rx = DataDevice(board, false);
        const CKIIOEmuDevice* tx = DataDevice(board, true);
        if (!rx || !tx) {
            std::fprintf(stderr, "iio_emulator: the %s board cannot loop back: it lacks a receiver or a transmitter\n",
                board.description.c_str());
            return 2;
        }
        emulator.LoopBack(rx->name, tx->name, loopNoise);
    }
    try {
        emulator.Start(address, static_cast<uint16_t>(port));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "iio_emulator: %s\n", e.what());
        return 1;
    }
    std::printf("Serving %s on %s\n", emulator.Board().description.c_str(), emulator.Uri().c_str());
    std::fflush(stdout);
    while (!interrupted)
        pause();
    emulator.Stop();
    if (const uint64_t dropped = emulator.WritesDropped())
        std::printf("(%llu earlier attribute writes not kept)\n", static_cast<unsigned long long>(dropped));
    for (const std::string& line : emulator.WriteTexts())
        std::printf("%s\n", line.c_str());
    return 0;
}
