#include "tests/e2e/measures/CKStallSampler.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>

#include "core/CKThreadName.h"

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

// A thread's /proc stat line: its name, and the fields after the name
// (state first; the core it last ran on is the 37th).
struct TaskStat {
    std::string name;
    std::vector<std::string> fields;
};

constexpr size_t kCoreField = 36;

TaskStat ReadTaskStat(const std::string& path)
{
    const std::string line = ReadLine(path);
    const size_t open = line.find('(');
    const size_t close = line.rfind(')');
    TaskStat stat;
    if (open == std::string::npos || close == std::string::npos || close < open)
        return stat;
    stat.name = line.substr(open + 1, close - open - 1);
    std::istringstream rest(line.substr(close + 1));
    for (std::string field; rest >> field;)
        stat.fields.push_back(field);
    return stat;
}

int CoreOf(const TaskStat& stat)
{
    return stat.fields.size() > kCoreField ? std::atoi(stat.fields[kCoreField].c_str()) : -1;
}

// Every thread of the machine but 'except' that is runnable on the core,
// "name[thread id]", marked when it belongs to another process.
std::vector<std::string> RunnableOn(int cpu, pid_t except)
{
    namespace fs = std::filesystem;
    std::vector<std::string> found;
    std::error_code error;
    const std::string self = std::to_string(getpid());
    for (const fs::directory_entry& process : fs::directory_iterator("/proc", error)) {
        const std::string pid = process.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::error_code taskError;
        for (const fs::directory_entry& task : fs::directory_iterator(process.path() / "task", taskError)) {
            const std::string tid = task.path().filename().string();
            const TaskStat stat = ReadTaskStat((task.path() / "stat").string());
            if (tid == std::to_string(except) || stat.fields.empty() || stat.fields[0] != "R" || CoreOf(stat) != cpu)
                continue;
            found.push_back(stat.name + "[" + tid + "]" + (pid == self ? "" : " (another process)"));
        }
    }
    return found;
}

// Each thread of this program: its name, the time it has run (ns, from
// schedstat) and the core it last ran on.
struct ThreadRun {
    std::string name;
    std::int64_t ranNs = 0;
    int cpu = -1;
};

std::map<std::string, ThreadRun> RunTimes()
{
    namespace fs = std::filesystem;
    std::map<std::string, ThreadRun> runs;
    std::error_code error;
    for (const fs::directory_entry& task : fs::directory_iterator("/proc/self/task", error)) {
        const TaskStat stat = ReadTaskStat((task.path() / "stat").string());
        std::istringstream schedstat(ReadLine((task.path() / "schedstat").string()));
        ThreadRun run { stat.name, 0, CoreOf(stat) };
        schedstat >> run.ranNs;
        runs[task.path().filename().string()] = run;
    }
    return runs;
}

// "name[thread id] 12.3 ms on core 1" for every thread that ran at least
// 0.5 ms between the two readings, the longest first; the GUI thread is
// marked.
std::vector<std::string> RanBetween(const std::map<std::string, ThreadRun>& before,
    const std::map<std::string, ThreadRun>& after, pid_t guiTid)
{
    std::vector<std::pair<std::int64_t, std::string>> ran;
    for (const auto& [tid, run] : after) {
        const auto earlier = before.find(tid);
        const std::int64_t ns = run.ranNs - (earlier == before.end() ? 0 : earlier->second.ranNs);
        if (ns < 500000)
            continue;
        char text[160];
        std::snprintf(text, sizeof text, "%s[%s]%s %.1f ms on core %d", run.name.c_str(), tid.c_str(),
            tid == std::to_string(guiTid) ? " (GUI)" : "", ns / 1e6, run.cpu);
        ran.emplace_back(ns, text);
    }
    std::sort(ran.begin(), ran.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> lines;
    for (const auto& entry : ran)
        lines.push_back(entry.second);
    return lines;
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
    CKThreadName::SetOwn("stallwatch");
    // It and its scan (which reads /proc for every thread of the machine,
    // some 20 ms of work on the GUI's cores) run at the lowest priority, so
    // that they do not lengthen the stall they sample. The lateness itself
    // is measured by the GUI's timer, not here.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19);
    std::int64_t sampledBeat = -1;
    while (!stop) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const std::int64_t beat = lastBeat;
        const std::int64_t age = NowNs() - beat;
        if (!watching || age < threshold.count() || beat == sampledBeat || samples.size() >= kMaxSamples)
            continue;
        sampledBeat = beat;
        samples.push_back(SampleStall(beat));
    }
}

// The scan runs on a thread of its own while this one follows the stall, so
// that the threads listed as having run are those of the stall's window,
// however long the scan takes.
CKStallSampler::Sample CKStallSampler::SampleStall(std::int64_t stalledBeat)
{
    const std::int64_t detected = NowNs();
    Sample sample;
    std::thread scan([&] {
        CKThreadName::SetOwn("stallscan");
        setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19);
        sample = TakeSample((detected - stalledBeat) / 1e6);
    });
    // The window runs from the first reading of the run times to the
    // second (each takes a while on a loaded machine).
    const auto runsAtDetection = RunTimes();
    const std::int64_t windowStart = NowNs();
    const std::int64_t end = FollowStall(stalledBeat, detected);
    const std::int64_t windowEnd = NowNs();
    const auto runsAtEnd = RunTimes();
    scan.join();
    sample.stallMs = (end - stalledBeat) / 1e6;
    sample.windowMs = (windowEnd - windowStart) / 1e6;
    sample.ran = RanBetween(runsAtDetection, runsAtEnd, guiTid);
    return sample;
}

std::int64_t CKStallSampler::FollowStall(std::int64_t stalledBeat, std::int64_t detected)
{
    for (;;) {
        const std::int64_t beat = lastBeat;
        if (beat != stalledBeat)
            return beat;
        if (stop || !watching || NowNs() - detected >= 5'000'000'000)
            return NowNs();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

CKStallSampler::Sample CKStallSampler::TakeSample(double ageMs)
{
    const std::string task = "/proc/self/task/" + std::to_string(guiTid);
    Sample sample;
    sample.ageMs = ageMs;
    const TaskStat stat = ReadTaskStat(task + "/stat");
    sample.state = stat.fields.empty() ? "?" : stat.fields[0];
    sample.cpu = CoreOf(stat);
    sample.sharing = RunnableOn(sample.cpu, guiTid);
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
        out << "GUI thread stalled " << s.stallMs << " ms (seen at " << s.ageMs << " ms): state " << s.state
            << " on core " << s.cpu << ", in kernel " << s.wchan << ", system call " << s.syscall << "\n";
        out << "  runnable on that core besides:";
        for (const std::string& thread : s.sharing)
            out << " " << thread;
        out << "\n";
        out << "  in the " << s.windowMs << " ms from its detection to its end, these threads ran:";
        for (const std::string& thread : s.ran)
            out << "\n    " << thread;
        out << "\n";
        for (const std::string& frame : s.frames)
            out << "    " << frame << "\n";
    }
    return out.str();
}
