#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "core/CKAppSettings.h"
#include "iqfiles/CKIQDataRecord.h"
#include "iqfiles/CKIQFileInfo.h"
#include "iqfiles/tests/DataMgrTestFiles.h"
#include "tests/support/CKCatchError.h"
#include "tests/support/CKRecordingMainWindowSink.h"
#include "tests/support/CKRecordingPresenter.h"
#include "tests/support/CKTempDir.h"
#include "tests/support/CKWatchdog.h"

// Runs the requests of a test in a client thread of their own.
template <class Requests>
void AsClient(Requests requests)
{
    std::thread client(requests);
    client.join();
}

// A data manager thread for one test: started with a new manager, asked to
// quit and joined at the end.
template <class Thread, class Manager>
struct RunningDataMgr
{
    RunningDataMgr() { EXPECT_TRUE(thread.Start()); }
    ~RunningDataMgr()
    {
        thread.PutMessage(TQMSG_QUIT);
        EXPECT_TRUE(thread.Join(std::chrono::seconds(30)));
    }

    Thread thread { std::make_unique<Manager>() };
};

// A request that must fail with message and callStack.
struct DataMgrRefusal
{
    std::function<void()> request;
    std::string message;
    std::string callStack;
};

// What the tests of both data manager threads share: the running thread, the
// recorders of its main window messages and shown errors, the test files and
// a settings file "s.config" in a folder of its own.
template <class Thread, class Manager>
struct DataMgrThreadFixture : ::testing::Test
{
    // The date-time a whole read starts with: kept only by the formats
    // without one of their own.
    static inline const CKDateTime marker { { 9, 9, 1999 }, { 9, 9, 9.0 } };

    CKWatchdog watchdog;
    CKRecordingMainWindowSink sink;
    CKRecordingPresenter presenter;
    DataMgrTestFiles files;
    CKTempDir dir;
    CKAppSettings settings;
    RunningDataMgr<Thread, Manager> running;
    Thread& thread = running.thread;

    DataMgrThreadFixture() { settings.SetFileName(dir.File("s.config")); }

    static CKIQDataRecord WholeRead()
    {
        CKIQDataRecord record;
        record.blockRead = false;
        record.sampleRate = -1;
        record.centerFreq = -1;
        record.data->dateTime = marker;
        return record;
    }

    // Posts a settings message and waits for its done message.
    void Run(int message, int done)
    {
        thread.PutMessage(message, reinterpret_cast<uintptr_t>(&settings));
        ASSERT_TRUE(sink.WaitFor([&](const std::vector<CWMainWindowMessage>& messages) {
            return !messages.empty() && messages.back().message == done;
        }));
        EXPECT_EQ(sink.Messages().back().thread, &thread);
    }

    // Each request fails with its message and call stack.
    static void ExpectRefusals(std::span<const DataMgrRefusal> cases)
    {
        for (const auto& c : cases) {
            const CKError e = CatchError(c.request);
            EXPECT_EQ(e.GetMessageUTF8(), c.message) << c.callStack;
            EXPECT_EQ(e.GetCallStack(), c.callStack);
        }
    }

    // The information and the whole read of the file of case c.
    static void ExpectInfo(const DataMgrFormatCase& c, const CKIQFileInfo& info)
    {
        EXPECT_EQ(info.numSamples, c.numSamples);
        EXPECT_DOUBLE_EQ(info.sampleRate, c.infoRate);
        EXPECT_EQ(info.centerFreq, c.infoCenter);
    }

    static void ExpectWholeRead(const DataMgrFormatCase& c, const CKIQDataRecord& record)
    {
        EXPECT_EQ(record.numSamplesInFile, c.numSamples);
        EXPECT_DOUBLE_EQ(record.sampleRate, c.recordRate);
        EXPECT_EQ(record.centerFreq, c.recordCenter);
        ASSERT_EQ(record.data->GetNumPoints(), c.numSamples);
        EXPECT_DOUBLE_EQ(record.data->GetSampleRate(), c.samplesRate);
        EXPECT_FLOAT_EQ(record.data->GetData()[0].re, c.first.re);
        EXPECT_FLOAT_EQ(record.data->GetData()[0].im, c.first.im);
        EXPECT_EQ(record.data->dateTime == marker, c.keepsDateTime);
    }
};
