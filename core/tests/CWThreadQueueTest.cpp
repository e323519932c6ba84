/*
 * Tests CWThreadQueue, a ring of messages in which worker senders wait while 30 entries are
 * waiting, while posts from the GUI thread and the queue's owner thread never wait and make the
 * ring grow. TestQueue exposes the owner's protected calls, and TurnRing moves the ring's
 * positions so that later entries straddle its end. TakeAllTypes drains the queue in order.
 * TearDown clears the static GUI thread id so that one test's setting cannot reach the next.
 */
#include "core/CWThreadQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "core/CKError.h"
#include "tests/support/CKWatchdog.h"

using namespace std::chrono_literals;

namespace {

// Exposes the owner's side of the queue.
class TestQueue : public CWThreadQueue
{
public:
    using CWThreadQueue::Close;
    using CWThreadQueue::SetOwnerThread;
    using CWThreadQueue::WaitForWork;
};

// Takes every waiting message, oldest first, and returns their types.
std::vector<int> TakeAllTypes(CWThreadQueue& queue)
{
    std::vector<int> types;
    CWThreadQueueMessage message;
    while (queue.RetrieveMessage(&message))
        types.push_back(message.type);
    return types;
}

// Moves the ring's read and write positions to `position` by passing entries through.
void TurnRing(CWThreadQueue& queue, int position)
{
    // Each put is taken at once, so the queue stays empty while its read and write positions both
    // advance by `position`.
    CWThreadQueueMessage message;
    for (int i = 0; i < position; ++i) {
        queue.PutMessage(99);
        queue.RetrieveMessage(&message);
    }
}

// Polls every millisecond with no deadline of its own.
void WaitUntil(const std::function<bool()>& condition)
{
    while (!condition())
        std::this_thread::sleep_for(1ms);
}

class ThreadQueueTest : public testing::Test
{
protected:
    void TearDown() override { CWThreadQueue::SetGUIThread(std::thread::id()); }

    CKWatchdog watchdog;
    TestQueue queue;
};

TEST_F(ThreadQueueTest, RefusesUseBeforeInitialisationAndNullOut)
{
    // Before Initialize, PutMessage throws a coding error whose trace names it.
    try {
        queue.PutMessage(TQMSG_QUIT);
        FAIL() << "no error";
    } catch (const CKError& e) {
        EXPECT_EQ(e.GetMessage(), L"Coding error: Initialize() must be called first.");
        EXPECT_EQ(e.GetCallStack(), "CWThreadQueue::PutMessage\n");
    }
    queue.Initialize();
    try {
        // A null output pointer is refused with an error.
        queue.RetrieveMessage(nullptr);
        FAIL() << "no error";
    } catch (const CKError& e) {
        EXPECT_EQ(e.GetMessage(), L"Null pointer to input parameter.");
        EXPECT_EQ(e.GetCallStack(), "CWThreadQueue::RetrieveMessage\n");
    }
}

TEST_F(ThreadQueueTest, ThirtyWaitAndTheThirtyFirstWorkerSenderWaitsForRoom)
{
    queue.Initialize();
    TurnRing(queue, 17);  // so that the entries wrap around the ring's end
    // TurnRing leaves the queue empty, so the message event is clear.
    EXPECT_FALSE(queue.IsMessageEventSignalled());

    std::atomic<bool> senderDone { false };
    std::thread sender([&] {
        for (int i = 0; i < 31; ++i)
            queue.PutMessage(TQMSG_PLOT_SHOW, i);
        senderDone = true;
    });
    // The sender puts 30 entries and then blocks on the 31st; the sleep gives it time to finish if
    // it did not block.
    WaitUntil([&] { return queue.GetCount() == 30; });
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(senderDone);
    EXPECT_EQ(queue.GetCount(), 30);

    CWThreadQueueMessage message;
    // Taking one entry makes room, the waiting sender puts its 31st, and after the join the count
    // is back to 30.
    ASSERT_TRUE(queue.RetrieveMessage(&message));
    EXPECT_EQ(message, (CWThreadQueueMessage { TQMSG_PLOT_SHOW, 0, 0 }));
    sender.join();
    EXPECT_EQ(queue.GetCount(), 30);

    // The event stays signalled while any entry waits and clears after the last one is taken.
    // Params 1 to 30 come out in put order across the wrap.
    for (std::uint64_t expected = 1; expected <= 30; ++expected) {
        EXPECT_TRUE(queue.IsMessageEventSignalled());
        ASSERT_TRUE(queue.RetrieveMessage(&message));
        EXPECT_EQ(message.param, expected);
    }
    EXPECT_FALSE(queue.IsMessageEventSignalled());
    EXPECT_FALSE(queue.RetrieveMessage(&message));
}

TEST_F(ThreadQueueTest, RemovalKeepsTheOthersInOrderAcrossTheWrap)
{
    struct Case {
        const char* what;
        int ringPosition;      // where the oldest entry sits
        std::vector<int> types;
        int removed;
        std::vector<int> left;
    };
    // Each case starts its entries at ringPosition, then looks for `removed` first without removal
    // and then with it, and expects the rest in their order. Only the oldest entry of a duplicated
    // type is removed.
    const std::vector<Case> cases = {
        { "in the middle", 0, { 1, 2, 3, 4 }, 3, { 1, 2, 4 } },
        { "the oldest", 5, { 1, 2, 3 }, 1, { 2, 3 } },
        { "the newest, wrapped to the start", 28, { 1, 2, 3, 4 }, 4, { 1, 2, 3 } },
        { "at the ring's end, later ones wrapped", 27, { 1, 2, 3, 4, 5 }, 3, { 1, 2, 4, 5 } },
        { "the first of two of its type", 26, { 7, 1, 7, 2, 3, 4 }, 7, { 1, 7, 2, 3, 4 } },
        { "in a full ring", 13, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22,
                                    23, 24, 25, 26, 27, 28, 29, 30 },
            16, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27,
                    28, 29, 30 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        queue.Initialize();
        TurnRing(queue, c.ringPosition);
        for (int type : c.types)
            queue.PutMessage(type);

        // The second argument chooses removal; with false the entry is only found.
        EXPECT_TRUE(queue.IsMessageInQueue(c.removed, false));
        EXPECT_EQ(queue.GetCount(), static_cast<int>(c.types.size())) << "a look changed the queue";
        EXPECT_TRUE(queue.IsMessageInQueue(c.removed, true));
        // An entry put after the removal must come out last.
        queue.PutMessage(50);
        std::vector<int> expected = c.left;
        expected.push_back(50);
        EXPECT_EQ(TakeAllTypes(queue), expected);
        // Draining empties the queue, so a lookup for 50 fails afterwards.
        EXPECT_FALSE(queue.IsMessageInQueue(50, false));
    }
}

TEST_F(ThreadQueueTest, EventStaysSetWhileEntriesWaitAndIsResetByTheLastRemoval)
{
    queue.Initialize();
    TurnRing(queue, 29);
    queue.PutMessage(1);
    queue.PutMessage(2);
    // A type not in the queue is not found and leaves the event set. Removing the last entry
    // resets the event and brings the count to 0.
    EXPECT_FALSE(queue.IsMessageInQueue(3, true));
    EXPECT_TRUE(queue.IsMessageInQueue(1, true));
    EXPECT_TRUE(queue.IsMessageEventSignalled());
    EXPECT_TRUE(queue.IsMessageInQueue(2, true));
    EXPECT_FALSE(queue.IsMessageEventSignalled());
    EXPECT_EQ(queue.GetCount(), 0);
}

// The GUI thread and the queue's own thread append to a full ring at once;
// worker senders still wait while 30 or more entries wait.
TEST_F(ThreadQueueTest, GUIAndOwnerPostsNeverWaitAndTheRingGrowsForThem)
{
    for (const char* sender : { "GUI", "owner" }) {
        SCOPED_TRACE(sender);
        queue.Initialize();
        const bool gui = std::string(sender) == "GUI";
        // In each pass exactly one of the GUI thread and the owner thread is this test's thread.
        CWThreadQueue::SetGUIThread(gui ? std::this_thread::get_id() : std::thread::id());
        queue.SetOwnerThread(gui ? std::thread::id() : std::this_thread::get_id());
        TurnRing(queue, 11);

        // Forty puts pass the 30 at which a worker would wait, so the ring must grow to hold them.
        for (int i = 0; i < 40; ++i)
            ASSERT_TRUE(queue.PutMessage(TQMSG_ENGINE_CONTINUE, i));
        EXPECT_EQ(queue.GetCount(), 40);

        std::atomic<bool> workerDone { false };
        std::thread worker([&] {
            queue.PutMessage(TQMSG_ENGINE_STOP, 40);
            workerDone = true;
        });
        CWThreadQueueMessage message;
        // After ten are taken, 30 still wait, so the worker's put must stay blocked until one more
        // is taken.
        for (int i = 0; i < 10; ++i)
            ASSERT_TRUE(queue.RetrieveMessage(&message));
        std::this_thread::sleep_for(30ms);
        EXPECT_FALSE(workerDone) << "a worker sender went past a full ring";
        ASSERT_TRUE(queue.RetrieveMessage(&message));
        worker.join();

        // Params 11 to 39 are the continues, and 40 is the worker's STOP, so STOP is the last
        // entry taken.
        for (std::uint64_t expected = 11; expected <= 40; ++expected) {
            ASSERT_TRUE(queue.RetrieveMessage(&message));
            EXPECT_EQ(message.param, expected);
        }
        EXPECT_EQ(message.type, TQMSG_ENGINE_STOP);
    }
}

TEST_F(ThreadQueueTest, ClosedQueueRefusesPostsAndWakesWaitingSenders)
{
    queue.Initialize();
    for (int i = 0; i < 30; ++i)
        queue.PutMessage(TQMSG_PLOT_CLEAR, i);
    std::atomic<int> result { -1 };
    std::thread sender([&] { result = queue.PutMessage(TQMSG_PLOT_CLEAR, 30) ? 1 : 0; });
    std::this_thread::sleep_for(20ms);

    // Close returns the waiting entries in put order and wakes the blocked sender, whose put then
    // fails.
    const std::vector<CWThreadQueueMessage> left = queue.Close();
    sender.join();
    EXPECT_EQ(result, 0);
    ASSERT_EQ(left.size(), 30u);
    for (std::uint64_t i = 0; i < 30; ++i)
        EXPECT_EQ(left[i].param, i);

    // After Close, every post is refused and the event stays clear.
    EXPECT_FALSE(queue.PutMessage(TQMSG_QUIT));
    EXPECT_FALSE(queue.PostToUIInbox([] {}));
    EXPECT_FALSE(queue.IsMessageEventSignalled());
}

// Several worker senders on a ring that is often full: nothing is lost or
// reordered per sender.
TEST_F(ThreadQueueTest, ManySendersOneOwner)
{
    constexpr int kSenders = 4;
    constexpr int kPerSender = 5000;
    queue.Initialize();
    // received is indexed by message type, which each sender sets to its own index, so each
    // sender's params can be checked for order.
    std::vector<std::vector<std::uint64_t>> received(kSenders);
    std::thread owner([&] {
        queue.SetOwnerThread(std::this_thread::get_id());
        CWThreadQueueMessage message;
        // The owner waits for work and drains until it has taken all kSenders * kPerSender, 20000
        // entries, while senders block whenever 30 entries wait.
        for (int taken = 0; taken < kSenders * kPerSender;) {
            queue.WaitForWork();
            while (queue.RetrieveMessage(&message)) {
                received[message.type].push_back(message.param);
                ++taken;
            }
        }
    });
    std::vector<std::thread> senders;
    for (int s = 0; s < kSenders; ++s) {
        senders.emplace_back([&, s] {
            for (int i = 0; i < kPerSender; ++i)
                queue.PutMessage(s, i);
        });
    }
    for (std::thread& sender : senders)
        sender.join();
    owner.join();
    for (int s = 0; s < kSenders; ++s) {
        ASSERT_EQ(received[s].size(), static_cast<size_t>(kPerSender));
        for (int i = 0; i < kPerSender; ++i)
            ASSERT_EQ(received[s][i], static_cast<std::uint64_t>(i)) << "sender " << s;
    }
}

} // namespace
