#pragma once

#include "tests/emulator/CKBoundedLog.h"
#include "tests/emulator/CKIIOBoard.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CKIIOStream;

// Where an attribute lives.
enum class CKIIOAttrKind { Device, Debug, Buffer, Input, Output };

// One attribute write received from a client, in arrival order.
struct CKIIOWrite {
    std::string device;        // device name
    CKIIOAttrKind kind = CKIIOAttrKind::Device;
    std::string channel;       // channel id; empty for device, debug and buffer attributes
    std::string attr;
    std::string bytes;         // exactly as sent (libiio adds a NUL to text values)

    // "device [in|out channel|debug|buffer] attr value", the value without
    // its trailing NUL: a compact form for comparing logs.
    std::string Text() const;
    // What the entry takes of the write log's budget: its own size and its texts.
    size_t LogBytes() const;
};

// What the emulator knows of a device's buffer.
struct CKIIOBufferInfo {
    bool exists = false;       // a buffer was opened at least once
    bool open = false;         // its connection is still there
    bool cyclic = false;
    uint32_t mask = 0;         // the enabled channels, bit i = i-th channel in client order
    uint64_t samples = 0;      // samples per channel of the buffer
    int opens = 0;             // OPEN commands accepted for the device
    std::string written;       // the bytes of the latest WRITEBUF
    uint64_t samplesRead = 0;  // samples per channel sent by READBUF so far
};

// A board on the loopback interface that speaks the IIO network protocol of
// libiio 0.24 (the text protocol of the IIO daemon): it serves the XML context
// of a board, answers attribute reads and writes and logs the writes, streams
// receive data (integer ramps unless told otherwise), captures transmit
// buffers and injects faults on request. Every client connection is served
// by its own thread, since libiio opens one connection per buffer.
class CKIIOEmulator
{
public:
    explicit CKIIOEmulator(CKIIOBoard board = CKIIOBoard::Make(CKIIOFamily::AD9361));
    ~CKIIOEmulator();
    CKIIOEmulator(const CKIIOEmulator&) = delete;
    CKIIOEmulator& operator=(const CKIIOEmulator&) = delete;

    // Listens on a 127.0.0.0/8 address; port 0 takes an ephemeral port.
    // Throws std::runtime_error when it cannot.
    void Start(const std::string& address = "127.0.0.1", uint16_t port = 0);
    // Closes every connection and joins every thread.
    void Stop();
    // Stops and listens again on the same address and port, as a board
    // whose server restarts: every connection of a client is closed.
    void Restart();
    uint16_t Port() const { return port; }
    // "127.0.0.1:PORT" and "ip:127.0.0.1:PORT".
    std::string HostPort() const;
    std::string Uri() const { return "ip:" + HostPort(); }

    // The context served from now on.
    void SetBoard(CKIIOBoard newBoard);
    CKIIOBoard Board() const;

    // Receive samples: channel c (its position in client order) at sample
    // index n since the buffer was opened reads (int16)(1000 * c + n).
    // Inline: the emulator makes every receive sample with it.
    static int16_t RampValue(int channel, uint64_t n)
    {
        return static_cast<int16_t>(static_cast<uint16_t>(1000u * static_cast<unsigned>(channel) + n));
    }
    // From now on rxDevice receives what txDevice transmits, as a cable from
    // the board's output to its input would carry it: the latest buffer
    // written to txDevice while that buffer is open, repeated, its sample n
    // at receive sample n since the receive buffer was opened; the i-th
    // enabled receive channel reads transmitted channel i modulo the number
    // transmitted. Zeros while nothing is transmitted. With noiseRms above
    // 0, Gaussian noise of that RMS (in integer steps) is added to every I
    // and Q value received, drawn anew for every read, so that a receiver
    // sees a noise floor under the signal and no two blocks are alike.
    void LoopBack(const std::string& rxDevice, const std::string& txDevice, double noiseRms = 0.0);

    // Attribute store; an attribute never written reads "0".
    std::string Attr(const std::string& device, CKIIOAttrKind kind, const std::string& channel,
                     const std::string& attr) const;

    // The latest attribute writes, in arrival order, as many as fit
    // kWriteLogBytes (each taking CKIIOWrite::LogBytes).
    std::vector<CKIIOWrite> Writes() const;
    // The writes as CKIIOWrite::Text lines.
    std::vector<std::string> WriteTexts() const;
    // The writes received that the log no longer holds.
    uint64_t WritesDropped() const;
    static constexpr size_t kWriteLogBytes = 1 << 20;
    // The latest command lines received, on every connection, in arrival
    // order, as many as fit kCommandLogBytes (each taking CommandLogBytes).
    // A long session sends a refill per block, so the record keeps only the
    // latest lines.
    std::vector<std::string> Commands() const;
    static size_t CommandLogBytes(const std::string& line) { return sizeof line + line.size(); }
    static constexpr size_t kCommandLogBytes = 1 << 20;
    // Commands of this verb ("READBUF", ...) received since the logs were
    // last cleared, the ones the record no longer holds included.
    uint64_t CommandCount(const std::string& verb) const;
    void ClearLogs();
    int ConnectionsAccepted() const;
    int ConnectionsOpen() const;
    // Connection threads not yet joined: the live ones, plus those that ended
    // since the last connection was accepted (each accept joins them).
    int ConnectionThreads() const;

    CKIIOBufferInfo Buffer(const std::string& device) const;
    // When the latest READBUF requests of the device's buffer came (at most
    // kReadTimes, oldest first, since the buffer was opened): a client's
    // cycles as the board sees them.
    std::vector<std::chrono::steady_clock::time_point> ReadRequestTimes(const std::string& device) const;
    static constexpr size_t kReadTimes = 64;
    // Wait until the device's buffer is closed, or until it has been opened
    // this many times; false on time-out.
    bool WaitBufferClosed(const std::string& device, int timeoutMs) const;
    bool WaitBufferOpens(const std::string& device, int opens, int timeoutMs) const;

    // Faults, each for the next `times` matching commands (-1: always).
    void FailOpen(int errnoValue, int times = 1);
    void FailReadBuf(int errnoValue, int times = 1);
    // READBUF sends only this many bytes, then ends.
    void ShortReadBuf(uint64_t bytes, int times = 1);
    // Waits before answering a command of this verb ("READBUF", "WRITE" ...).
    void DelayReply(const std::string& verb, int delayMs, int times = 1);
    // Takes the bytes of a WRITEBUF, then waits before confirming them, as a
    // slow link or a busy board does.
    void DelayPushReply(int delayMs, int times = 1);
    // A frozen board answers nothing: every command waits until it thaws (or
    // the emulator stops). Connections are still accepted.
    void Freeze(bool on);
    // Answers a write of this attribute with this number (for example -22,
    // or a short byte count) and stores nothing.
    void ReplyToWrite(const std::string& attr, long reply, int times = 1);
    // Drops the connection that sends a command of this verb, unanswered.
    void DropOn(const std::string& verb, int times = 1);

    // Connections accepted from now on are served below the priority of the
    // program's GUI, as a worker is: a real board computes on its own
    // processor and never takes a core from the program, so the program's
    // responsiveness is measured without the emulator's work in its way.
    void ServeBelowTheGUI();

private:
    enum class FaultKind { Error, ShortRead, Delay, PushDelay, Drop, WriteReply };
    struct Fault {
        FaultKind kind;
        std::string verb;
        std::string attr;
        long value;
        int remaining;
    };
    struct BufferState {
        CKIIOBufferInfo info;
        uint64_t owner = 0;    // connection that opened it
        bool failed = false;   // a read failed: later reads fail until a new OPEN
        std::deque<std::chrono::steady_clock::time_point> readRequests;   // the latest kReadTimes
    };
    struct AttrTarget;

    void AcceptLoop();
    void Serve(uint64_t id, int fd);
    // Reads what the client sent with a command the connection is dropped on.
    void SkipPayload(CKIIOStream& stream, const std::vector<std::string>& tokens) const;
    // False when the connection must end.
    bool Dispatch(uint64_t id, CKIIOStream& stream, const std::vector<std::string>& tokens);
    bool DoPrint(CKIIOStream& stream);
    bool DoRead(CKIIOStream& stream, const std::vector<std::string>& tokens);
    bool DoWrite(CKIIOStream& stream, const std::vector<std::string>& tokens);
    bool DoOpen(uint64_t id, CKIIOStream& stream, const std::vector<std::string>& tokens);
    bool DoReadBuf(uint64_t id, CKIIOStream& stream, const std::vector<std::string>& tokens);
    bool DoWriteBuf(uint64_t id, CKIIOStream& stream, const std::vector<std::string>& tokens);
    // What a looped-back receive device reads: the transmitted samples,
    // interleaved over `channels` channels (a single zero while nothing is
    // transmitted); empty when the device is not looped back. The caller
    // holds the mutex.
    std::vector<int16_t> LoopedSamples(const std::string& rxDeviceId, size_t& channels) const;
    // The open buffer of the device token that connection id opened, or
    // null. The caller holds the mutex.
    BufferState* OwnBuffer(uint64_t id, const std::string& token, const CKIIOEmuDevice** device = nullptr);
    void CloseBuffersOf(uint64_t id);
    bool ParseAttrTarget(const std::vector<std::string>& tokens, bool withLength, AttrTarget& target) const;

    // Takes one use of the first fault of this kind and verb (and attribute,
    // when given); false when there is none. The caller holds the mutex.
    bool TakeFault(FaultKind kind, const std::string& verb, Fault& fault, const std::string& attr = {});
    void AddFault(FaultKind kind, const std::string& verb, const std::string& attr, long value, int times);
    void Pause(int ms);
    // Adds a line to the record and counts it. The caller holds the mutex.
    void RecordCommand(const std::string& line, const std::string& verb);
    std::string DeviceId(const std::string& token) const;
    static std::string AttrKey(const std::string& deviceId, CKIIOAttrKind kind, const std::string& channel,
                               const std::string& attr);

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    CKIIOBoard board;
    bool belowTheGUI = false;
    std::map<std::string, std::string> attrs;
    std::map<std::string, BufferState> buffers;   // by device id
    CKBoundedLog<CKIIOWrite> writes { kWriteLogBytes };
    CKBoundedLog<std::string> commands { kCommandLogBytes };
    std::map<std::string, uint64_t> commandCounts;   // by verb, for the verbs served
    std::vector<Fault> faults;
    std::map<std::string, std::string> loopBacks;   // receive device id -> transmit device id
    std::map<std::string, double> loopNoise;        // receive device id -> noise RMS, integer steps
    uint64_t noiseSeed = 1;                         // a new stream of noise for every read
    std::map<uint64_t, int> liveFds;              // connection id -> socket
    std::map<uint64_t, std::thread> connectionThreads;
    std::vector<uint64_t> endedConnections;       // their threads are still to be joined
    uint64_t nextConnection = 1;
    int accepted = 0;
    bool stopping = false;
    bool frozen = false;

    std::string address;
    uint16_t port = 0;
    int listenFd = -1;
    int wakePipe[2] = {-1, -1};
    std::thread acceptThread;
};
