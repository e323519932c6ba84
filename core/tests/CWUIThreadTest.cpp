#include "core/CWUIThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "core/CKCArrayTD.h"
#include "core/CWAnswerSignal.h"
#include "core/CKErrorDlg.h"
#include "core/CKThreadEnding.h"
#include "core/IMainWindowSink.h"
#include "tests/support/CKRecordingMainWindowSink.h"
#include "tests/support/CKRecordingPresenter.h"
#include "tests/support/CKWatchdog.h"

using namespace std::chrono_literals;

namespace {

constexpr int TQMSG_TEST = 100;  // served by ServerThread through `own`

// A worker whose behaviour each test fills in before Start().
class ServerThread : public CWUIThread
{
public:
    ServerThread()
        : CWUIThread("ServerThread")
    {
    }
    ~ServerThread() override
    {
        PutMessage(TQMSG_QUIT);
        Join(std::chrono::hours(1));
    }

    std::function<bool()> init;
    std::function<void(const CWThreadQueueMessage&)> own;
    std::function<void(CWGetSetData&)> get;
    std::function<void(CWGetSetData&)> set;
    std::function<void(CWGetSetData&)> setNoWait;
    std::atomic<int> exits { 0 };

    using CWUIThread::KeepStarterPriority;
    using CWUIThread::RunAfterAnswer;
    using CWUIThread::SetOwnerThread;

protected:
    bool InitInstance() override { return init ? init() : true; }
    void ExitInstance() override { ++exits; }
    void OnMessage(const CWThreadQueueMessage& message) override
    {
        if (message.type == TQMSG_TEST && own)
            own(message);
        else
            CWUIThread::OnMessage(message);
    }
    void OnMsgGetParam(CWGetSetData& request) override { get ? get(request) : CWUIThread::OnMsgGetParam(request); }
    void OnMsgSetParam(CWGetSetData& request) override { set ? set(request) : CWUIThread::OnMsgSetParam(request); }
    void OnMsgSetParamNoWait(CWGetSetData& request) override
    {
        setNoWait ? setNoWait(request) : CWUIThread::OnMsgSetParamNoWait(request);
    }
};

// Lets a test hold a worker inside a handler until it releases it. Declare
// it before the threads that pass it, so that it outlives them.
class Gate
{
public:
    void Pass()
    {
        entered.set_value();
        opened.get_future().wait();
    }
    void WaitUntilEntered() { entered.get_future().wait(); }
    void Open() { opened.set_value(); }

private:
    std::promise<void> entered;
    std::promise<void> opened;
};

bool Eventually(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

CKError ErrorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const CKError& e) {
        return e;
    }
    ADD_FAILURE() << "no error";
    return CKError();
}

class UIThreadTest : public testing::Test
{
protected:
    void TearDown() override { CWThreadQueue::SetGUIThread(std::thread::id()); }

    CKWatchdog watchdog;
    CKRecordingPresenter presenter;
    CKRecordingMainWindowSink mainWindow;
};

// What a set handler saw of a request.
struct SeenSet {
    int valueType = 0, paramId = 0, index = 0;
    bool boolValue = false;
    int intValue = 0;
    float floatValue = 0;
    double doubleValue = 0;
    void* pointerValue = nullptr;
    std::wstring stringValue;
};

TEST_F(UIThreadTest, EverySetCarriesItsValueAndType)
{
    ServerThread server;
    SeenSet seen;
    server.set = [&](CWGetSetData& r) {
        seen = { r.valueType, r.paramId, r.index, r.boolValue, r.intValue, r.floatValue, r.doubleValue,
            r.pointerValue, r.stringValue };
    };
    ASSERT_TRUE(server.Start());
    int object = 0;

    server.SetParam(11, true);
    EXPECT_EQ((std::tuple(seen.valueType, seen.paramId, seen.index, seen.boolValue)),
        std::tuple(GSD_TYPE_BOOL, 11, 0, true));
    server.SetParam(12, 2.5f);
    EXPECT_EQ((std::tuple(seen.valueType, seen.paramId, seen.index, seen.floatValue)),
        std::tuple(GSD_TYPE_FLOAT, 12, 0, 2.5f));
    server.SetParam(13, 3, std::wstring(L"PlotTD1:"));
    EXPECT_EQ((std::tuple(seen.valueType, seen.index, seen.stringValue)),
        std::tuple(GSD_TYPE_WSTRING, 3, std::wstring(L"PlotTD1:")));
    server.SetParam(13, 1, L"literal");
    EXPECT_EQ((std::tuple(seen.valueType, seen.stringValue)), std::tuple(GSD_TYPE_WSTRING, std::wstring(L"literal")));
    EXPECT_EQ(ErrorOf([&] { server.SetParam(13, 1, static_cast<const wchar_t*>(nullptr)); }).GetMessage(),
        L"Null pointer to input data.");
    server.SetParam(14, 2, static_cast<void*>(&object));
    EXPECT_EQ((std::tuple(seen.valueType, seen.index, seen.pointerValue)),
        std::tuple(GSD_TYPE_VOID_PTR, 2, static_cast<void*>(&object)));
    server.SetParam(15, 1, reinterpret_cast<CKCArrayTD*>(&object));
    EXPECT_EQ((std::tuple(seen.valueType, seen.pointerValue)), std::tuple(GSD_TYPE_CARRAYTD_PTR, static_cast<void*>(&object)));
    server.SetParam(16, 0, reinterpret_cast<CKIQDataRecord*>(&object));
    EXPECT_EQ(seen.valueType, GSD_TYPE_IQ_DATA_PTR);
    server.SetParam(17, 3, 42);
    EXPECT_EQ((std::tuple(seen.valueType, seen.index, seen.intValue)), std::tuple(GSD_TYPE_INT, 3, 42));
    server.SetParam(18, 1, 30.72e6);
    EXPECT_EQ((std::tuple(seen.valueType, seen.doubleValue)), std::tuple(GSD_TYPE_DOUBLE, 30.72e6));
    server.SetParam(19, 2, false);
    EXPECT_EQ((std::tuple(seen.valueType, seen.index, seen.boolValue)), std::tuple(GSD_TYPE_BOOL, 2, false));
}

struct Record {
    std::vector<int> values;
};

// The server answers by paramId: the paramId is the value type it answers with.
void AnswerWithType(CWGetSetData& r)
{
    r.valueType = r.paramId;
    r.boolValue = true;
    r.intValue = 7 + r.index;
    r.floatValue = 1.5f;
    r.doubleValue = 2.4e9;
    r.stringValue = L"ip:192.168.2.1";
    if (r.paramId == GSD_TYPE_VOID_PTR || r.paramId == GSD_TYPE_CARRAYTD_PTR)
        r.AnswerRecord(r.paramId, Record { { 1, 2, 3 } });
    if (r.paramId == GSD_TYPE_FILE_INFO_PTR)
        r.AnswerRecord(r.paramId, std::wstring(L"not a record"));
}

TEST_F(UIThreadTest, EveryGetTakesItsAnswer)
{
    ServerThread server;
    server.get = AnswerWithType;
    ASSERT_TRUE(server.Start());

    bool b = false;
    server.GetParam(GSD_TYPE_BOOL, b);
    EXPECT_TRUE(b);
    int i = 0;
    server.GetParam(GSD_TYPE_INT, i);
    EXPECT_EQ(i, 7);
    server.GetParam(GSD_TYPE_INT, 2, i);
    EXPECT_EQ(i, 9);
    float f = 0;
    server.GetParam(GSD_TYPE_FLOAT, f);
    EXPECT_EQ(f, 1.5f);
    double d = 0;
    server.GetParam(GSD_TYPE_DOUBLE, 1, d);
    EXPECT_EQ(d, 2.4e9);
    std::wstring s;
    server.GetParam(GSD_TYPE_WSTRING, 0, s);
    EXPECT_EQ(s, L"ip:192.168.2.1");
    EXPECT_EQ(server.GetParamRecord<Record>(GSD_TYPE_VOID_PTR, 0, GSD_TYPE_VOID_PTR).values, (std::vector { 1, 2, 3 }));
    EXPECT_EQ(server.GetParamRecord<Record>(GSD_TYPE_CARRAYTD_PTR, 0, GSD_TYPE_CARRAYTD_PTR).values.size(), 3u);
}

TEST_F(UIThreadTest, AnAnswerOfAnotherTypeRaisesTheExpectedTypesMessage)
{
    ServerThread server;
    server.get = AnswerWithType;
    ASSERT_TRUE(server.Start());
    bool b;
    int i;
    float f;
    double d;
    std::wstring s;
    const struct {
        std::function<void()> get;
        const wchar_t* message;
    } cases[] = {
        { [&] { server.GetParam(GSD_TYPE_INT, b); }, L"Returned data type was not boolean, which was expected." },
        { [&] { server.GetParam(GSD_TYPE_BOOL, 1, b); }, nullptr },
        { [&] { server.GetParam(GSD_TYPE_BOOL, i); }, L"Returned data type was not integer, which was expected." },
        { [&] { server.GetParam(GSD_TYPE_DOUBLE, f); }, L"Returned data type was not float, which was expected." },
        { [&] { server.GetParam(GSD_TYPE_FLOAT, 0, d); }, L"Returned data type was not double, which was expected." },
        { [&] { server.GetParam(GSD_TYPE_INT, 0, s); },
            L"Returned data type was not wide character, which was expected." },
        { [&] { server.GetParamRecord<Record>(GSD_TYPE_CARRAYTD_PTR, 0, GSD_TYPE_VOID_PTR); },
            L"Returned data type was not void*, which was expected." },
        { [&] { server.GetParamRecord<Record>(GSD_TYPE_VOID_PTR, 0, GSD_TYPE_CARRAYTD_PTR); },
            L"Returned data type was not the expected type of pointer." },
        // The right type code with a record of another class.
        { [&] { server.GetParamRecord<Record>(GSD_TYPE_FILE_INFO_PTR, 0, GSD_TYPE_FILE_INFO_PTR); },
            L"Returned data type was not the expected type of pointer." },
    };
    for (const auto& c : cases) {
        if (c.message == nullptr) {
            EXPECT_NO_THROW(c.get());
            continue;
        }
        const CKError e = ErrorOf(c.get);
        EXPECT_EQ(e.GetMessage(), c.message);
        EXPECT_EQ(e.GetCallStack(), "CWUIThread::GetParam\n");
    }
}

void CallerMethod(ServerThread& server)
{
    try {
        server.SetParam(1, true);
    } catch (CKError& e) {
        e.AddTrace("Caller::SendFlag");
        throw;
    }
}

TEST_F(UIThreadTest, TheServersErrorComesBackAsACopyWithTracesInOrder)
{
    ServerThread server;
    server.set = [](CWGetSetData&) {
        try {
            throw CKError("Invalid sample rate.", "CKServedObject::SetRate");
        } catch (CKError& e) {
            e.AddTrace("CKServedObject::SetParam");
            throw;
        }
    };
    ASSERT_TRUE(server.Start());
    const CKError e = ErrorOf([&] { CallerMethod(server); });
    EXPECT_EQ(e.GetMessage(), L"Invalid sample rate.");
    EXPECT_EQ(e.GetCallStack(), "CKServedObject::SetRate\nCKServedObject::SetParam\nCWUIThread::SetParam\nCaller::SendFlag\n");
    EXPECT_TRUE(presenter.Errors().empty()) << "the serving thread shows nothing";
}

// A record answer is the request's own copy: the server changing its object
// afterwards does not reach the caller.
TEST_F(UIThreadTest, RecordAnswersAreCopiesOwnedByTheCaller)
{
    ServerThread server;
    Record live { { 1, 2 } };
    std::promise<void> changed;
    server.get = [&](CWGetSetData& r) { r.AnswerRecord(GSD_TYPE_VOID_PTR, live); };
    server.own = [&](const CWThreadQueueMessage&) {
        live.values.assign(1000, 9);
        changed.set_value();
    };
    ASSERT_TRUE(server.Start());
    Record copy = server.GetParamRecord<Record>(5, 0, GSD_TYPE_VOID_PTR);
    server.PutMessage(TQMSG_TEST);
    changed.get_future().wait();
    copy.values.push_back(3);
    EXPECT_EQ(copy.values, (std::vector { 1, 2, 3 }));
}

TEST_F(UIThreadTest, ReadyIsPostedOnceOnTheFirstStepEvenWithMessagesWaiting)
{
    ServerThread server;
    server.init = [&] {
        for (int i = 0; i < 3; ++i)
            server.PutMessage(TQMSG_TEST, i);
        return true;
    };
    server.own = [](const CWThreadQueueMessage& m) {
        IMainWindowSink::Post({ WMU_STATUS_TEXT, nullptr, 2, std::to_wstring(m.param) });
    };
    ASSERT_TRUE(server.Start());
    ASSERT_TRUE(mainWindow.WaitFor([](auto& m) { return m.size() == 4; }));
    server.PutMessage(TQMSG_TEST, 3);  // later steps post no second ready
    ASSERT_TRUE(mainWindow.WaitFor([](auto& m) { return m.size() == 5; }));
    const std::vector<CWMainWindowMessage> expected = {
        { WMU_THREAD_READY, &server, 0, L"" },
        { WMU_STATUS_TEXT, nullptr, 2, L"0" },
        { WMU_STATUS_TEXT, nullptr, 2, L"1" },
        { WMU_STATUS_TEXT, nullptr, 2, L"2" },
        { WMU_STATUS_TEXT, nullptr, 2, L"3" },
    };
    EXPECT_EQ(mainWindow.Messages(), expected);
}

// QUIT ends the loop: messages behind it are never served, a request
// waiting behind it and every later one fail at once.
// A posted set returns before the server has served it; the server takes a
// reference to the very block sent; the answer (or its error) is collected
// later, and a set still waiting when its server ends is answered all the same.
TEST_F(UIThreadTest, APostedSetSharesItsBlockAndIsCollectedLater)
{
    Gate gate;
    ServerThread server;
    std::vector<const CKCArrayTD*> seen;  // the server's until its answers are collected
    server.set = [&](CWGetSetData& r) {
        if (seen.empty())
            gate.Pass();
        seen.push_back(r.SharedBlock().get());
        if (r.paramId == 2)
            throw CKError("Invalid sample rate.", "CKServedObject::SetRate");
    };
    ASSERT_TRUE(server.Start());
    const auto block = std::make_shared<const CKCArrayTD>(4);
    CWPostedSet first = server.PostSetParam(1, 0, block);
    gate.WaitUntilEntered();
    CWPostedSet second = server.PostSetParam(2, 0, block);
    EXPECT_TRUE(first.IsPending());
    gate.Open();
    first.Wait();
    EXPECT_FALSE(first.IsPending());
    const CKError e = ErrorOf([&] { second.Wait(); });
    EXPECT_EQ(e.GetCallStack(), "CKServedObject::SetRate\nCWUIThread::SetParam\n");
    EXPECT_EQ(seen, (std::vector<const CKCArrayTD*> { block.get(), block.get() }));

    server.own = [&](const CWThreadQueueMessage&) { server.PutMessage(TQMSG_QUIT); };
    server.PutMessage(TQMSG_TEST);
    CWPostedSet late;
    try {
        late = server.PostSetParam(3, 0, block);
    } catch (const CKError&) {
        // The thread has ended already: refused at once, as a waiting set.
    }
    EXPECT_EQ(ErrorOf([&] { late.Wait(); server.PostSetParam(3, 0, block).Wait(); }).GetMessage(),
        L"The thread serving this request has ended.");
}

// Posted gets go out together and are answered in order; taking an answer
// raises what a waiting get raises.
TEST_F(UIThreadTest, PostedGetsAreTakenLaterWithTheChecksOfAWaitingGet)
{
    ServerThread server;
    const auto block = std::make_shared<const CKCArrayTD>(4);
    std::vector<int> served;
    server.get = [&](CWGetSetData& r) {
        served.push_back(r.paramId);
        switch (r.paramId) {
        case 1:
            r.valueType = GSD_TYPE_BOOL;
            r.boolValue = true;
            return;
        case 2:
            r.AnswerRecord(GSD_TYPE_CARRAYTD_PTR, block);
            return;
        case 3:
            r.valueType = GSD_TYPE_INT;
            return;
        default:
            throw CKError("Error receiving samples from receiver.", "CKServedObject::Receive");
        }
    };
    ASSERT_TRUE(server.Start());
    CWPostedGet flag = server.PostGetParam(1, 0);
    CWPostedGet record = server.PostGetParam(2, 0);
    CWPostedGet number = server.PostGetParam(3, 0);
    CWPostedGet failing = server.PostGetParam(4, 0);
    CWPostedGet wrongRecord = server.PostGetParam(2, 0);
    EXPECT_TRUE(flag.TakeBool());
    EXPECT_EQ(record.TakeRecord<std::shared_ptr<const CKCArrayTD>>(GSD_TYPE_CARRAYTD_PTR), block);
    EXPECT_FALSE(record.IsPending());
    const CKError mismatch = ErrorOf([&] { number.TakeBool(); });
    EXPECT_EQ(mismatch.GetMessageUTF8(), "Returned data type was not boolean, which was expected.");
    EXPECT_EQ(mismatch.GetCallStack(), "CWUIThread::GetParam\n");
    EXPECT_EQ(ErrorOf([&] { failing.TakeBool(); }).GetCallStack(), "CKServedObject::Receive\nCWUIThread::GetParam\n");
    EXPECT_EQ(ErrorOf([&] { wrongRecord.TakeRecord<std::wstring>(GSD_TYPE_CARRAYTD_PTR); }).GetMessageUTF8(),
        "Returned data type was not the expected type of pointer.");
    EXPECT_EQ(served, (std::vector<int> { 1, 2, 3, 4, 2 }));
}

// Waiting for a posted get's answer returns once it is answered and leaves
// the answer, error and all, to be taken.
TEST_F(UIThreadTest, WaitingForAPostedAnswerLeavesItToBeTaken)
{
    Gate gate;
    ServerThread server;
    server.get = [&](CWGetSetData&) {
        gate.Pass();
        throw CKError("Error receiving samples from receiver.");
    };
    ASSERT_TRUE(server.Start());
    CWPostedGet failing = server.PostGetParam(1, 0);
    gate.WaitUntilEntered();
    EXPECT_FALSE(failing.IsAnswered());
    gate.Open();
    failing.WaitForAnswer();
    EXPECT_TRUE(failing.IsAnswered());
    EXPECT_TRUE(failing.IsPending());
    EXPECT_EQ(ErrorOf([&] { failing.TakeBool(); }).GetMessageUTF8(), "Error receiving samples from receiver.");
    EXPECT_FALSE(failing.IsPending());
}

// Sets posted without waking their thread reach it once it is woken, in
// order, each answer ringing the sender's signal; a sender that fills the
// ring wakes the thread itself rather than wait for room that never comes.
TEST_F(UIThreadTest, SetsPostedWithoutWakingAreServedOnceWokenAndRingTheirSignal)
{
    ServerThread server;
    std::mutex mutex;
    std::vector<int> served;
    server.set = [&](CWGetSetData& r) {
        std::lock_guard lock(mutex);
        served.push_back(r.paramId);
    };
    server.get = [](CWGetSetData& r) { r.valueType = GSD_TYPE_BOOL; };
    ASSERT_TRUE(server.Start());
    bool visible = false;
    server.GetParam(0, visible);  // the server has started and sleeps on its queue
    const auto signal = std::make_shared<CWAnswerSignal>();
    const auto block = std::make_shared<const CKCArrayTD>(4);
    const std::uint64_t before = signal->Rings();
    std::vector<CWPostedSet> sets;
    constexpr int kSets = 2 * CWThreadQueue::kRingSize;
    // The sets that fill the ring stay pending until the thread is woken and
    // take the signal; a later one may be answered before it could.
    std::uint64_t attached = 0;
    for (int i = 0; i < kSets; ++i) {
        sets.push_back(server.PostSetParam(i, 0, block, false));
        if (sets.back().RingWhenAnswered(signal))
            ++attached;
    }
    EXPECT_GE(attached, static_cast<std::uint64_t>(CWThreadQueue::kRingSize));
    server.WakeOwner();
    signal->WaitPast(before);
    for (CWPostedSet& set : sets)
        set.Wait();
    // A set rings its signal just after its answer is seen: wait for the
    // last ring, then check there was one per attached set.
    signal->WaitPast(before + attached - 1);
    EXPECT_EQ(signal->Rings(), before + attached);
    std::vector<int> expected;
    for (int i = 0; i < kSets; ++i)
        expected.push_back(i);
    std::lock_guard lock(mutex);
    EXPECT_EQ(served, expected);
}

// A sender waiting for whichever of some posted sets is answered first is
// rung by those alone: a signal attached to a set still pending rings once
// that set is answered; a set answered already refuses it and nothing rings.
TEST_F(UIThreadTest, APostedSetRingsASignalAttachedOnlyWhileItIsPending)
{
    Gate gate;
    ServerThread server;
    server.set = [&](CWGetSetData& r) {
        if (r.paramId == 1)
            gate.Pass();
    };
    ASSERT_TRUE(server.Start());
    const auto signal = std::make_shared<CWAnswerSignal>();
    const auto block = std::make_shared<const CKCArrayTD>(4);
    EXPECT_FALSE(CWPostedSet().RingWhenAnswered(signal));
    CWPostedSet held = server.PostSetParam(1, 0, block);
    CWPostedSet behind = server.PostSetParam(2, 0, block);
    gate.WaitUntilEntered();
    EXPECT_TRUE(held.RingWhenAnswered(signal));
    gate.Open();
    signal->WaitPast(0);
    ASSERT_TRUE(Eventually([&] { return behind.IsAnswered(); }));
    EXPECT_FALSE(behind.RingWhenAnswered(signal));
    held.Wait();
    behind.Wait();
    EXPECT_EQ(signal->Rings(), 1u);
}

// Busy workers must not keep the GUI thread from a core: they run at the
// workers' low priority, whatever the priority of the thread that started
// them. A thread the others wait on keeps its starter's priority.
TEST_F(UIThreadTest, AWorkerRunsAtTheWorkersPriorityAndAThreadOthersWaitOnKeepsItsStarters)
{
    const auto ownNice = [] { return getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid))); };
    const int starter = ownNice();
    for (const bool keeps : { false, true }) {
        ServerThread server;
        if (keeps)
            server.KeepStarterPriority();
        std::promise<int> niceness;
        server.own = [&](const CWThreadQueueMessage&) { niceness.set_value(ownNice()); };
        ASSERT_TRUE(server.Start());
        server.PutMessage(TQMSG_TEST);
        EXPECT_EQ(niceness.get_future().get(), keeps ? starter : CWUIThread::kWorkerNice) << keeps;
    }
}

TEST_F(UIThreadTest, QuitEndsTheLoopAndLaterRequestsFailAtOnce)
{
    Gate gate;
    ServerThread server;
    std::atomic<int> served { 0 };
    server.own = [&](const CWThreadQueueMessage&) {
        if (served++ == 0)
            gate.Pass();
    };
    server.get = [](CWGetSetData& r) { r.valueType = GSD_TYPE_INT; };
    ASSERT_TRUE(server.Start());
    server.PutMessage(TQMSG_TEST);
    gate.WaitUntilEntered();
    server.PutMessage(TQMSG_QUIT);
    server.PutMessage(TQMSG_TEST);
    std::promise<CKError> waitingError;
    std::thread waiting([&] {
        waitingError.set_value(ErrorOf([&] {
            int i;
            server.GetParam(1, i);
        }));
    });
    ASSERT_TRUE(Eventually([&] { return server.GetCount() == 3; }));
    gate.Open();

    const CKError e = waitingError.get_future().get();
    waiting.join();
    EXPECT_EQ(e.GetMessage(), L"The thread serving this request has ended.");
    EXPECT_EQ(e.GetCallStack(), "CWUIThread::GetParam\n");
    ASSERT_TRUE(server.Join(10s));
    EXPECT_EQ(served, 1);
    EXPECT_EQ(server.exits, 1);

    EXPECT_EQ(ErrorOf([&] { server.SetParam(1, true); }).GetMessage(), L"The thread serving this request has ended.");
    EXPECT_FALSE(server.PutMessage(TQMSG_TEST));
    EXPECT_FALSE(server.SetParamNoWait(4, CKRect { 0, 0, 10, 10 }));
    EXPECT_FALSE(server.PostToUIInbox([] {}));
}

// At shutdown the threads quit one after the other, so a request to one
// that has already quit fails: that is no error to report once the requester
// knows the shutdown has begun. Its other errors are still reported.
TEST_F(UIThreadTest, ARequestToAThreadThatQuitIsNotReportedOnceShutdownIsAnnounced)
{
    ServerThread server;
    ServerThread requester;
    requester.own = [&](const CWThreadQueueMessage& message) {
        if (message.param == 1)
            throw CKError("Error receiving data.");
        int i;
        server.GetParam(1, i);
    };
    ASSERT_TRUE(server.Start());
    ASSERT_TRUE(requester.Start());
    server.PutMessage(TQMSG_QUIT);
    ASSERT_TRUE(server.Join(10s));

    requester.PutMessage(TQMSG_TEST, 0);  // before the announcement: reported
    ASSERT_TRUE(Eventually([&] { return presenter.Errors().size() == 1; }));
    requester.AnnounceShutdown();
    requester.PutMessage(TQMSG_TEST, 0);
    requester.PutMessage(TQMSG_TEST, 1);
    requester.PutMessage(TQMSG_QUIT);
    ASSERT_TRUE(requester.Join(10s));

    const std::vector<CKError> errors = presenter.Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].GetMessage(), L"The thread serving this request has ended.");
    EXPECT_EQ(errors[0].GetCallStack(), "CWUIThread::GetParam\nServerThread::OnIdle\n");
    EXPECT_EQ(errors[1].GetMessage(), L"Error receiving data.");
}

TEST_F(UIThreadTest, AThreadGivenTheEndedThreadsIdIsToldTheThreadHasEnded)
{
    ServerThread server;
    ASSERT_TRUE(server.Start());
    server.PutMessage(TQMSG_QUIT);
    ASSERT_TRUE(server.Join(10s));
    // The system may hand the ended thread's id to the next thread it starts
    // at once; here the caller is given it.
    std::thread caller([&] {
        server.SetOwnerThread(std::this_thread::get_id());
        const CKError e = ErrorOf([&] {
            int i;
            server.GetParam(1, i);
        });
        EXPECT_EQ(e.GetMessage(), L"The thread serving this request has ended.");
        EXPECT_EQ(e.GetCallStack(), "CWUIThread::GetParam\n");
    });
    caller.join();
}

TEST_F(UIThreadTest, AThreadWhoseStartFailedAnswersEveryRequestAtOnce)
{
    for (bool throws : { false, true }) {
        SCOPED_TRACE(throws ? "InitInstance threw" : "InitInstance returned false");
        ServerThread server;
        server.init = [throws]() -> bool {
            if (throws)
                throw CKError("Error creating the plot window.");
            return false;
        };
        ASSERT_TRUE(server.Start());
        ASSERT_TRUE(server.Join(10s));
        const CKError e = ErrorOf([&] {
            float f;
            server.GetParam(3, f);
        });
        EXPECT_EQ(e.GetMessage(), L"The thread serving this request has ended.");
        EXPECT_EQ(e.GetCallStack(), "CWUIThread::GetParam\n");
        EXPECT_TRUE(mainWindow.Messages().empty()) << "no ready from a thread that did not start";
    }
    ASSERT_EQ(presenter.Errors().size(), 1u);
    EXPECT_EQ(presenter.Errors()[0].GetCallStack(), "ServerThread::InitInstance\n");
}

// Nothing posted is dropped: a request type the thread does not serve is
// answered, other unserved entries are reported, and the loop goes on.
TEST_F(UIThreadTest, UnservedMessagesAreAnsweredOrReportedAndTheLoopGoesOn)
{
    ServerThread server;  // serves no requests
    ASSERT_TRUE(server.Start());
    for (const CKError& e : { ErrorOf([&] { server.SetParam(1, 0, 5); }), ErrorOf([&] {
             bool b;
             server.GetParam(1, b);
         }) })
        EXPECT_EQ(e.GetMessage(), L"Unhandled message in thread queue.");

    server.PutMessage(99);
    server.SetParamNoWait(4, CKRect { 1, 2, 3, 4 });
    server.PutMessage(TQMSG_GET_PARAM, 0);
    ASSERT_TRUE(Eventually([&] { return presenter.Errors().size() == 3; }));
    const std::vector<CKError> shown = presenter.Errors();
    EXPECT_EQ(shown[0].GetMessage(), L"Unhandled message in thread queue.");
    EXPECT_EQ(shown[0].GetCallStack(), "ServerThread::OnIdle\n");
    EXPECT_EQ(shown[1].GetMessage(), L"Unhandled message in thread queue.");
    EXPECT_EQ(shown[2].GetMessage(), L"Null pointer to GetSet object.");
    EXPECT_EQ(shown[2].GetCallStack(), "ServerThread::OnMsgGetParam\nServerThread::OnIdle\n");
}

TEST_F(UIThreadTest, SetsThatDoNotWaitCarryACopyOfTheirValue)
{
    ServerThread server;
    std::mutex mutex;
    std::vector<std::tuple<int, int, int, CKRect, int>> seen;
    server.setNoWait = [&](CWGetSetData& r) {
        std::lock_guard lock(mutex);
        seen.emplace_back(r.paramId, r.index, r.valueType, r.rectValue,
            r.recordValue.has_value() ? std::any_cast<int>(r.recordValue) : -1);
    };
    ASSERT_TRUE(server.Start());
    {
        const CKRect rect { 150, 150, 550, 550 };
        EXPECT_TRUE(server.SetParamNoWait(4, rect));
    }
    EXPECT_TRUE(server.SetParamNoWait(8, 2, GSD_TYPE_INT, 12));
    ASSERT_TRUE(Eventually([&] {
        std::lock_guard lock(mutex);
        return seen.size() == 2;
    }));
    EXPECT_EQ(seen[0], std::tuple(4, 0, GSD_TYPE_RECT, (CKRect { 150, 150, 550, 550 }), -1));
    EXPECT_EQ(seen[1], std::tuple(8, 2, GSD_TYPE_INT, CKRect {}, 12));
}

// The engine's self-posted continue: a thread posting to its own full queue
// goes on, and still serves the others' requests.
TEST_F(UIThreadTest, SelfPostsToAFullQueueNeverBlock)
{
    ServerThread server;
    std::atomic<int> continues { 0 };
    server.own = [&](const CWThreadQueueMessage& m) {
        ++continues;
        if (m.param == 0) {
            for (int i = 0; i < 100; ++i)
                server.PutMessage(TQMSG_TEST, 1);
        }
    };
    server.get = [](CWGetSetData& r) {
        r.valueType = GSD_TYPE_INT;
        r.intValue = 5;
    };
    ASSERT_TRUE(server.Start());
    server.PutMessage(TQMSG_TEST, 0);
    int answer = 0;
    server.GetParam(1, answer);
    EXPECT_EQ(answer, 5);
    ASSERT_TRUE(Eventually([&] { return continues == 101; }));

    // Nor may a thread wait on itself.
    server.own = nullptr;
    std::promise<std::wstring> selfWait;
    server.PostToUIInbox([&] {
        selfWait.set_value(ErrorOf([&] {
            int i;
            server.GetParam(1, i);
        }).GetMessage());
    });
    EXPECT_EQ(selfWait.get_future().get(), L"Coding error: a thread cannot wait for its own queue.");
}

TEST_F(UIThreadTest, TheGUIThreadNeverWaitsOnAWorker)
{
    Gate gate;
    ServerThread server;
    server.own = [&](const CWThreadQueueMessage&) { gate.Pass(); };
    ASSERT_TRUE(server.Start());
    CWThreadQueue::SetGUIThread(std::this_thread::get_id());
    server.PutMessage(TQMSG_TEST);
    gate.WaitUntilEntered();

    EXPECT_EQ(ErrorOf([&] { server.SetParam(1, true); }).GetMessage(),
        L"Coding error: the GUI thread must not wait for a worker thread.");
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(server.SetParamNoWait(4, CKRect { i, 0, 1, 1 }));  // past a full ring at once
    gate.Open();
}

TEST_F(UIThreadTest, InboxJobsRunBeforeTheNextQueueMessageEachWithItsOwnErrorBoundary)
{
    Gate gate;
    ServerThread server;
    std::mutex mutex;
    std::vector<std::string> order;
    auto note = [&](std::string what) {
        std::lock_guard lock(mutex);
        order.push_back(std::move(what));
    };
    server.own = [&](const CWThreadQueueMessage& m) {
        if (m.param == 0)
            gate.Pass();
        note("message " + std::to_string(m.param));
    };
    ASSERT_TRUE(server.Start());
    server.PutMessage(TQMSG_TEST, 0);
    gate.WaitUntilEntered();
    server.PutMessage(TQMSG_TEST, 1);
    server.PostToUIInbox([&] { note("job 1"); });
    server.PostToUIInbox([] { throw CKError("Invalid span."); });
    server.PostToUIInbox([&] { note("job 2"); });
    gate.Open();
    ASSERT_TRUE(Eventually([&] {
        std::lock_guard lock(mutex);
        return order.size() == 4;
    }));
    EXPECT_EQ(order, (std::vector<std::string> { "message 0", "job 1", "job 2", "message 1" }));
    ASSERT_EQ(presenter.Errors().size(), 1u);
    EXPECT_EQ(presenter.Errors()[0].GetCallStack(), "ServerThread::OnIdle\n");
}

// A view's input and then a message from the same sender: the input is
// served first even when both come while the worker runs an earlier job of
// its inbox (the geometry the user gave lands before the settings save).
TEST_F(UIThreadTest, AJobPostedBeforeAMessageRunsBeforeIt)
{
    Gate gate;
    ServerThread server;
    std::mutex mutex;
    std::vector<std::string> order;
    auto note = [&](std::string what) {
        std::lock_guard lock(mutex);
        order.push_back(std::move(what));
    };
    server.own = [&](const CWThreadQueueMessage&) { note("message"); };
    ASSERT_TRUE(server.Start());
    server.PostToUIInbox([&] { gate.Pass(); });
    gate.WaitUntilEntered();
    server.PostToUIInbox([&] { note("job"); });
    server.PutMessage(TQMSG_TEST, 1);
    gate.Open();
    ASSERT_TRUE(Eventually([&] {
        std::lock_guard lock(mutex);
        return order.size() == 2;
    }));
    EXPECT_EQ(order, (std::vector<std::string> { "job", "message" }));
}

// Worker to worker: an engine-like thread waits on a plot-like thread that
// copies the block, answers, then fails in its work. The sender has its
// answer; the failure reaches the presenter from the plot thread.
TEST_F(UIThreadTest, AWorkerFailingAfterItsAnswerReportsWhileTheOtherGoesOn)
{
    ServerThread plot;
    plot.set = [&](CWGetSetData& r) {
        const std::vector<float> block = *static_cast<std::vector<float>*>(r.pointerValue);
        plot.RunAfterAnswer([block] {
            if (block.empty())
                throw CKError("Invalid number of input points.", "CWPlotSAWndw::ComputeSpectrum");
        });
    };
    ServerThread engine;
    std::promise<bool> engineDone;
    engine.own = [&](const CWThreadQueueMessage&) {
        std::vector<float> empty;
        plot.SetParam(1, 0, static_cast<void*>(&empty));
        engineDone.set_value(true);
    };
    ASSERT_TRUE(plot.Start());
    ASSERT_TRUE(engine.Start());
    engine.PutMessage(TQMSG_TEST);
    EXPECT_TRUE(engineDone.get_future().get());
    ASSERT_TRUE(Eventually([&] { return presenter.Errors().size() == 1; }));
    EXPECT_EQ(presenter.Errors()[0].GetMessage(), L"Invalid number of input points.");
    EXPECT_EQ(presenter.Errors()[0].GetCallStack(), "CWPlotSAWndw::ComputeSpectrum\nServerThread::OnIdle\n");
}

TEST_F(UIThreadTest, JoinWaitsOnlyUpToItsLimit)
{
    Gate gate;
    ServerThread server;
    server.own = [&](const CWThreadQueueMessage&) { gate.Pass(); };
    ASSERT_TRUE(server.Start());
    server.PutMessage(TQMSG_TEST);
    server.PutMessage(TQMSG_QUIT);
    EXPECT_FALSE(server.Join(20ms));
    gate.Open();
    EXPECT_TRUE(server.Join(10s));
}

// Once a quit is posted, long work gives up at its next check without a
// report, and a request served meanwhile is answered but the work it left
// for after its answer is dropped: the thread ends soon. The thread runs
// under the first 15 characters of the name it was given.
TEST_F(UIThreadTest, AQuitStopsLongWorkSilentlyAndDropsTheWorkAfterAnAnswer)
{
    Gate gate;
    std::atomic<int> workAfterAnswer { 0 };
    std::string name;
    ServerThread server;
    server.SetThreadName("server:a-long-name");
    server.own = [&](const CWThreadQueueMessage&) {
        char own[16] = {};
        pthread_getname_np(pthread_self(), own, sizeof own);
        name = own;
        gate.Pass();
        for (;;)
            CKThreadEnding::Check();
    };
    server.set = [&](CWGetSetData&) { server.RunAfterAnswer([&] { ++workAfterAnswer; }); };
    ASSERT_TRUE(server.Start());
    server.PutMessage(TQMSG_TEST);
    gate.WaitUntilEntered();
    auto setter = std::async(std::launch::async, [&] { server.SetParam(1, true); });
    ASSERT_TRUE(Eventually([&] { return server.GetCount() == 1; }));
    server.PutMessage(TQMSG_QUIT);
    gate.Open();
    EXPECT_TRUE(server.Join(10s));
    EXPECT_NO_THROW(setter.get());
    EXPECT_EQ(workAfterAnswer, 0);
    EXPECT_TRUE(presenter.Errors().empty());
    EXPECT_EQ(name, "server:a-long-n");
}

// Work that shows its own errors, as a plot window's drawing does, shows
// none for giving up because its thread ends; its other errors still show.
TEST_F(UIThreadTest, WorkGivenUpBecauseItsThreadEndsShowsNoError)
{
    Gate gate;
    ServerThread server;
    server.own = [&](const CWThreadQueueMessage&) {
        gate.Pass();
        for (bool gaveUp = false; !gaveUp;) {
            try {
                CKThreadEnding::Check();
            } catch (CKError& e) {
                e.AddTrace("Window::DrawPlot");
                CKErrorDlg::ShowError(e);
                gaveUp = true;
            }
        }
        CKErrorDlg::ShowError(CKError("Invalid resolution bandwidth."));
    };
    ASSERT_TRUE(server.Start());
    server.PutMessage(TQMSG_TEST);
    gate.WaitUntilEntered();
    server.PutMessage(TQMSG_QUIT);
    gate.Open();
    EXPECT_TRUE(server.Join(10s));
    const std::vector<CKError> errors = presenter.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].GetMessageUTF8(), "Invalid resolution bandwidth.");
}

// Several worker threads making requests and posts at once to one server.
TEST_F(UIThreadTest, ManyRequestersOneServer)
{
    constexpr int kRequesters = 4;
    constexpr int kRequests = 500;
    ServerThread server;
    std::atomic<long> posted { 0 };
    server.get = [](CWGetSetData& r) {
        r.valueType = GSD_TYPE_INT;
        r.intValue = r.index * 2;
    };
    server.own = [&](const CWThreadQueueMessage& m) { posted += static_cast<long>(m.param); };
    server.setNoWait = [&](CWGetSetData& r) { posted += r.rectValue.left; };
    ASSERT_TRUE(server.Start());
    std::vector<std::thread> requesters;
    std::atomic<int> wrong { 0 };
    for (int t = 0; t < kRequesters; ++t) {
        requesters.emplace_back([&, t] {
            for (int i = 0; i < kRequests; ++i) {
                int answer = -1;
                server.GetParam(1, t * kRequests + i, answer);
                wrong += answer != 2 * (t * kRequests + i);
                server.PutMessage(TQMSG_TEST, 1);
                server.SetParamNoWait(4, CKRect { 1, 0, 0, 0 });
            }
        });
    }
    for (std::thread& t : requesters)
        t.join();
    EXPECT_EQ(wrong, 0);
    ASSERT_TRUE(Eventually([&] { return posted == 2L * kRequesters * kRequests; }));
}

} // namespace
