/*
 * Emulates an IIO daemon over TCP on a loopback address: an accept thread starts one thread per
 * connection, and each thread reads text commands line by line, dispatches them and answers from a
 * CKIIOBoard and from shared attribute values and per-device buffer records. All shared state,
 * including the command and write logs and the queued faults, sits behind one mutex. The condition
 * variable changed wakes waiters when buffers, freezing or stopping change. Tests queue faults
 * that connection threads consume as matching commands arrive, and they read logs, counts and
 * buffer state from their own thread. Stop joins every thread, so Restart can bind the same port
 * again.
 */
#include "tests/emulator/CKIIOEmulator.h"

#include "tests/emulator/CKIIOStream.h"

#include "core/CKThreadName.h"
#include "core/CWUIThread.h"

#include <algorithm>
#include <arpa/inet.h>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <random>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// ASCII-only upper-casing, so verbs and location words compare case-insensitively; other bytes
// pass through unchanged.
std::string Upper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Adds Gaussian noise of this RMS to every value, rounded to the nearest
// integer step and held within the 16-bit range.
void AddNoise(std::vector<int16_t>& values, double rms, std::mt19937_64& source)
{
    // Each value gets its own draw before rounding and clamping: 32760 plus a draw of 20.4 rounds
    // to 32780 and is held at 32767.
    std::normal_distribution<double> noise(0.0, rms);
    for (int16_t& v : values)
        v = static_cast<int16_t>(std::clamp(std::lround(v + noise(source)), -32768L, 32767L));
}

std::vector<std::string> Split(const std::string& line)
{
    // Splits on spaces and tabs only; runs of them count as one separator and leading or trailing
    // ones add no empty tokens, so "  READ  dev x " gives three tokens.
    std::vector<std::string> tokens;
    size_t pos = 0;
    while (pos < line.size()) {
        size_t start = line.find_first_not_of(" \t", pos);
        if (start == std::string::npos)
            break;
        size_t end = line.find_first_of(" \t", start);
        if (end == std::string::npos)
            end = line.size();
        tokens.push_back(line.substr(start, end - start));
        pos = end;
    }
    return tokens;
}

bool ParseCount(const std::string& text, uint64_t& value)
{
    // Digits only, at most 19 of them: every 19-digit number is below 2^64, so std::stoull cannot
    // overflow. A sign, a space or an empty string is refused, and so is any 20-digit value, even
    // one that would fit.
    if (text.empty() || text.size() > 19 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::stoull(text);
    return true;
}

std::string Reply(long value)
{
    return std::to_string(value) + "\n";
}

// The bytes each READBUF chunk carries at most.
constexpr uint64_t kChunkBytes = 1 << 20;

} // namespace

// Renders a logged write as one line, such as "ad9361-phy in voltage0 hardwaregain 10": the device
// field as stored (DoWrite stores the device's name), then the location, the attribute and the
// value.
std::string CKIIOWrite::Text() const
{
    std::string text = device;
    switch (kind) {
    case CKIIOAttrKind::Device: break;
    case CKIIOAttrKind::Debug: text += " debug"; break;
    case CKIIOAttrKind::Buffer: text += " buffer"; break;
    case CKIIOAttrKind::Input: text += " in " + channel; break;
    case CKIIOAttrKind::Output: text += " out " + channel; break;
    }
    // A value may arrive with a terminating NUL; dropping one keeps the text equal to the stored
    // attribute value.
    std::string value = bytes;
    if (!value.empty() && value.back() == '\0')
        value.pop_back();
    return text + " " + attr + " " + value;
}

size_t CKIIOWrite::LogBytes() const
{
    // An estimate of the entry's memory for the write log's byte budget: the object itself plus
    // the characters its strings hold.
    return sizeof *this + device.size() + channel.size() + attr.size() + bytes.size();
}

// The parsed target of a READ or WRITE; length is the value's byte count and is set only when a
// length is parsed.
struct CKIIOEmulator::AttrTarget {
    std::string device;
    CKIIOAttrKind kind = CKIIOAttrKind::Device;
    std::string channel;
    std::string attr;
    uint64_t length = 0;
};

CKIIOEmulator::CKIIOEmulator(CKIIOBoard board) : board(std::move(board)) {}

CKIIOEmulator::~CKIIOEmulator()
{
    Stop();
}

void CKIIOEmulator::Start(const std::string& bindAddress, uint16_t bindPort)
{
    sockaddr_in sa {};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(bindPort);
    if (inet_pton(AF_INET, bindAddress.c_str(), &sa.sin_addr) != 1 || (ntohl(sa.sin_addr.s_addr) >> 24) != 127)
        throw std::runtime_error("the emulator listens on 127.0.0.0/8 only: " + bindAddress);

    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error("cannot create the emulator's socket");
    // SO_REUSEADDR lets Restart bind the same port again while connections of the previous run
    // linger in TIME_WAIT.
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    // getsockname writes the bound port back into sa, so a bindPort of 0 picks a free port that
    // HostPort then reports and Restart reuses.
    socklen_t len = sizeof sa;
    if (bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 || listen(fd, 16) != 0
        || getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len) != 0 || pipe2(wakePipe, O_CLOEXEC) != 0) {
        // The reason is taken before close, which may overwrite errno.
        std::string reason = std::strerror(errno);
        close(fd);
        throw std::runtime_error("cannot listen on " + bindAddress + ": " + reason);
    }
    listenFd = fd;
    address = bindAddress;
    port = ntohs(sa.sin_port);
    {
        std::lock_guard lock(mutex);
        stopping = false;
    }
    acceptThread = std::thread(&CKIIOEmulator::AcceptLoop, this);
}

void CKIIOEmulator::Stop()
{
    if (!acceptThread.joinable())
        return;
    std::map<uint64_t, std::thread> threads;
    {
        // Shutting down the live sockets makes each connection's blocked read see the end of its
        // stream, and stopping makes any further command drop its connection.
        std::lock_guard lock(mutex);
        stopping = true;
        for (const auto& [id, fd] : liveFds)
            shutdown(fd, SHUT_RDWR);
    }
    // Wakes connection threads held by a freeze or pausing on a delay; both waits end once
    // stopping is set.
    changed.notify_all();
    char wake = 1;
    // One byte on the wake pipe makes the accept loop's poll return and end.
    if (write(wakePipe[1], &wake, 1) < 0) {
        // The accept loop also ends when the listening socket is shut down.
        shutdown(listenFd, SHUT_RDWR);
    }
    acceptThread.join();
    {
        // No thread is added once the accept loop has ended.
        std::lock_guard lock(mutex);
        // Joined outside the mutex, because each ending connection thread takes the mutex in
        // Serve, and joining while holding it would deadlock.
        threads.swap(connectionThreads);
        for (const auto& [id, fd] : liveFds)
            shutdown(fd, SHUT_RDWR);
    }
    for (auto& [id, t] : threads)
        t.join();
    {
        // Every thread has listed itself as ended by now; all are joined, so
        // the next start's accept loop must find none of them to join.
        std::lock_guard lock(mutex);
        endedConnections.clear();
    }
    close(listenFd);
    close(wakePipe[0]);
    close(wakePipe[1]);
    listenFd = wakePipe[0] = wakePipe[1] = -1;
}

void CKIIOEmulator::Restart()
{
    // Start receives the port Start learned from getsockname, so clients reconnect to the same
    // address after a restart.
    Stop();
    Start(address, port);
}

std::string CKIIOEmulator::HostPort() const
{
    return address + ":" + std::to_string(port);
}

void CKIIOEmulator::AcceptLoop()
{
    CKThreadName::SetOwn("emu:accept");
    for (;;) {
        // Waits on the listening socket and the wake pipe with no timeout; EINTR retries, and any
        // other poll error ends the loop.
        pollfd fds[2] = {{listenFd, POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // The wake pipe is checked before accepting, so a connection pending at stop time is not
        // taken.
        if (fds[1].revents != 0)
            return;
        int fd = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            // ECONNABORTED means a client gave up before accept; the loop keeps listening.
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;
        }
        int one = 1;
        // TCP_NODELAY sends each short reply at once instead of letting Nagle's algorithm hold it
        // back.
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        std::vector<std::thread> ended;
        {
            std::lock_guard lock(mutex);
            // A connection accepted after Stop has set stopping is closed without a thread, so the
            // thread set Stop swaps out is complete.
            if (stopping) {
                close(fd);
                return;
            }
            // A long session opens a connection per buffer: the threads of
            // the connections that ended are joined as new ones come.
            for (uint64_t endedId : endedConnections) {
                ended.push_back(std::move(connectionThreads[endedId]));
                connectionThreads.erase(endedId);
            }
            endedConnections.clear();
            // Ids only grow, so a buffer's owner id never matches a later connection.
            uint64_t id = nextConnection++;
            liveFds[id] = fd;
            ++accepted;
            connectionThreads.emplace(id, std::thread(&CKIIOEmulator::Serve, this, id, fd));
        }
        for (std::thread& t : ended)
            t.join();
    }
}

void CKIIOEmulator::Serve(uint64_t id, int fd)
{
    CKThreadName::SetOwn("emu:conn" + std::to_string(id));
    {
        std::lock_guard lock(mutex);
        // The flag is read under the mutex because ServeBelowTheGUI may set it from another
        // thread; it is checked once per connection.
        if (belowTheGUI)
            CWUIThread::YieldToTheGUI();
    }
    CKIIOStream stream(fd);
    std::string line;
    while (stream.ReadLine(line)) {
        std::vector<std::string> tokens = Split(line);
        if (tokens.empty())
            continue;
        std::string verb = Upper(tokens[0]);
        // tokens[0] gets its upper-case form, so Dispatch and the fault lookups compare exact
        // upper-case verbs.
        tokens[0] = verb;
        Fault fault;
        bool drop, delay = false;
        {
            std::unique_lock lock(mutex);
            // The command is recorded before the freeze wait, so a test sees it arrive even while
            // its reply is held.
            RecordCommand(line, verb);
            changed.wait(lock, [this] { return !frozen || stopping; });
            // Drop faults are taken before delay faults, and a dropped command consumes no delay
            // fault; a delay fault's value is in milliseconds.
            drop = stopping || TakeFault(FaultKind::Drop, verb, fault);
            if (!drop)
                delay = TakeFault(FaultKind::Delay, verb, fault);
        }
        if (drop) {
            SkipPayload(stream, tokens);
            break;
        }
        if (delay)
            Pause(static_cast<int>(fault.value));
        // Dispatch returns false for EXIT or QUIT, a failed write, or a WRITE whose length cannot
        // be parsed, and each of these ends the connection.
        if (!Dispatch(id, stream, tokens))
            break;
    }
    {
        std::lock_guard lock(mutex);
        // Under one lock, the fd leaves liveFds before it is closed, so Stop never shuts down a
        // descriptor number that was reused; any buffer this connection owns is marked closed.
        liveFds.erase(id);
        close(fd);
        CloseBuffersOf(id);
        endedConnections.push_back(id);
    }
    // Wakes WaitBufferClosed callers, since this connection's buffer may just have closed.
    changed.notify_all();
}

// A client sends the value of a WRITE right after its command, without
// waiting. Closing with those bytes unread would reset the connection, and
// whether the client then saw a reset or the end of the stream would depend
// on timing. Once they are read, the client always sees the end of the stream.
void CKIIOEmulator::SkipPayload(CKIIOStream& stream, const std::vector<std::string>& tokens) const
{
    // Only a WRITE with a parsable length has a payload to read; other verbs send none.
    AttrTarget target;
    std::string bytes;
    if (tokens[0] == "WRITE" && ParseAttrTarget(tokens, true, target))
        stream.ReadExact(target.length, bytes);
}

bool CKIIOEmulator::Dispatch(uint64_t id, CKIIOStream& stream, const std::vector<std::string>& tokens)
{
    const std::string& verb = tokens[0];
    if (verb == "EXIT" || verb == "QUIT")
        return false;
    if (verb == "PRINT")
        return DoPrint(stream);
    if (verb == "VERSION")
        return stream.Write("0.24.emu0000\n");
    // These verbs are answered 0 without changing any state.
    if (verb == "TIMEOUT" || verb == "SETTRIG" || verb == "SET")
        return stream.Write(Reply(0));
    if (verb == "GETTRIG")
        return stream.Write(Reply(-ENOENT));
    if (verb == "READ")
        return DoRead(stream, tokens);
    if (verb == "WRITE")
        return DoWrite(stream, tokens);
    if (verb == "OPEN")
        return DoOpen(id, stream, tokens);
    if (verb == "READBUF")
        return DoReadBuf(id, stream, tokens);
    if (verb == "WRITEBUF")
        return DoWriteBuf(id, stream, tokens);
    if (verb == "CLOSE") {
        {
            std::lock_guard lock(mutex);
            // CLOSE closes every buffer this connection owns, whatever device it names.
            CloseBuffersOf(id);
        }
        changed.notify_all();
        return stream.Write(Reply(0));
    }
    // Unknown verbs get -EINVAL and the connection stays open.
    return stream.Write(Reply(-EINVAL));
}

bool CKIIOEmulator::DoPrint(CKIIOStream& stream)
{
    // Board() copies the board under the mutex, so SetBoard may replace it while the XML is being
    // built.
    std::string xml = Board().ToXml();
    return stream.Write(std::to_string(xml.size()) + "\n" + xml + "\n");
}

// READ dev [INPUT|OUTPUT chn | DEBUG | BUFFER] attr
// WRITE dev [INPUT|OUTPUT chn | DEBUG | BUFFER] attr LEN
bool CKIIOEmulator::ParseAttrTarget(const std::vector<std::string>& tokens, bool withLength,
                                    AttrTarget& target) const
{
    // Location words match in any case; any other third token is taken as a device attribute's
    // name. "READ iio:device0 INPUT voltage0 hardwaregain" has next = 4 and needs 5 tokens; "WRITE
    // ad9361-phy sampling_frequency 8" has next = 2 and needs 4.
    if (tokens.size() < 3)
        return false;
    size_t next = 2;
    std::string where = Upper(tokens[2]);
    if (where == "INPUT" || where == "OUTPUT") {
        target.kind = where == "INPUT" ? CKIIOAttrKind::Input : CKIIOAttrKind::Output;
        if (tokens.size() < 4)
            return false;
        target.channel = tokens[3];
        next = 4;
    } else if (where == "DEBUG" || where == "BUFFER") {
        target.kind = where == "DEBUG" ? CKIIOAttrKind::Debug : CKIIOAttrKind::Buffer;
        next = 3;
    }
    // An exact token count is required, so a missing attribute or a stray extra token is refused.
    if (tokens.size() != next + (withLength ? 2 : 1))
        return false;
    target.device = tokens[1];
    target.attr = tokens[next];
    return !withLength || ParseCount(tokens[next + 1], target.length);
}

// Resolves the target against the board: 0, or the negative errno the
// daemon would answer. Channel tokens become channel ids.
static int ResolveTarget(const CKIIOBoard& board, std::string& device, CKIIOAttrKind kind, std::string& channel,
                         const std::string& attr, std::string& deviceName)
{
    const CKIIOEmuDevice* dev = board.FindDevice(device);
    if (!dev)
        return -ENODEV;
    // device and channel are rewritten in place to their ids, so reads and writes by name or by id
    // share one stored value.
    device = dev->id;
    deviceName = dev->name;
    switch (kind) {
    case CKIIOAttrKind::Device:
        return dev->HasAttr(attr) ? 0 : -ENOENT;
    case CKIIOAttrKind::Debug:
        return dev->HasDebugAttr(attr) ? 0 : -ENOENT;
    // Buffer attributes are not checked against the board; any name resolves.
    case CKIIOAttrKind::Buffer:
        return 0;
    case CKIIOAttrKind::Input:
    case CKIIOAttrKind::Output: {
        const CKIIOEmuChannel* chn = dev->FindChannel(channel, kind == CKIIOAttrKind::Output);
        // An unknown channel answers -ENODEV like an unknown device, while a known channel without
        // the attribute answers -ENOENT.
        if (!chn)
            return -ENODEV;
        channel = chn->id;
        return std::find(chn->attrs.begin(), chn->attrs.end(), attr) != chn->attrs.end() ? 0 : -ENOENT;
    }
    }
    return -EINVAL;
}

bool CKIIOEmulator::DoRead(CKIIOStream& stream, const std::vector<std::string>& tokens)
{
    AttrTarget target;
    if (!ParseAttrTarget(tokens, false, target))
        return stream.Write(Reply(-EINVAL));
    std::string value;
    {
        std::lock_guard lock(mutex);
        std::string name;
        int err = ResolveTarget(board, target.device, target.kind, target.channel, target.attr, name);
        if (err != 0)
            return stream.Write(Reply(err));
        auto it = attrs.find(AttrKey(target.device, target.kind, target.channel, target.attr));
        // An attribute never written reads as "0", the same default that Attr returns.
        value = it == attrs.end() ? "0" : it->second;
    }
    // The reply is "length\nvalue\n", and the length does not count the final newline.
    return stream.Write(std::to_string(value.size()) + "\n" + value + "\n");
}

bool CKIIOEmulator::DoWrite(CKIIOStream& stream, const std::vector<std::string>& tokens)
{
    AttrTarget target;
    if (!ParseAttrTarget(tokens, true, target))
        return false;   // the length is unknown, so the stream cannot be followed
    std::string bytes;
    // The value is read before the target is resolved, so the stream stays in step even when the
    // write is refused.
    if (!stream.ReadExact(target.length, bytes))
        return false;
    long reply;
    {
        std::lock_guard lock(mutex);
        CKIIOWrite entry;
        // ResolveTarget fills entry.device with the device's name, and the write log keeps that
        // name.
        int err = ResolveTarget(board, target.device, target.kind, target.channel, target.attr, entry.device);
        if (err != 0)
            return stream.Write(Reply(err));
        Fault fault;
        // A WriteReply fault answers its value as it is and stores nothing; a fault with an empty
        // attribute matches every attribute.
        if (TakeFault(FaultKind::WriteReply, "WRITE", fault, target.attr))
            return stream.Write(Reply(fault.value));
        std::string value = bytes;
        if (!value.empty() && value.back() == '\0')
            value.pop_back();
        // The stored value drops one trailing NUL, while entry.bytes keeps the bytes as received.
        attrs[AttrKey(target.device, target.kind, target.channel, target.attr)] = value;
        entry.kind = target.kind;
        // Only channel writes keep a channel, so Text prints none for the other kinds.
        if (target.kind == CKIIOAttrKind::Input || target.kind == CKIIOAttrKind::Output)
            entry.channel = target.channel;
        entry.attr = target.attr;
        entry.bytes = std::move(bytes);
        const size_t entryBytes = entry.LogBytes();
        writes.Add(std::move(entry), entryBytes);
        reply = static_cast<long>(target.length);
    }
    changed.notify_all();
    return stream.Write(Reply(reply));
}

// OPEN dev SAMPLES MASK [CYCLIC]
bool CKIIOEmulator::DoOpen(uint64_t id, CKIIOStream& stream, const std::vector<std::string>& tokens)
{
    uint64_t samples = 0;
    // A fifth token counts only when it reads CYCLIC, in any case; any other fifth token makes the
    // command invalid.
    bool cyclic = tokens.size() == 5 && Upper(tokens[4]) == "CYCLIC";
    if ((tokens.size() != 4 && !cyclic) || !ParseCount(tokens[2], samples) || samples == 0 || tokens[3].size() < 8
        || tokens[3].find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return stream.Write(Reply(-EINVAL));
    {
        std::lock_guard lock(mutex);
        Fault fault;
        // An OPEN error fault answers minus its value, so FailOpen takes a positive errno such as
        // EBUSY and the client sees -EBUSY.
        if (TakeFault(FaultKind::Error, "OPEN", fault))
            return stream.Write(Reply(-fault.value));
        const CKIIOEmuDevice* dev = board.FindDevice(tokens[1]);
        if (!dev)
            return stream.Write(Reply(-ENODEV));
        // operator[] creates the device's record on its first OPEN; nothing erases records, so
        // Buffer and the waits also see closed buffers.
        BufferState& state = buffers[dev->id];
        // A new buffer replaces the device's previous one, even when that
        // one's connection has not closed yet.
        state.owner = id;
        state.info.exists = true;
        state.info.open = true;
        state.info.cyclic = cyclic;
        // Only the last eight hex digits are parsed, that is the low 32 mask bits:
        // "0000000100000003" yields 3.
        state.info.mask = static_cast<uint32_t>(std::stoul(tokens[3].substr(tokens[3].size() - 8), nullptr, 16));
        state.info.samples = samples;
        state.info.opens++;
        // The previous data, read counter, failure flag and request times are reset, so a reopened
        // buffer starts again from sample 0.
        state.info.written.clear();
        state.info.samplesRead = 0;
        state.failed = false;
        state.readRequests.clear();
    }
    changed.notify_all();
    return stream.Write(Reply(0));
}

// Like the IIO daemon, a connection reads and writes only the buffer it
// opened itself.
CKIIOEmulator::BufferState* CKIIOEmulator::OwnBuffer(uint64_t id, const std::string& token,
                                                     const CKIIOEmuDevice** device)
{
    // An unknown device token and a buffer owned by another connection both give null, which
    // callers answer with -EBADF.
    const CKIIOEmuDevice* dev = board.FindDevice(token);
    auto it = dev ? buffers.find(dev->id) : buffers.end();
    if (it == buffers.end() || !it->second.info.open || it->second.owner != id)
        return nullptr;
    if (device)
        *device = dev;
    return &it->second;
}

// READBUF dev BYTES: one or more chunks "n\n" [mask "\n" on the first] + n bytes.
// A read error stays in force, as in the IIO daemon: every later read of
// that buffer fails with -EBADF until it is closed and opened again.
bool CKIIOEmulator::DoReadBuf(uint64_t id, CKIIOStream& stream, const std::vector<std::string>& tokens)
{
    // The time is taken before locking, so it records when the request arrived rather than when
    // the mutex came free.
    const auto arrived = std::chrono::steady_clock::now();
    uint64_t bytes = 0;
    if (tokens.size() != 3 || !ParseCount(tokens[2], bytes))
        return stream.Write(Reply(-EINVAL));
    std::vector<int> channels;   // client-order positions of the enabled channels
    std::vector<int16_t> looped;
    size_t loopedChannels = 1;
    double noiseRms = 0.0;
    uint64_t seed = 0;
    uint64_t first;
    uint32_t mask;
    bool shortRead = false;
    {
        std::lock_guard lock(mutex);
        const CKIIOEmuDevice* dev = nullptr;
        BufferState* state = OwnBuffer(id, tokens[1], &dev);
        if (!state || state->failed)
            return stream.Write(Reply(-EBADF));
        state->readRequests.push_back(arrived);
        if (state->readRequests.size() > kReadTimes)
            state->readRequests.pop_front();
        Fault fault;
        // The failure is latched in state->failed before the reply, so every later read of this
        // buffer gets -EBADF.
        if (TakeFault(FaultKind::Error, "READBUF", fault)) {
            state->failed = true;
            return stream.Write(Reply(-fault.value));
        }
        mask = state->info.mask;
        // Mask bit i selects position i of ClientOrder; bits past the device's channel count or
        // past bit 31 are ignored. Mask 0x5 on a four-channel device enables positions 0 and 2.
        size_t count = dev->ClientOrder().size();
        for (size_t i = 0; i < count && i < 32; ++i)
            if (mask & (1u << i))
                channels.push_back(static_cast<int>(i));
        if (channels.empty())
            return stream.Write(Reply(-EINVAL));
        if (TakeFault(FaultKind::ShortRead, "READBUF", fault)) {
            // A short-read fault caps the bytes sent at its value and adds a "0\n" reply after the
            // data.
            bytes = std::min(bytes, static_cast<uint64_t>(fault.value));
            shortRead = true;
        }
        first = state->info.samplesRead;
        // The counter advances by whole samples (4 channels and 8192 bytes advance it by 1024), so
        // the next read continues the ramp or loop where this one stopped.
        state->info.samplesRead += bytes / (2 * channels.size());
        // The looped samples are copied under the lock, so a concurrent WRITEBUF cannot change
        // them during the read.
        looped = LoopedSamples(dev->id, loopedChannels);
        // Noise applies only to looped-back data; each read takes the next seed, so a run
        // reproduces while successive reads differ.
        if (const auto noise = loopNoise.find(dev->id); !looped.empty() && noise != loopNoise.end()) {
            noiseRms = noise->second;
            seed = noiseSeed++;
        }
    }
    const uint64_t loopedSamples = looped.size() / loopedChannels;
    std::mt19937_64 noiseSource(seed);

    const uint64_t sampleBytes = 2 * channels.size();
    // With 4 channels a sample takes 8 bytes and a chunk holds 131072 samples; the max keeps at
    // least one sample per chunk.
    const uint64_t chunkSamples = std::max<uint64_t>(1, kChunkBytes / sampleBytes);
    // A byte count that is not a multiple of the sample size is rounded down: 10 bytes for 4
    // channels send one 8-byte sample, and 0 bytes send no chunk at all.
    uint64_t remaining = bytes / sampleBytes;
    uint64_t n = first;
    // Each connection's thread keeps its chunk for its next request, as a
    // board's buffers stay where they are.
    thread_local std::vector<int16_t> data;
    char maskText[16];
    // The mask goes out as eight lowercase hex digits, such as "00000003" for mask 3.
    snprintf(maskText, sizeof maskText, "%08x\n", static_cast<unsigned>(mask));
    bool firstChunk = true;
    while (remaining > 0) {
        uint64_t samples = std::min(remaining, chunkSamples);
        data.resize(samples * channels.size());
        int16_t* out = data.data();
        // n is the absolute sample number. Looped data repeats every loopedSamples samples, and
        // enabled channel i takes transmit channel i modulo the transmit channel count, so 4
        // enabled receive channels over 2 transmit channels read 0, 1, 0, 1. Without a loop,
        // RampValue gives each value from the channel position and n.
        for (uint64_t s = 0; s < samples; ++s, ++n)
            for (size_t i = 0; i < channels.size(); ++i)
                *out++ = looped.empty() ? RampValue(channels[i], n)
                                        : looped[n % loopedSamples * loopedChannels + i % loopedChannels];
        if (noiseRms > 0.0)
            AddNoise(data, noiseRms, noiseSource);
        std::string header = std::to_string(samples * sampleBytes) + "\n";
        if (firstChunk)
            header += maskText;
        firstChunk = false;
        // Samples go out little-endian, as the board's format says.
        if (!stream.Write(header) || !stream.Write(data.data(), samples * sampleBytes))
            return false;
        remaining -= samples;
    }
    return !shortRead || stream.Write(Reply(0));
}

// WRITEBUF dev BYTES: "0\n" (ready), the bytes, then "BYTES\n".
bool CKIIOEmulator::DoWriteBuf(uint64_t id, CKIIOStream& stream, const std::vector<std::string>& tokens)
{
    uint64_t bytes = 0;
    if (tokens.size() != 3 || !ParseCount(tokens[2], bytes))
        return stream.Write(Reply(-EINVAL));
    std::string deviceId;
    {
        std::lock_guard lock(mutex);
        Fault fault;
        // The error fault is checked before ownership, so it fires even for a connection with no
        // open buffer.
        if (TakeFault(FaultKind::Error, "WRITEBUF", fault))
            return stream.Write(Reply(-fault.value));
        const CKIIOEmuDevice* dev = nullptr;
        if (!OwnBuffer(id, tokens[1], &dev))
            return stream.Write(Reply(-EBADF));
        deviceId = dev->id;
    }
    std::string data;
    // "0\n" tells the client to send; a failed send or a short payload ends the connection.
    if (!stream.Write(Reply(0)) || !stream.ReadExact(bytes, data))
        return false;
    Fault late;
    bool delay;
    {
        std::lock_guard lock(mutex);
        // The record is looked up again because the lock was released during the read; the data is
        // kept only if this connection still owns the buffer, so an OPEN from another connection
        // in between discards it.
        BufferState& state = buffers[deviceId];
        if (state.owner == id)
            state.info.written = std::move(data);
        // The delay comes after the data is stored and before the final reply with the byte count.
        delay = TakeFault(FaultKind::PushDelay, "WRITEBUF", late);
    }
    changed.notify_all();
    if (delay)
        Pause(static_cast<int>(late.value));
    return stream.Write(Reply(static_cast<long>(bytes)));
}

void CKIIOEmulator::LoopBack(const std::string& rxDevice, const std::string& txDevice, double noiseRms)
{
    std::lock_guard lock(mutex);
    // Devices the board knows are keyed by id, and other tokens are kept as given; a later call
    // for the same receive device replaces the earlier loop and noise.
    loopBacks[DeviceId(rxDevice)] = DeviceId(txDevice);
    loopNoise[DeviceId(rxDevice)] = noiseRms;
}

std::vector<int16_t> CKIIOEmulator::LoopedSamples(const std::string& rxDeviceId, size_t& channels) const
{
    const auto loop = loopBacks.find(rxDeviceId);
    if (loop == loopBacks.end())
        return {};
    const auto tx = buffers.find(loop->second);
    std::vector<int16_t> samples;
    // Data comes only from an open transmit buffer with a non-zero mask, and popcount gives its
    // channel count: mask 0x3 gives 2.
    if (tx != buffers.end() && tx->second.info.open && tx->second.info.mask != 0) {
        channels = static_cast<size_t>(std::popcount(tx->second.info.mask));
        const std::string& bytes = tx->second.info.written;
        // Bytes short of a whole frame are ignored, so 2 channels and 10 bytes give 2 frames and 4
        // values; memcpy takes the bytes in host order.
        samples.resize(bytes.size() / (2 * channels) * channels);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    }
    // Without usable transmit data the loop yields one channel holding 0, so the receive side
    // reads zeros and not the ramp.
    if (samples.empty()) {
        channels = 1;
        samples.push_back(0);
    }
    return samples;
}

void CKIIOEmulator::CloseBuffersOf(uint64_t id)
{
    // Only clears open; mask, written data and counts stay for Buffer and the waits. Every caller
    // holds the mutex.
    for (auto& [device, state] : buffers)
        if (state.owner == id)
            state.info.open = false;
}

bool CKIIOEmulator::TakeFault(FaultKind kind, const std::string& verb, Fault& fault, const std::string& attr)
{
    // The first matching fault in the order added wins; a fault with an empty attribute matches
    // any attribute.
    for (auto it = faults.begin(); it != faults.end(); ++it) {
        if (it->kind != kind || it->verb != verb || (!it->attr.empty() && it->attr != attr))
            continue;
        fault = *it;
        // remaining counts the uses left: with times 2 the fault fires twice and is then erased,
        // while times 0 or less never reaches zero here, so the fault fires on every match.
        if (it->remaining > 0 && --it->remaining == 0)
            faults.erase(it);
        return true;
    }
    return false;
}

void CKIIOEmulator::AddFault(FaultKind kind, const std::string& verb, const std::string& attr, long value, int times)
{
    std::lock_guard lock(mutex);
    faults.push_back(Fault {kind, Upper(verb), attr, value, times});
}

void CKIIOEmulator::Pause(int ms)
{
    std::unique_lock lock(mutex);
    // The mutex is released during the wait; it ends early only when stopping is set, and
    // otherwise it ends after ms.
    changed.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping; });
}

void CKIIOEmulator::SetBoard(CKIIOBoard newBoard)
{
    std::lock_guard lock(mutex);
    // Attribute values and buffer records are keyed by device id and stay, so a device with the
    // same id on the new board keeps them.
    board = std::move(newBoard);
}

CKIIOBoard CKIIOEmulator::Board() const
{
    std::lock_guard lock(mutex);
    return board;
}

std::string CKIIOEmulator::AttrKey(const std::string& deviceId, CKIIOAttrKind kind, const std::string& channel,
                                   const std::string& attr)
{
    // The kind enters the key as its integer, so an input and an output channel with the same id
    // keep separate values.
    return deviceId + '\n' + std::to_string(static_cast<int>(kind)) + '\n' + channel + '\n' + attr;
}

std::string CKIIOEmulator::DeviceId(const std::string& token) const
{
    const CKIIOEmuDevice* dev = board.FindDevice(token);
    // Unknown tokens pass through unchanged, matching how LoopBack stores them; every caller holds
    // the mutex.
    return dev ? dev->id : token;
}

std::string CKIIOEmulator::Attr(const std::string& device, CKIIOAttrKind kind, const std::string& channel,
                                const std::string& attr) const
{
    std::lock_guard lock(mutex);
    // The channel is used as given, while DoWrite stores under the resolved id, so a channel must
    // be named here by its id.
    auto it = attrs.find(AttrKey(DeviceId(device), kind, channel, attr));
    return it == attrs.end() ? "0" : it->second;
}

std::vector<CKIIOWrite> CKIIOEmulator::Writes() const
{
    std::lock_guard lock(mutex);
    return writes.Entries();
}

uint64_t CKIIOEmulator::WritesDropped() const
{
    std::lock_guard lock(mutex);
    return writes.Dropped();
}

std::vector<std::string> CKIIOEmulator::WriteTexts() const
{
    std::vector<std::string> texts;
    for (const CKIIOWrite& w : Writes())
        texts.push_back(w.Text());
    return texts;
}

void CKIIOEmulator::RecordCommand(const std::string& line, const std::string& verb)
{
    // Counted by verb only for the verbs served, so that a client sending
    // made-up verbs cannot grow the counts either.
    static const char* const kVerbs[] = {"PRINT", "VERSION", "TIMEOUT", "READ", "WRITE", "OPEN", "READBUF",
                                         "WRITEBUF", "CLOSE", "GETTRIG", "SETTRIG", "SET", "EXIT", "QUIT"};
    // Every line still enters the byte-bounded command log, whatever its verb.
    if (std::find(std::begin(kVerbs), std::end(kVerbs), verb) != std::end(kVerbs))
        ++commandCounts[verb];
    commands.Add(line, CommandLogBytes(line));
}

std::vector<std::string> CKIIOEmulator::Commands() const
{
    std::lock_guard lock(mutex);
    return commands.Entries();
}

uint64_t CKIIOEmulator::CommandCount(const std::string& verb) const
{
    std::lock_guard lock(mutex);
    const auto it = commandCounts.find(Upper(verb));
    return it == commandCounts.end() ? 0 : it->second;
}

void CKIIOEmulator::ClearLogs()
{
    std::lock_guard lock(mutex);
    // Logs, their drop counts and the verb counts are cleared; attribute values, buffer records
    // and faults stay.
    writes.Clear();
    commands.Clear();
    commandCounts.clear();
}

int CKIIOEmulator::ConnectionsAccepted() const
{
    std::lock_guard lock(mutex);
    return accepted;
}

int CKIIOEmulator::ConnectionsOpen() const
{
    std::lock_guard lock(mutex);
    return static_cast<int>(liveFds.size());
}

int CKIIOEmulator::ConnectionThreads() const
{
    std::lock_guard lock(mutex);
    // Includes threads that have ended but are not yet joined; the accept loop joins those only
    // when the next connection arrives.
    return static_cast<int>(connectionThreads.size());
}

CKIIOBufferInfo CKIIOEmulator::Buffer(const std::string& device) const
{
    std::lock_guard lock(mutex);
    auto it = buffers.find(DeviceId(device));
    return it == buffers.end() ? CKIIOBufferInfo {} : it->second.info;
}

std::vector<std::chrono::steady_clock::time_point> CKIIOEmulator::ReadRequestTimes(const std::string& device) const
{
    std::lock_guard lock(mutex);
    auto it = buffers.find(DeviceId(device));
    if (it == buffers.end())
        return {};
    return { it->second.readRequests.begin(), it->second.readRequests.end() };
}

bool CKIIOEmulator::WaitBufferClosed(const std::string& device, int timeoutMs) const
{
    std::unique_lock lock(mutex);
    std::string id = DeviceId(device);
    // True once the device's record exists and is closed, false on timeout; a device never opened
    // counts as not closed.
    return changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        auto it = buffers.find(id);
        return it != buffers.end() && !it->second.info.open;
    });
}

bool CKIIOEmulator::WaitBufferOpens(const std::string& device, int opens, int timeoutMs) const
{
    std::unique_lock lock(mutex);
    std::string id = DeviceId(device);
    // opens counts every OPEN since construction, so a test waits for the total it expects and not
    // for new opens only.
    return changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        auto it = buffers.find(id);
        return it != buffers.end() && it->second.info.opens >= opens;
    });
}

void CKIIOEmulator::FailOpen(int errnoValue, int times)
{
    AddFault(FaultKind::Error, "OPEN", {}, errnoValue, times);
}

void CKIIOEmulator::FailReadBuf(int errnoValue, int times)
{
    AddFault(FaultKind::Error, "READBUF", {}, errnoValue, times);
}

void CKIIOEmulator::ShortReadBuf(uint64_t bytes, int times)
{
    AddFault(FaultKind::ShortRead, "READBUF", {}, static_cast<long>(bytes), times);
}

void CKIIOEmulator::DelayReply(const std::string& verb, int delayMs, int times)
{
    AddFault(FaultKind::Delay, verb, {}, delayMs, times);
}

void CKIIOEmulator::DelayPushReply(int delayMs, int times)
{
    AddFault(FaultKind::PushDelay, "WRITEBUF", {}, delayMs, times);
}

void CKIIOEmulator::Freeze(bool on)
{
    {
        std::lock_guard lock(mutex);
        frozen = on;
    }
    changed.notify_all();
}

void CKIIOEmulator::ReplyToWrite(const std::string& attr, long reply, int times)
{
    AddFault(FaultKind::WriteReply, "WRITE", attr, reply, times);
}

void CKIIOEmulator::ServeBelowTheGUI()
{
    std::lock_guard lock(mutex);
    // Affects only connections whose threads start after this call.
    belowTheGUI = true;
}

void CKIIOEmulator::DropOn(const std::string& verb, int times)
{
    // A drop fault's value is unused; a matching command has its payload read and then its
    // connection closed.
    AddFault(FaultKind::Drop, verb, {}, 0, times);
}
