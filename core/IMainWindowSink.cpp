/*
 * Holds the one process-wide main-window sink behind a mutex.
 */
#include "core/IMainWindowSink.h"

#include <mutex>

namespace {
std::mutex sinkMutex;
std::shared_ptr<IMainWindowSink> installedSink;
}

void IMainWindowSink::Install(std::shared_ptr<IMainWindowSink> sink)
{
    std::lock_guard lock(sinkMutex);
    installedSink = std::move(sink);
}

std::shared_ptr<IMainWindowSink> IMainWindowSink::Installed()
{
    std::lock_guard lock(sinkMutex);
    return installedSink;
}

void IMainWindowSink::Post(CWMainWindowMessage message)
{
    // The pointer is copied out under the lock, so PostMessage runs unlocked and the sink outlives
    // a concurrent Install.
    if (const auto sink = Installed())
        sink->PostMessage(std::move(message));
}
