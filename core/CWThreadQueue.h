#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Queue message types: one numbering for every queue. Only 34 means one
// thing on the engine's queue and another on the user-interface manager's.
enum : int {
    TQMSG_QUIT = 1,
    TQMSG_GET_PARAM = 2,            // param: the CWGetSetData of a waiting get
    TQMSG_SET_PARAM = 3,            // param: the CWGetSetData of a waiting set
    TQMSG_SET_PARAM_NO_WAIT = 4,    // param: a heap CWGetSetData the receiver deletes
    TQMSG_SAVE_SETTINGS = 5,        // param: the one settings object
    TQMSG_RECALL_SETTINGS = 6,      // param: the one settings object
    TQMSG_PLOT_SHOW = 7,            // param: 1 shows, anything else hides
    TQMSG_PLOT_REDRAW = 8,
    TQMSG_PLOT_CLEAR = 10,
    TQMSG_INSTR_CONNECT = 25,
    TQMSG_INSTR_DISCONNECT = 26,
    TQMSG_ENGINE_START = 31,
    TQMSG_ENGINE_STOP = 32,
    TQMSG_ENGINE_PAUSE = 33,        // param: 1 pause, 0 resume
    TQMSG_ENGINE_CONTINUE = 34,     // on the engine's queue
    TQMSG_SHOW_DIALOG = 34,         // on the user-interface manager's queue; param: the dialog type
};

// One queue entry; a new entry is all zeros.
struct CWThreadQueueMessage {
    std::int32_t type = 0;
    std::uint64_t param = 0;     // an integer, or a pointer (request, settings object)
    std::uint64_t reserved = 0;  // always 0

    bool operator==(const CWThreadQueueMessage& other) const = default;
};

// The message queue of a worker thread: one FIFO ring of 30 entries that any
// thread may post to and only the owning thread takes from, plus the owner's
// UI inbox (the jobs a view sends its owner).
//
// Who waits: a worker that posts to a full ring waits until the owner takes
// an entry. The owner itself and the GUI thread never wait: their posts are
// appended even when the ring is full, and the ring grows for them.
// Once closed (the owner's loop has ended or never started) every post fails
// at once.
class CWThreadQueue
{
public:
    static constexpr int kRingSize = 30;

    CWThreadQueue() = default;
    CWThreadQueue(const CWThreadQueue&) = delete;
    CWThreadQueue& operator=(const CWThreadQueue&) = delete;

    // Empties the queue and makes it ready for posts: a ring of 30 entries,
    // open. Throws "Error creating message queue." when memory is short.
    void Initialize();

    // Appends one entry; true when it was appended, false when the queue is
    // closed. Throws "Coding error: Initialize() must be called first." on a
    // queue that was never initialised. Without wakeOwner the owner, if it
    // sleeps, sleeps on until WakeOwner (or another post) wakes it: a sender
    // that hands many threads their work wakes them when it suits it.
    bool PutMessage(int type, std::uint64_t param = 0, bool wakeOwner = true);
    // Wakes the owner if it sleeps, so that it sees what waits for it.
    void WakeOwner();
    // Takes the oldest entry into *message; false when nothing waits.
    bool RetrieveMessage(CWThreadQueueMessage* message);
    // Whether an entry of the type waits; with remove the oldest such entry is
    // taken out, the others keeping their order.
    bool IsMessageInQueue(int type, bool remove);

    // Queues a job for the owning thread, which runs it before its next queue
    // message; never waits. False when the queue is closed.
    bool PostToUIInbox(std::function<void()> job);

    // Signalled exactly while entries wait in the ring.
    bool IsMessageEventSignalled() const;
    int GetCount() const;

    // The GUI thread of the process (its posts never wait). The application
    // sets it once, before any worker starts.
    static void SetGUIThread(std::thread::id id);
    static std::thread::id GetGUIThread();

protected:
    // The thread whose posts to this queue never wait: the one that takes from it.
    void SetOwnerThread(std::thread::id id);
    // True when the calling thread owns the queue and the queue is open.
    bool CallerIsOwner() const;
    // Blocks the owner until an entry or a UI inbox job waits.
    void WaitForWork();
    // The UI inbox jobs waiting now, oldest first; the inbox is left empty.
    std::deque<std::function<void()>> TakeUIInbox();
    // Refuses every later post, wakes the senders waiting for room (their
    // posts fail) and returns the entries still waiting, oldest first. The UI
    // inbox is dropped.
    std::vector<CWThreadQueueMessage> Close();
    // Set once a TQMSG_QUIT has been posted: the owner's long work may stop
    // (CKThreadEnding).
    const std::atomic<bool>& QuitPosted() const { return quitPosted; }

private:
    bool SenderMayWait() const;
    void Append(int type, std::uint64_t param);
    void Grow();
    int Next(int position) const { return position + 1 == capacity ? 0 : position + 1; }

    int readIndex = 0;
    int writeIndex = 0;
    int capacity = 0;
    int count = 0;
    bool closed = false;
    int waitingSenders = 0;
    std::atomic<bool> quitPosted { false };
    std::thread::id ownerThread;
    mutable std::mutex lock;
    std::condition_variable messageEvent;  // wakes the owner: an entry or a job waits
    std::condition_variable spaceEvent;    // wakes worker senders: the ring has room
    std::vector<CWThreadQueueMessage> entries;
    std::deque<std::function<void()>> uiInbox;

    static std::atomic<std::thread::id> guiThread;
};
