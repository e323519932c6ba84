// One reception of 4 channels (two AD9361 receivers, I and Q) of 2^20
// samples each from the board emulator through the driver, next to the same
// reception with libiio alone: a warm loop of iio_buffer_refill on a buffer
// of the same size and channels, then the conversion of each receiver's I
// and Q to scaled floats that gives the driver's output. Both in steady
// state: connected, buffer open. The reference reads from a second emulator
// of the same board, since a device serves one open buffer at a time. The
// two are timed in turn, round after round (bench/support/CKComparison.h).
//
// iio_readdev is not the reference: measured here, its process start and
// connection vary by 0.2 to 1 s from run to run, which swamps the 10 to
// 30 ms a buffer costs, even as the difference of two sample counts.

#include <iio.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/support/CKComparison.h"
#include "core/CKCArrayTD.h"
#include "core/CKComplex.h"
#include "core/CKUtf8.h"
#include "instrument/CKInstrIIOPolydyne.h"
#include "tests/emulator/CKIIOEmulator.h"

namespace {

constexpr int kSamples = 1 << 20;

// The driver's board, and the reference's.
CKIIOEmulator& Emulator()
{
    static CKIIOEmulator emulator(CKIIOBoard::Make(CKIIOFamily::AD9361));
    return emulator;
}

CKIIOEmulator& ReferenceEmulator()
{
    static CKIIOEmulator emulator(CKIIOBoard::Make(CKIIOFamily::AD9361));
    return emulator;
}

std::vector<float> Floats(const CKComplex* a, const CKComplex* b)
{
    std::vector<float> values(4 * static_cast<std::size_t>(kSamples));
    std::memcpy(values.data(), a, sizeof(CKComplex) * kSamples);
    std::memcpy(values.data() + 2 * kSamples, b, sizeof(CKComplex) * kSamples);
    return values;
}

struct Driver {
    std::filesystem::path baseband = std::filesystem::temp_directory_path() / "vh-iio-receive-bench";
    CKInstrIIOPolydyne driver { 4, 4 };

    Driver()
    {
        std::filesystem::create_directories(baseband);
        std::ofstream(baseband / "AD9361_20Msps.ftr") << "filter\n";
        driver.SetBasebandDir(CKUtf8::Decode(baseband.string()).c_str());
        CKInstrIIOPolydyneSettings s(4, 4);
        s.applyModel = s.applyConnection = s.applyRcvrs = true;
        s.model = 12;
        s.SetIPAddress(CKUtf8::Decode(Emulator().HostPort()).c_str());
        s.rcvrNumSamples = kSamples;
        s.rcvrs[0].on = s.rcvrs[1].on = true;
        driver.SetSettings(&s);
    }
    ~Driver() { std::filesystem::remove_all(baseband); }

    std::vector<float> Output()
    {
        return Floats(driver.GetRcvrData(0)->GetData(), driver.GetRcvrData(1)->GetData());
    }
};

// libiio alone: the driver's buffer (2 x 2^20 samples of voltage0 .. 3),
// receiver k being voltage 2k (I) and 2k + 1 (Q).
struct BareLibiio {
    iio_context* context = nullptr;
    iio_buffer* buffer = nullptr;
    iio_channel* channelI[2] = {};
    std::vector<CKComplex> out[2];
    float scale = 1.0f;

    BareLibiio()
    {
        context = iio_create_context_from_uri(ReferenceEmulator().Uri().c_str());
        iio_device* device = context ? iio_context_find_device(context, "cf-ad9361-lpc") : nullptr;
        if (!device) {
            std::fprintf(stderr, "libiio: no receive device\n");
            std::exit(2);
        }
        for (int c = 0; c < 4; c++) {
            iio_channel* channel = iio_device_find_channel(device, ("voltage" + std::to_string(c)).c_str(), false);
            iio_channel_enable(channel);
            if (c % 2 == 0)
                channelI[c / 2] = channel;
        }
        buffer = iio_device_create_buffer(device, 2 * static_cast<std::size_t>(kSamples), false);
        out[0].resize(kSamples);
        out[1].resize(kSamples);
    }
    ~BareLibiio()
    {
        if (buffer)
            iio_buffer_destroy(buffer);
        if (context)
            iio_context_destroy(context);
    }

    void Receive()
    {
        if (iio_buffer_refill(buffer) < 0) {
            std::fprintf(stderr, "libiio: refill failed\n");
            std::exit(2);
        }
        const std::ptrdiff_t step = iio_buffer_step(buffer);
        for (int k = 0; k < 2; k++) {
            const char* p = static_cast<const char*>(iio_buffer_first(buffer, channelI[k]));
            CKComplex* o = out[k].data();
            for (int i = 0; i < kSamples; i++, p += step) {
                int16_t re, im;
                std::memcpy(&re, p, 2);
                std::memcpy(&im, p + 2, 2);
                o[i] = CKComplex(re * scale, im * scale);
            }
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    CKComparison::KeepAllocatorWarm();
    if (argc > 1)
        CKComparison::SetFilter(argv[1]);
    Emulator().Start();
    ReferenceEmulator().Start();
    std::printf("The figure: the median over 15 rounds of (our time / libiio's time), with the first and third\n"
                "quartile; in each round a batch of driver receptions and a batch of bare libiio refills with the\n"
                "same conversion run in turn, alternating which goes first, after both were warmed up, with the\n"
                "allocator kept warm. The first buffers of each (the same emulated samples) are compared first.\n\n");
    int result = 0;
    {
        Driver d;
        d.driver.Receive(); // connects, sets up and opens the buffer outside the timing
        const std::vector<float> ours = d.Output();
        // The emulator's first buffer through libiio, as raw values, scaled
        // by the driver's factor (from its first non-zero I sample): the
        // check is of the samples and their order.
        std::vector<float> reference;
        float scale = 1.0f;
        {
            BareLibiio probe;
            probe.Receive();
            reference = Floats(probe.out[0].data(), probe.out[1].data());
            for (std::size_t i = 0; i < reference.size() && scale == 1.0f; i += 2)
                if (reference[i] != 0.0f)
                    scale = ours[i] / reference[i];
            for (float& v : reference)
                v *= scale;
        }
        BareLibiio bare;
        bare.scale = scale;
        CKComparison table("Driver reception against libiio alone (2 receivers x 2^20 samples, 16 MiB a buffer)");
        table.Overhead("driver Receive, steady state", [&d] { d.driver.Receive(); }, ours,
            "iio_buffer_refill + convert", [&bare] { bare.Receive(); }, reference, 1.1, 1e-6);
        result = table.Print() ? 0 : 1;
    }
    std::printf("\nTarget: the driver's reception at most 1.1x libiio's steady-state refill and conversion.\n");
    ReferenceEmulator().Stop();
    Emulator().Stop();
    return result;
}
