// Loaded into a shell with LD_PRELOAD: the shell's redirections that create a
// file named emulator.log wait half a second first, as they may on a busy
// machine, so that whoever reads the log right after starting the emulator
// finds no file yet. Only that shell and its subshells are slowed: the
// library takes LD_PRELOAD out of the environment as it loads, so the
// programs the shell starts run as usual.
#include <cstdarg>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Takes LD_PRELOAD out of the environment in place: not with unsetenv, as
// the shell defines its own, which only sees its variables once it has read
// them from the environment.
__attribute__((constructor)) void KeepToThisShell()
{
    const char kName[] = "LD_PRELOAD=";
    char** kept = environ;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (std::strncmp(*entry, kName, sizeof kName - 1) != 0)
            *kept++ = *entry;
    }
    *kept = nullptr;
}

bool IsEmulatorLog(const char* path)
{
    const char* name = std::strrchr(path, '/');
    return std::strcmp(name != nullptr ? name + 1 : path, "emulator.log") == 0;
}

}

extern "C" int open(const char* path, int flags, ...)
{
    mode_t mode = 0;
    if ((flags & O_CREAT) != 0) {
        va_list args;
        va_start(args, flags);
        mode = va_arg(args, mode_t);
        va_end(args);
        if (IsEmulatorLog(path))
            usleep(500000);
    }
    using Open = int (*)(const char*, int, ...);
    static const auto next = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "open"));
    return next(path, flags, mode);
}
