/*
 * A message ring and a job inbox, guarded by one lock, through which other threads hand work to
 * the owner thread. Initialize must run before PutMessage. Senders append under the lock and wake
 * the owner through messageEvent, which WaitForWork sleeps on. The owner then takes messages with
 * RetrieveMessage and jobs with TakeUIInbox. A sender other than the owner or the GUI thread
 * blocks on spaceEvent while kRingSize entries wait, whereas those two let the ring grow. Close
 * refuses later posts, wakes blocked senders and returns the messages still waiting.
 */
#include "core/CWThreadQueue.h"

#include <new>

#include "core/CKError.h"

std::atomic<std::thread::id> CWThreadQueue::guiThread;

void CWThreadQueue::Initialize()
{
    // The new ring and the old inbox are swapped in under the lock and freed after it, so no job's
    // destructor runs while the lock is held.
    std::vector<CWThreadQueueMessage> ring;
    try {
        ring.resize(kRingSize);
    } catch (const std::bad_alloc&) {
        throw CKError("Error creating message queue.", "CWThreadQueue::Initialize");
    }
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard guard(lock);
        entries.swap(ring);
        uiInbox.swap(dropped);
        readIndex = 0;
        writeIndex = 0;
        count = 0;
        capacity = kRingSize;
        closed = false;
    }
}

bool CWThreadQueue::SenderMayWait() const
{
    const std::thread::id self = std::this_thread::get_id();
    // The owner is the thread that empties the ring, so it must not wait for space; the GUI thread
    // is never made to wait either.
    return self != ownerThread && self != guiThread.load();
}

bool CWThreadQueue::PutMessage(int type, std::uint64_t param, bool wakeOwner)
{
    {
        std::unique_lock guard(lock);
        if (closed)
            return false;
        if (capacity == 0)
            throw CKError("Coding error: Initialize() must be called first.", "CWThreadQueue::PutMessage");
        // count can exceed kRingSize once a non-waiting sender has grown the ring; waiting senders
        // stay blocked until it drops below kRingSize again.
        if (count >= kRingSize && SenderMayWait()) {
            // The owner may sleep on entries posted without waking it.
            messageEvent.notify_one();
            ++waitingSenders;
            spaceEvent.wait(guard, [this] { return closed || count < kRingSize; });
            --waitingSenders;
            if (closed)
                return false;
        }
        Append(type, param);
        if (type == TQMSG_QUIT)
            quitPosted = true;
    }
    if (wakeOwner)
        WakeOwner();
    return true;
}

void CWThreadQueue::WakeOwner()
{
    messageEvent.notify_one();
}

// Under the lock; grows a full ring (only senders that never wait fill it).
void CWThreadQueue::Append(int type, std::uint64_t param)
{
    if (count == capacity)
        Grow();
    entries[writeIndex] = CWThreadQueueMessage { type, param, 0 };
    writeIndex = Next(writeIndex);
    ++count;
}

// Under the lock: doubles the ring, the waiting entries moved to its start in order.
void CWThreadQueue::Grow()
{
    std::vector<CWThreadQueueMessage> bigger(entries.size() * 2);
    // Example: capacity 4, readIndex 2, count 4 copies slots 2, 3, 0, 1 to slots 0..3 of an 8-slot
    // ring, and writeIndex becomes 4.
    for (int i = 0, position = readIndex; i < count; ++i, position = Next(position))
        bigger[i] = entries[position];
    entries.swap(bigger);
    capacity = static_cast<int>(entries.size());
    readIndex = 0;
    writeIndex = count;
}

bool CWThreadQueue::RetrieveMessage(CWThreadQueueMessage* message)
{
    if (message == nullptr)
        throw CKError("Null pointer to input parameter.", "CWThreadQueue::RetrieveMessage");
    std::lock_guard guard(lock);
    if (count == 0)
        return false;
    *message = entries[readIndex];
    entries[readIndex] = {};
    readIndex = Next(readIndex);
    --count;
    // One blocked sender is woken per freed slot.
    if (waitingSenders > 0 && count < kRingSize)
        spaceEvent.notify_one();
    return true;
}

bool CWThreadQueue::IsMessageInQueue(int type, bool remove)
{
    std::lock_guard guard(lock);
    int position = readIndex;
    for (int i = 0; i < count; ++i, position = Next(position)) {
        if (entries[position].type != type)
            continue;
        if (remove) {
            // The entries behind it move one place towards the front.
            int to = position;
            // Example: with A B C from the front, removing B copies C into B's slot, clears C's
            // old slot and sets writeIndex there.
            for (int j = i + 1; j < count; ++j) {
                const int from = Next(to);
                entries[to] = entries[from];
                to = from;
            }
            entries[to] = {};
            writeIndex = to;
            --count;
            if (waitingSenders > 0 && count < kRingSize)
                spaceEvent.notify_one();
        }
        return true;
    }
    return false;
}

bool CWThreadQueue::PostToUIInbox(std::function<void()> job)
{
    {
        std::lock_guard guard(lock);
        if (closed)
            return false;
        uiInbox.push_back(std::move(job));
    }
    messageEvent.notify_one();
    return true;
}

bool CWThreadQueue::IsMessageEventSignalled() const
{
    std::lock_guard guard(lock);
    // Counts ring messages only; jobs in the UI inbox do not show here.
    return count > 0;
}

int CWThreadQueue::GetCount() const
{
    std::lock_guard guard(lock);
    return count;
}

void CWThreadQueue::SetGUIThread(std::thread::id id)
{
    guiThread.store(id);
}

std::thread::id CWThreadQueue::GetGUIThread()
{
    return guiThread.load();
}

void CWThreadQueue::SetOwnerThread(std::thread::id id)
{
    std::lock_guard guard(lock);
    ownerThread = id;
}

// A closed queue has no owner: the system hands an ended thread's id to the
// next thread it starts, which must not pass for the owner.
bool CWThreadQueue::CallerIsOwner() const
{
    std::lock_guard guard(lock);
    return !closed && std::this_thread::get_id() == ownerThread;
}

void CWThreadQueue::WaitForWork()
{
    std::unique_lock guard(lock);
    // Wakes for ring messages or inbox jobs; the predicate absorbs spurious wake-ups.
    messageEvent.wait(guard, [this] { return count > 0 || !uiInbox.empty(); });
}

std::deque<std::function<void()>> CWThreadQueue::TakeUIInbox()
{
    std::deque<std::function<void()>> jobs;
    std::lock_guard guard(lock);
    jobs.swap(uiInbox);
    return jobs;
}

std::vector<CWThreadQueueMessage> CWThreadQueue::Close()
{
    std::vector<CWThreadQueueMessage> waiting;
    // Inbox jobs are discarded without running and destroyed after the lock is released.
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard guard(lock);
        closed = true;
        for (int i = 0, position = readIndex; i < count; ++i, position = Next(position))
            waiting.push_back(entries[position]);
        for (CWThreadQueueMessage& entry : entries)
            entry = {};
        readIndex = 0;
        writeIndex = 0;
        count = 0;
        dropped.swap(uiInbox);
    }
    // Blocked senders see closed and return false without appending.
    spaceEvent.notify_all();
    return waiting;
}
