// The board emulator checked against libiio's own command-line tools and
// client library, which speak the network protocol independently of our code.

#include "tests/emulator/CKIIOEmulator.h"
#include "tests/emulator/CKIIOStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iio.h>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

struct RunResult {
    int status = -1;
    std::string out;
};

// Runs a shell command (under a time limit, so that a hang fails the test)
// and collects its standard output.
RunResult RunTool(const std::string& command)
{
    RunResult result;
    FILE* pipe = popen(("timeout -s KILL 20 " + command + " 2>/dev/null").c_str(), "r");
    if (!pipe)
        return result;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.out.append(buffer, got);
    int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string Ramp(const std::vector<int>& channels, uint64_t samples)
{
    std::string bytes;
    for (uint64_t n = 0; n < samples; ++n)
        for (int c : channels) {
            int16_t v = CKIIOEmulator::RampValue(c, n);
            bytes.append(reinterpret_cast<const char*>(&v), 2);
        }
    return bytes;
}

struct FamilyCase {
    CKIIOFamily family;
    std::vector<std::string> devices;
};

class EmulatorInfo : public testing::TestWithParam<FamilyCase> {};

TEST_P(EmulatorInfo, IioInfoListsEveryDevice)
{
    CKIIOEmulator emulator(CKIIOBoard::Make(GetParam().family));
    emulator.Start();
    RunResult r = RunTool("iio_info -u " + emulator.Uri());
    ASSERT_EQ(r.status, 0);
    for (const std::string& name : GetParam().devices)
        EXPECT_NE(r.out.find(": " + name), std::string::npos) << name;
    EXPECT_NE(r.out.find("IIO context has " + std::to_string(GetParam().devices.size()) + " devices"),
              std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Families, EmulatorInfo,
    testing::Values(FamilyCase {CKIIOFamily::AD9361, {"ad9361-phy", "cf-ad9361-lpc", "cf-ad9361-dds-core-lpc"}},
                    FamilyCase {CKIIOFamily::AD9371, {"ad9371-phy", "axi-ad9371-rx-hpc", "axi-ad9371-tx-hpc"}},
                    FamilyCase {CKIIOFamily::ADRV9009,
                                {"adrv9009-phy", "axi-adrv9009-rx-hpc", "axi-adrv9009-tx-hpc"}},
                    FamilyCase {CKIIOFamily::AD9081, {"axi-ad9081-rx-hpc", "axi-ad9081-tx-hpc"}},
                    FamilyCase {CKIIOFamily::AD9082, {"axi-ad9081-rx-hpc", "axi-ad9081-tx-hpc"}},
                    FamilyCase {CKIIOFamily::FMCDAQ2, {"axi-ad9680-hpc", "axi-ad9144-hpc"}},
                    FamilyCase {CKIIOFamily::AD9172, {"axi-ad9172-hpc"}}));

TEST(EmulatorCrossCheck, EmptyContextHasNoDevice)
{
    CKIIOEmulator emulator(CKIIOBoard::Empty());
    emulator.Start();
    RunResult r = RunTool("iio_info -u " + emulator.Uri());
    EXPECT_NE(r.out.find("IIO context has 0 devices"), std::string::npos) << r.out;
}

TEST(EmulatorCrossCheck, IioAttrWritesAndReadsBack)
{
    CKIIOEmulator emulator;
    emulator.Start();
    std::string u = " -u " + emulator.Uri();
    ASSERT_EQ(RunTool("iio_attr" + u + " -o -c ad9361-phy RX_LO frequency 2400000001").status, 0);
    ASSERT_EQ(RunTool("iio_attr" + u + " -i -c ad9361-phy voltage1 gain_control_mode manual").status, 0);
    EXPECT_NE(RunTool("iio_attr" + u + " -D axi-ad9081-tx-hpc pl_ddr_fifo_enable 1").status, 0)
        << "a device the board does not have";

    EXPECT_EQ(RunTool("iio_attr" + u + " -o -c ad9361-phy RX_LO frequency").out, "2400000001\n");
    EXPECT_EQ(RunTool("iio_attr" + u + " -i -c ad9361-phy voltage1 gain_control_mode").out, "manual\n");
    EXPECT_EQ(emulator.Attr("ad9361-phy", CKIIOAttrKind::Output, "altvoltage0", "frequency"), "2400000001");
    EXPECT_EQ(emulator.WriteTexts(), (std::vector<std::string> {
                                         "ad9361-phy out altvoltage0 frequency 2400000001",
                                         "ad9361-phy in voltage1 gain_control_mode manual"}));
}

TEST(EmulatorCrossCheck, IioReaddevGetsTheRampOfTheEnabledChannels)
{
    CKIIOEmulator emulator;
    emulator.Start();
    RunResult r = RunTool("iio_readdev -u " + emulator.Uri() + " -b 256 -s 512 cf-ad9361-lpc voltage0 voltage2");
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.out, Ramp({0, 2}, 512));
    CKIIOBufferInfo buffer = emulator.Buffer("cf-ad9361-lpc");
    EXPECT_EQ(buffer.mask, 0x5u);
    EXPECT_EQ(buffer.samples, 256u);
    EXPECT_FALSE(buffer.cyclic);
    EXPECT_TRUE(emulator.WaitBufferClosed("cf-ad9361-lpc", 2000));
}

TEST(EmulatorCrossCheck, ReadErrorEndsOnlyItsOwnBuffer)
{
    CKIIOEmulator emulator;
    emulator.Start();
    emulator.FailReadBuf(EIO);
    std::string command = "iio_readdev -u " + emulator.Uri() + " -b 256 -s 256 cf-ad9361-lpc voltage1";
    EXPECT_EQ(RunTool(command).out, "") << "no samples after the failed refill";
    EXPECT_EQ(RunTool(command).out, Ramp({1}, 256));
}

// Polls until done() or about five seconds have passed.
template <typename Done>
bool Eventually(Done done)
{
    for (int i = 0; i < 500 && !done(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return done();
}

// A libiio context on the emulator with one channel of the AD9361's receive
// device enabled; device stays null when the emulator did not give it.
struct OneChannelReceiver
{
    explicit OneChannelReceiver(const CKIIOEmulator& emulator)
    {
        std::string host = emulator.HostPort();   // libiio writes into it
        context = iio_create_network_context(host.data());
        if (context)
            device = iio_context_find_device(context, "cf-ad9361-lpc");
        if (device)
            iio_channel_enable(iio_device_find_channel(device, "voltage0", false));
    }
    ~OneChannelReceiver()
    {
        if (context)
            iio_context_destroy(context);
    }
    OneChannelReceiver(const OneChannelReceiver&) = delete;
    OneChannelReceiver& operator=(const OneChannelReceiver&) = delete;

    iio_context* context = nullptr;
    iio_device* device = nullptr;
};

TEST(EmulatorCrossCheck, ReadErrorStaysUntilTheBufferIsOpenedAgain)
{
    CKIIOEmulator emulator;
    emulator.Start();
    OneChannelReceiver receiver(emulator);
    iio_device* device = receiver.device;
    ASSERT_NE(device, nullptr);

    iio_buffer* buffer = iio_device_create_buffer(device, 256, false);
    ASSERT_NE(buffer, nullptr);
    emulator.FailReadBuf(EIO);
    EXPECT_EQ(iio_buffer_refill(buffer), -EIO);
    EXPECT_EQ(iio_buffer_refill(buffer), -EBADF);
    EXPECT_EQ(iio_buffer_refill(buffer), -EBADF);
    iio_buffer_destroy(buffer);

    buffer = iio_device_create_buffer(device, 256, false);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(iio_buffer_refill(buffer), 512);
    iio_buffer_destroy(buffer);
}

// The board keeps when the latest block requests came, in order, as many as
// kReadTimes, and starts afresh with a new buffer.
TEST(EmulatorCrossCheck, ReadRequestTimesKeepTheLatestRequestsOfTheBuffer)
{
    CKIIOEmulator emulator;
    emulator.Start();
    OneChannelReceiver receiver(emulator);
    iio_device* device = receiver.device;
    ASSERT_NE(device, nullptr);

    const auto refills = [&](size_t n) {
        iio_buffer* buffer = iio_device_create_buffer(device, 256, false);
        ASSERT_NE(buffer, nullptr);
        for (size_t i = 0; i < n; ++i)
            ASSERT_EQ(iio_buffer_refill(buffer), 512);
        iio_buffer_destroy(buffer);
    };
    const auto before = std::chrono::steady_clock::now();
    refills(CKIIOEmulator::kReadTimes + 3);
    const auto between = std::chrono::steady_clock::now();
    std::vector<std::chrono::steady_clock::time_point> times = emulator.ReadRequestTimes("cf-ad9361-lpc");
    ASSERT_EQ(times.size(), CKIIOEmulator::kReadTimes);
    EXPECT_GT(times.front(), before);
    EXPECT_TRUE(std::is_sorted(times.begin(), times.end()));
    EXPECT_LT(times.back(), between);

    refills(2);
    times = emulator.ReadRequestTimes("cf-ad9361-lpc");
    ASSERT_EQ(times.size(), 2u);
    EXPECT_GT(times.front(), between);
    EXPECT_TRUE(emulator.ReadRequestTimes("cf-ad9361-dds-core-lpc").empty());
}

// I and Q of each sample a receive buffer of two channels holds.
std::vector<int16_t> Refill(iio_buffer* buffer, size_t samples)
{
    if (iio_buffer_refill(buffer) != static_cast<ssize_t>(samples * 4))
        return {};
    const auto* first = static_cast<const int16_t*>(iio_buffer_start(buffer));
    return std::vector<int16_t>(first, first + samples * 2);
}

// A context on the looped-back receiver and transmitter, with I and Q
// enabled on both; a member the emulator did not give stays null.
struct LoopedPair
{
    iio_context* context = nullptr;
    iio_device* rx = nullptr;
    iio_device* tx = nullptr;
};

LoopedPair OpenLoopedPair(const CKIIOEmulator& emulator)
{
    std::string host = emulator.HostPort();
    LoopedPair pair;
    pair.context = iio_create_network_context(host.data());
    if (!pair.context)
        return pair;
    pair.rx = iio_context_find_device(pair.context, "cf-ad9361-lpc");
    pair.tx = iio_context_find_device(pair.context, "cf-ad9361-dds-core-lpc");
    if (!pair.rx || !pair.tx)
        return pair;
    for (const char* channel : {"voltage0", "voltage1"}) {
        iio_channel_enable(iio_device_find_channel(pair.rx, channel, false));
        iio_channel_enable(iio_device_find_channel(pair.tx, channel, true));
    }
    return pair;
}

TEST(EmulatorCrossCheck, ALoopedBackReceiverReadsWhatTheTransmitterSends)
{
    CKIIOEmulator emulator;
    emulator.LoopBack("cf-ad9361-lpc", "cf-ad9361-dds-core-lpc");
    emulator.Start();
    const LoopedPair pair = OpenLoopedPair(emulator);
    iio_context* context = pair.context;
    ASSERT_NE(context, nullptr);
    iio_device* rx = pair.rx;
    iio_device* tx = pair.tx;
    ASSERT_TRUE(rx && tx);

    // Nothing on air: silence.
    iio_buffer* received = iio_device_create_buffer(rx, 4, false);
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(Refill(received, 4), std::vector<int16_t>(8, 0));
    iio_buffer_destroy(received);

    // Three samples sent cyclically come back over and over, I and Q in place.
    iio_buffer* sent = iio_device_create_buffer(tx, 3, true);
    ASSERT_NE(sent, nullptr);
    const int16_t waveform[] = {1, -2, 3, -4, 32767, -32768};
    std::memcpy(iio_buffer_start(sent), waveform, sizeof waveform);
    ASSERT_EQ(iio_buffer_push(sent), static_cast<ssize_t>(sizeof waveform));
    received = iio_device_create_buffer(rx, 4, false);
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(Refill(received, 4), (std::vector<int16_t>{1, -2, 3, -4, 32767, -32768, 1, -2}));
    EXPECT_EQ(Refill(received, 4), (std::vector<int16_t>{3, -4, 32767, -32768, 1, -2, 3, -4}));

    // The transmitter stops: silence again.
    iio_buffer_destroy(sent);
    ASSERT_TRUE(emulator.WaitBufferClosed("cf-ad9361-dds-core-lpc", 2000));
    EXPECT_EQ(Refill(received, 4), std::vector<int16_t>(8, 0));
    iio_buffer_destroy(received);
    iio_context_destroy(context);
}

// With noise, each value reads the transmitted one plus Gaussian noise of
// the RMS asked for, new on every read, and held within the 16-bit range.
TEST(EmulatorCrossCheck, ALoopedBackReceiverWithNoiseReadsTheSignalPlusFreshNoise)
{
    constexpr double kRms = 8.0;
    constexpr size_t kSamples = 8192;
    CKIIOEmulator emulator;
    emulator.LoopBack("cf-ad9361-lpc", "cf-ad9361-dds-core-lpc", kRms);
    emulator.Start();
    const LoopedPair pair = OpenLoopedPair(emulator);
    iio_context* context = pair.context;
    ASSERT_NE(context, nullptr);
    iio_device* rx = pair.rx;
    iio_device* tx = pair.tx;
    ASSERT_TRUE(rx && tx);
    // I at full scale, Q at 1000 below zero.
    iio_buffer* sent = iio_device_create_buffer(tx, 2, true);
    ASSERT_NE(sent, nullptr);
    const int16_t waveform[] = {32767, -1000, -32768, -1000};
    std::memcpy(iio_buffer_start(sent), waveform, sizeof waveform);
    ASSERT_EQ(iio_buffer_push(sent), static_cast<ssize_t>(sizeof waveform));
    iio_buffer* received = iio_device_create_buffer(rx, kSamples, false);
    ASSERT_NE(received, nullptr);

    const std::vector<int16_t> first = Refill(received, kSamples);
    const std::vector<int16_t> second = Refill(received, kSamples);
    ASSERT_EQ(first.size(), 2 * kSamples);
    EXPECT_NE(first, second);
    double sum = 0.0;
    double squares = 0.0;
    for (size_t n = 0; n < kSamples; ++n) {
        // Noise pushes full scale only inwards: no value wraps to the other end.
        EXPECT_GT(first[2 * n] * waveform[2 * (n % 2)], 0) << n;
        const double q = first[2 * n + 1] - waveform[1];
        sum += q;
        squares += q * q;
    }
    EXPECT_NEAR(sum / kSamples, 0.0, 0.5);
    EXPECT_NEAR(std::sqrt(squares / kSamples), kRms, 0.05 * kRms);
    iio_buffer_destroy(received);
    iio_buffer_destroy(sent);
    iio_context_destroy(context);
}

TEST(EmulatorCrossCheck, EndedConnectionsLeaveNoThreadBehind)
{
    CKIIOEmulator emulator;
    emulator.Start();
    std::string host = emulator.HostPort();
    for (int i = 0; i < 20; ++i) {
        std::string writable = host;
        iio_context* context = iio_create_network_context(writable.data());
        ASSERT_NE(context, nullptr);
        iio_context_destroy(context);
    }
    ASSERT_TRUE(Eventually([&] { return emulator.ConnectionsOpen() == 0; }));
    std::string writable = host;
    iio_context* context = iio_create_network_context(writable.data());
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(emulator.ConnectionsAccepted(), 21);
    EXPECT_EQ(emulator.ConnectionThreads(), 1);
    iio_context_destroy(context);
}

// A session of many blocks sends a command per refill: the record keeps the
// latest lines only, within its byte budget, while the counts cover every command.
TEST(EmulatorCrossCheck, CommandRecordKeepsTheLatestLinesAndCountsThemAll)
{
    CKIIOEmulator emulator;
    emulator.Start();
    std::string host = emulator.HostPort();   // libiio writes into it
    iio_context* context = iio_create_network_context(host.data());
    ASSERT_NE(context, nullptr);
    const size_t lineBytes = CKIIOEmulator::CommandLogBytes("TIMEOUT 10000");
    const unsigned kept = CKIIOEmulator::kCommandLogBytes / lineBytes;
    const unsigned sent = kept + 100;
    // Time-outs of 20000, 20002 ... ms reach the board as "TIMEOUT 10000",
    // "TIMEOUT 10001" ..., lines of one length.
    for (unsigned i = 10000; i < 10000 + sent; ++i)
        ASSERT_EQ(iio_context_set_timeout(context, 2 * i), 0);

    const std::vector<std::string> commands = emulator.Commands();
    ASSERT_EQ(commands.size(), kept);
    EXPECT_EQ(commands.front(), "TIMEOUT " + std::to_string(10000 + sent - kept));
    EXPECT_EQ(commands.back(), "TIMEOUT " + std::to_string(10000 + sent - 1));
    // The context's own "TIMEOUT 2500" and the print of its description came first.
    EXPECT_EQ(emulator.CommandCount("TIMEOUT"), sent + 1);
    EXPECT_EQ(emulator.CommandCount("PRINT"), 1u);
    emulator.ClearLogs();
    EXPECT_TRUE(emulator.Commands().empty());
    EXPECT_EQ(emulator.CommandCount("TIMEOUT"), 0u);
    iio_context_destroy(context);
}

// A connection to the emulator that sends raw protocol lines.
class RawClient
{
public:
    explicit RawClient(uint16_t port) : fd(socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in sa {};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(port);
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected = connect(fd, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) == 0;
    }
    ~RawClient() { close(fd); }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool Send(const std::string& bytes)
    {
        return connected && send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }

    // What the emulator sends until a '\n', or until it closes the connection
    // or five seconds pass.
    std::string ReceiveLine()
    {
        std::string received;
        char c = 0;
        while (c != '\n' && Receive(&c, 1) == 1)
            received += c;
        return received;
    }

    // Whether the emulator closes the connection within five seconds.
    bool ClosedByEmulator()
    {
        char buffer[4096];
        ssize_t got;
        while ((got = Receive(buffer, sizeof buffer)) > 0) {
        }
        return got == 0 || (got < 0 && errno == ECONNRESET);
    }

private:
    // recv after at most five seconds of waiting; -1 with errno ETIMEDOUT
    // when nothing came.
    ssize_t Receive(char* buffer, size_t size)
    {
        pollfd wait = { fd, POLLIN, 0 };
        if (poll(&wait, 1, 5000) != 1) {
            errno = ETIMEDOUT;
            return -1;
        }
        return recv(fd, buffer, size, 0);
    }

    int fd;
    bool connected = false;
};

// Long command lines do not take the record beyond its byte budget: it keeps
// the latest whole lines that fit.
TEST(EmulatorCrossCheck, CommandRecordStaysWithinItsBytesWhateverTheLineLengths)
{
    CKIIOEmulator emulator;
    emulator.Start();
    RawClient client(emulator.Port());
    const auto line = [](int i) {
        const std::string start = "NOSUCH " + std::to_string(i) + " ";
        return start + std::string(CKIIOStream::kMaxLineBytes - start.size(), 'x');
    };
    const int sent = static_cast<int>(CKIIOEmulator::kCommandLogBytes / CKIIOEmulator::CommandLogBytes(line(0))) + 40;
    for (int i = 0; i < sent; ++i)
        ASSERT_TRUE(client.Send(line(i) + "\n"));
    ASSERT_TRUE(Eventually([&] {
        const auto commands = emulator.Commands();
        return !commands.empty() && commands.back() == line(sent - 1);
    }));
    const std::vector<std::string> commands = emulator.Commands();
    size_t bytes = 0;
    for (const std::string& command : commands)
        bytes += CKIIOEmulator::CommandLogBytes(command);
    EXPECT_LE(bytes, CKIIOEmulator::kCommandLogBytes);
    const size_t kept = CKIIOEmulator::kCommandLogBytes / CKIIOEmulator::CommandLogBytes(line(10));
    ASSERT_EQ(commands.size(), kept);
    for (size_t k = 0; k < kept; ++k)
        EXPECT_EQ(commands[k], line(static_cast<int>(sent - kept + k))) << k;
}

// A connection that sends more than a command line can hold without ending
// it is dropped, unanswered and unrecorded, while the others are served.
TEST(EmulatorCrossCheck, ALineLongerThanAnyCommandDropsItsConnectionOnly)
{
    CKIIOEmulator emulator;
    emulator.Start();
    RawClient flooding(emulator.Port());
    RawClient working(emulator.Port());
    ASSERT_TRUE(working.Send("VERSION\r\n"));
    EXPECT_EQ(working.ReceiveLine(), "0.24.emu0000\n");

    ASSERT_TRUE(flooding.Send("PRINT" + std::string(CKIIOStream::kMaxLineBytes, ' ')));
    EXPECT_TRUE(flooding.ClosedByEmulator());
    EXPECT_TRUE(Eventually([&] { return emulator.ConnectionsOpen() == 1; }));
    EXPECT_EQ(emulator.CommandCount("PRINT"), 0u);
    ASSERT_TRUE(working.Send("VERSION\r\n"));
    EXPECT_EQ(working.ReceiveLine(), "0.24.emu0000\n");

    // A line of the longest length taken ('\r' included) is served.
    RawClient longest(emulator.Port());
    ASSERT_TRUE(longest.Send("GETTRIG" + std::string(CKIIOStream::kMaxLineBytes - 9, ' ') + "x\r\n"));
    EXPECT_EQ(longest.ReceiveLine(), "-2\n");
}

// Stopped while its connections end and started again, the emulator serves
// new connections: every thread of the old ones was joined, none is left
// for the new accept loop to join.
TEST(EmulatorCrossCheck, StoppedWhileConnectionsEndItStartsAgain)
{
    CKIIOEmulator emulator;
    for (int run = 0; run < 20; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        emulator.Start();
        std::vector<std::unique_ptr<RawClient>> clients;
        for (int i = 0; i < 4; ++i) {
            clients.push_back(std::make_unique<RawClient>(emulator.Port()));
            ASSERT_TRUE(clients.back()->Send("VERSION\n"));
            ASSERT_EQ(clients.back()->ReceiveLine(), "0.24.emu0000\n");
        }
        // One connection ends on its own; the others end while Stop runs.
        ASSERT_TRUE(clients.front()->Send("EXIT\n"));
        emulator.Stop();
        EXPECT_EQ(emulator.ConnectionThreads(), 0);
        for (const auto& client : clients)
            EXPECT_TRUE(client->ClosedByEmulator());
    }
    emulator.Start();
    RawClient client(emulator.Port());
    ASSERT_TRUE(client.Send("VERSION\n"));
    EXPECT_EQ(client.ReceiveLine(), "0.24.emu0000\n");
    RawClient next(emulator.Port());   // its accept joins the threads that ended
    ASSERT_TRUE(next.Send("VERSION\n"));
    EXPECT_EQ(next.ReceiveLine(), "0.24.emu0000\n");
}

// Attribute writes, many short ones or a few long ones, keep the write log
// within its byte budget: the latest writes whole, and a count of the others.
TEST(EmulatorCrossCheck, WriteLogKeepsTheLatestWritesWithinItsBytes)
{
    CKIIOEmulator emulator;
    emulator.Start();
    std::string host = emulator.HostPort();
    iio_context* context = iio_create_network_context(host.data());
    ASSERT_NE(context, nullptr);
    iio_device* phy = iio_context_find_device(context, "ad9361-phy");
    ASSERT_NE(phy, nullptr);
    const auto logged = [&emulator] {
        size_t bytes = 0;
        for (const CKIIOWrite& write : emulator.Writes())
            bytes += write.LogBytes();
        return bytes;
    };
    const auto write = [&](const std::string& value) {
        return iio_device_attr_write(phy, "filter_fir_config", value.c_str()) == static_cast<ssize_t>(value.size() + 1);
    };

    const auto shortValue = [](int i) { return "fdd" + std::to_string(i); };
    const int manyShort = 10000;
    for (int i = 0; i < manyShort; ++i)
        ASSERT_TRUE(write(shortValue(i)));
    std::vector<std::string> texts = emulator.WriteTexts();
    EXPECT_LE(logged(), CKIIOEmulator::kWriteLogBytes);
    ASSERT_GT(texts.size(), 1000u);
    ASSERT_LT(texts.size(), static_cast<size_t>(manyShort));
    EXPECT_EQ(texts.size() + emulator.WritesDropped(), static_cast<uint64_t>(manyShort));
    const int firstKept = manyShort - static_cast<int>(texts.size());
    for (size_t k = 0; k < texts.size(); ++k)
        ASSERT_EQ(texts[k], "ad9361-phy filter_fir_config " + shortValue(firstKept + static_cast<int>(k)));

    emulator.ClearLogs();
    EXPECT_EQ(emulator.WritesDropped(), 0u);
    const auto longValue = [](int i) { return std::to_string(i) + std::string(60000, 'v'); };
    const int fewLong = 40;
    for (int i = 0; i < fewLong; ++i)
        ASSERT_TRUE(write(longValue(i)));
    texts = emulator.WriteTexts();
    EXPECT_LE(logged(), CKIIOEmulator::kWriteLogBytes);
    ASSERT_GT(texts.size(), 1u);
    EXPECT_EQ(texts.size() + emulator.WritesDropped(), static_cast<uint64_t>(fewLong));
    for (size_t k = 0; k < texts.size(); ++k)
        EXPECT_EQ(texts[k], "ad9361-phy filter_fir_config " + longValue(static_cast<int>(fewLong - texts.size() + k)));
    iio_context_destroy(context);
}

TEST(EmulatorCrossCheck, IioWritedevCyclicIsCapturedUntilItsConnectionCloses)
{
    CKIIOEmulator emulator(CKIIOBoard::Make(CKIIOFamily::AD9081));
    emulator.Start();
    std::string input;
    for (int16_t v : {1, -2, 3, -4, 5, -6, 7, -8, 32767, -32768, 0, 9})
        input.append(reinterpret_cast<const char*>(&v), 2);
    std::string file = testing::TempDir() + "writedev-input.bin";
    std::ofstream(file, std::ios::binary) << input;

    // A cyclic iio_writedev keeps its buffer until it is stopped.
    RunResult r = RunTool("timeout -s INT 1 iio_writedev -u " + emulator.Uri()
                      + " -c -b 6 axi-ad9081-tx-hpc voltage1_i voltage1_q < " + file);
    (void)r;
    CKIIOBufferInfo buffer = emulator.Buffer("axi-ad9081-tx-hpc");
    EXPECT_EQ(buffer.opens, 1);
    EXPECT_TRUE(buffer.cyclic);
    EXPECT_EQ(buffer.mask, 0xcu);
    EXPECT_EQ(buffer.samples, 6u);
    EXPECT_EQ(buffer.written, input);
    EXPECT_TRUE(emulator.WaitBufferClosed("axi-ad9081-tx-hpc", 2000));
}

} // namespace
