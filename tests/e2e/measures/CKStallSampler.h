#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include <pthread.h>
#include <sys/types.h>

// Finds out what the GUI thread waits on when its event loop stalls. The GUI
// thread beats (Beat) every time its timer fires; a watcher thread looks
// every millisecond, and once the last beat is older than the threshold it
// samples the GUI thread: its scheduler state, the core it is on, the kernel
// function it sleeps in and its system call (from /proc), every other
// thread of the machine that is runnable on that core (this program's or
// another's, kernel threads included), and its user stack (taken by the
// thread itself in a signal handler). Each stall gives one sample, taken
// while it lasts; Report lists them, with each stack frame as object file
// and offset (for addr2line).
class CKStallSampler
{
public:
    // Construct on the GUI thread.
    explicit CKStallSampler(std::chrono::milliseconds threshold);
    ~CKStallSampler();
    CKStallSampler(const CKStallSampler&) = delete;
    CKStallSampler& operator=(const CKStallSampler&) = delete;

    void Beat();
    // Watching on or off (off while the GUI thread itself is meant to wait).
    void SetWatching(bool on);
    // Ends the watching for good; then the samples can be read.
    void Finish();
    std::string Report() const;

private:
    struct Sample {
        // The stall from the beat before it to the beat that ended it, and
        // its age when it was detected.
        double stallMs = 0;
        double ageMs = 0;
        std::string state;
        int cpu = -1;
        // The other threads runnable on that core, "name[thread id]".
        std::vector<std::string> sharing;
        std::string wchan;
        std::string syscall;
        std::vector<std::string> frames;
        // From the detection to the end of the stall: how long that was, and
        // each thread of this program that ran meanwhile, "name[thread id]
        // ms on core", the longest first.
        double windowMs = 0;
        std::vector<std::string> ran;
    };
    void Watch();
    // Samples the stall that began at stalledBeat and follows it to its end.
    Sample SampleStall(std::int64_t stalledBeat);
    // What the GUI thread is doing and who shares its core: a scan of /proc
    // that takes tens of milliseconds on a busy machine.
    Sample TakeSample(double ageMs);
    // Waits until the GUI thread beats again (or watching ends); returns the
    // beat that ended the stall, or the time it was given up.
    std::int64_t FollowStall(std::int64_t stalledBeat, std::int64_t detected);

    static std::int64_t NowNs();

    pid_t guiTid;
    pthread_t guiThread;
    std::chrono::nanoseconds threshold;
    std::atomic<std::int64_t> lastBeat;
    std::atomic<bool> watching { false };
    std::atomic<bool> stop { false };
    std::vector<Sample> samples;  // the watcher's until it has ended
    std::thread watcher;
};
