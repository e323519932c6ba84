#include "tests/e2e/measures/CKStallSampler.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

constexpr int kMaxFrames = 48;
constexpr size_t kMaxSamples = 20;

// Filled by the GUI thread in the signal handler; the watcher waits for done.
void* stackFrames[kMaxFrames];
std::atomic<int> stackDepth { 0 };
std::atomic<bool> stackDone { false };

void TakeOwnStack(int)
{
    stackDepth = backtrace(stackFrames, kMaxFrames);
    stackDone = true;
}

std::string ReadLine(const std::string& path)
{
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

// "object+0xoffset" for one return address.
std::string Frame(void* address)
{
    Dl_info info {};
    char text[512];
    if (dladdr(address, &info) != 0 && info.dli_fname != nullptr) {
        const auto offset = reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(info.dli_fbase);
        std::snprintf(text, sizeof text, "%s+0x%zx %s", info.dli_fname, static_cast<size_t>(offset),
            info.dli_sname != nullptr ? info.dli_sname : "");
    } else {
        std::snprintf(text, sizeof text, "%p", address);
    }
    return text;
}

} // namespace

CKStallSampler::CKStallSampler(std::chrono::milliseconds threshold)
    : guiTid(static_cast<pid_t>(syscall(SYS_gettid)))
    , guiThread(pthread_self())
    , threshold(threshold)
    , lastBeat(NowNs())
{
    // Warms backtrace up (its first call may load a library, which a signal
    // handler must not do).
    void* warm[4];
    backtrace(warm, 4);
    struct sigaction action {};
    action.sa_handler = TakeOwnStack;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGUSR2, &action, nullptr);
    watcher = std::thread([this] { Watch(); });
}

CKStallSampler::~CKStallSampler()
{
    Finish();
    signal(SIGUSR2, SIG_DFL);
}

void CKStallSampler::Finish()
{
    stop = true;
    if (watcher.joinable())
        watcher.join();
}

std::int64_t CKStallSampler::NowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void CKStallSampler::Beat()
{
    lastBeat = NowNs();
}

void CKStallSampler::SetWatching(bool on)
{
    lastBeat = NowNs();
    watching = on;
}

void CKStallSampler::Watch()
{
    std::int64_t sampledBeat = -1;
    while (!stop) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const std::int64_t beat = lastBeat;
        const std::int64_t age = NowNs() - beat;
        if (!watching || age < threshold.count() || beat == sampledBeat || samples.size() >= kMaxSamples)
            continue;
        sampledBeat = beat;
        samples.push_back(TakeSample(age / 1e6));
    }
}

CKStallSampler::Sample CKStallSampler::TakeSample(double ageMs)
{
    const std::string task = "/proc/self/task/" + std::to_string(guiTid);
    Sample sample;
    sample.ageMs = ageMs;
    const std::string stat = ReadLine(task + "/stat");
    const size_t paren = stat.rfind(')');
    sample.state = paren != std::string::npos && paren + 2 < stat.size() ? stat.substr(paren + 2, 1) : "?";
    sample.wchan = ReadLine(task + "/wchan");
    sample.syscall = ReadLine(task + "/syscall");
    stackDone = false;
    if (pthread_kill(guiThread, SIGUSR2) == 0) {
        for (int i = 0; i < 200 && !stackDone; ++i)
            std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    if (stackDone) {
        for (int i = 0; i < stackDepth; ++i)
            sample.frames.push_back(Frame(stackFrames[i]));
    }
    return sample;
}

std::string CKStallSampler::Report() const
{
    std::ostringstream out;
    for (const Sample& s : samples) {
        out << "GUI thread stalled " << s.ageMs << " ms: state " << s.state << ", in kernel " << s.wchan
            << ", system call " << s.syscall << "\n";
        for (const std::string& frame : s.frames)
            out << "    " << frame << "\n";
    }
    return out.str();
}
