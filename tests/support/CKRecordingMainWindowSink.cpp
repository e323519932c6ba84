/*
 * Installs a Recorder as the main-window sink while the object lives and puts back the sink found
 * there. Posts append under the recorder's mutex and wake waiters, and Messages and WaitFor read
 * under that same mutex.
 */
#include "tests/support/CKRecordingMainWindowSink.h"

class CKRecordingMainWindowSink::Recorder : public IMainWindowSink
{
public:
    void PostMessage(CWMainWindowMessage message) override
    {
        {
            std::lock_guard lock(mutex);
            messages.push_back(std::move(message));
        }
        // Notifying after unlocking lets a woken waiter take the mutex at once and check its
        // condition again.
        posted.notify_all();
    }

    mutable std::mutex mutex;
    mutable std::condition_variable posted;
    std::vector<CWMainWindowMessage> messages;
};

CKRecordingMainWindowSink::CKRecordingMainWindowSink()
    : recorder(std::make_shared<Recorder>())
    , previous(IMainWindowSink::Installed())
{
    IMainWindowSink::Install(recorder);
}

CKRecordingMainWindowSink::~CKRecordingMainWindowSink()
{
    IMainWindowSink::Install(previous);
}

std::vector<CWMainWindowMessage> CKRecordingMainWindowSink::Messages() const
{
    std::lock_guard lock(recorder->mutex);
    return recorder->messages;
}

bool CKRecordingMainWindowSink::WaitFor(
    const std::function<bool(const std::vector<CWMainWindowMessage>&)>& condition,
    std::chrono::milliseconds limit) const
{
    std::unique_lock lock(recorder->mutex);
    return recorder->posted.wait_for(lock, limit, [&] { return condition(recorder->messages); });
}
