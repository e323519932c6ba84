/*
 * Checks the data-file handling that the SIQ, R&S wvh/wvd and Xdat readers share: the errors each
 * raises for a null name, a missing name, a null info pointer or an absent data file, and the read
 * failure when a data file shrinks after its header was read. Each error is caught with
 * CatchError, and both its message and its call stack are compared. A change in either the wording
 * or the method that raises the error therefore fails the test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "iqfiles/CKIQFileInfo.h"
#include "iqfiles/CKReadXdatFile.h"
#include "iqfiles/CKRSWvdhFile.h"
#include "iqfiles/CKSIQFile.h"
#include "iqfiles/tests/IQTestBytes.h"
#include "tests/support/CKCatchError.h"
#include "tests/support/CKTempDir.h"

using iqtest::Int16Pairs;
using iqtest::Wide;

namespace {

// The data file side that the SIQ, R&S wvh/wvd and Xdat readers share: each
// refusal names the format's own data file and carries the reader's trace.
struct Refusal
{
    std::function<void()> call;
    // Exact message, compared in UTF-8.
    std::string message;
    // One "Class::Method" line ending in a newline; it is also printed beside a message mismatch
    // to show which case failed.
    std::string callStack;
};

void ExpectRefusals(const std::vector<Refusal>& cases)
{
    for (const Refusal& c : cases) {
        // Every call in a case list is expected to throw; the returned error is then compared
        // field by field.
        const CKError e = CatchError(c.call);
        EXPECT_EQ(e.GetMessageUTF8(), c.message) << c.callStack;
        EXPECT_EQ(e.GetCallStack(), c.callStack);
    }
}

// The refusals every reader gives before and after it has a name.
template <class Reader>
void ExpectNameRefusals(const std::string& className, const std::string& dataName, const std::string& kind)
{
    // A reader never given a name, so each name check fires before any file is touched.
    Reader fresh;
    CKIQFileInfo info;
    // Shared prefix; each case appends the name of the method that was called.
    const std::string noName = "Programming error: file name must be set before calling ";
    ExpectRefusals({
        { [&] { fresh.SetFileName(nullptr); }, "Null pointer to file name.", className + "::SetFileName\n" },
        { [&] { fresh.OpenDataFile(); }, noName + "OpenDataFile().", className + "::OpenDataFile\n" },
        { [&] { fresh.GetFileInfo(&info); }, noName + "GetFileInfo().", className + "::GetFileInfo\n" },
        { [&] { fresh.GetFileInfo(nullptr); }, "Null pointer to file info.", className + "::GetFileInfo\n" },
    });
    // A name whose data file is missing.
    fresh.SetFileName(Wide(dataName).c_str());
    // With a name set, OpenDataFile gets past the name check and fails on the file itself; the
    // message ends with the path exactly as given.
    ExpectRefusals({
        { [&] { fresh.OpenDataFile(); }, "Error opening " + kind + ": " + dataName, className + "::OpenDataFile\n" },
    });
}

// Each reader is named by its own data file in a fresh, empty temporary folder, so none of these
// files exist.
TEST(CKCaptureDataFile, RefusalsNameTheFormatsDataFile)
{
    CKTempDir dir;
    ExpectNameRefusals<CKSIQFile>("CKSIQFile", dir.File("c.siqd"), "SIQ data file");
    ExpectNameRefusals<CKRSWvdhFile>("CKRSWvdhFile", dir.File("c.wvd"), "R&S wvd data file");
    ExpectNameRefusals<CKReadXdatFile>("CKReadXdatFile", dir.File("c.xdat"), "Xdat data file");
}

// A data file cut short after the header was read fails the read, which
// keeps no samples.
TEST(CKCaptureDataFile, ADataFileCutShortFailsTheRead)
{
    CKTempDir dir;
    // Both headers declare 16-bit little-endian samples. They are written once and shared by the
    // two cases.
    CKTempDir::WriteBytes(dir.File("c.siqh"), "RSASIQHT:1,0\nNumberFormat:IQ-Int16\nDataScale:0.0001\n"
                                              "DataEndian:Little\nSampleRate:1000000\nCenterFrequency:0\n"
                                              "AcqBandwidth:0\nTimeRefWallTime:2024-01-02T03:04:05.5\n");
    CKTempDir::WriteBytes(dir.File("c.wvh"), "{TYPE:RAW16LE}{COMPONENTS:IQ}{CLOCK:1000000.0}{FREQUENCY:0.0}"
                                             "{DATE:2024-1-2;03:04:05}");
    CKSIQFile siq;
    CKRSWvdhFile wvdh;
    CKIQFileInfo info;
    // Each case wraps one reader's calls in closures over the shared info, so one loop drives both
    // readers through the same steps.
    const struct {
        std::function<void(const wchar_t*)> name;
        std::function<void()> info;
        std::function<void()> read;
        std::function<const CKCArrayTD*()> data;
        std::string dataFile;
        std::string message;
        std::string callStack;
    } cases[] = {
        { [&](const wchar_t* n) { siq.SetFileName(n); }, [&] { siq.GetFileInfo(&info); }, [&] { siq.ReadData(); },
          [&] { return siq.data.get(); }, dir.File("c.siqd"), "Error reading data from SIQ data file.",
          "CKSIQFile::ReadData\n" },
        { [&](const wchar_t* n) { wvdh.SetFileName(n); }, [&] { wvdh.GetFileInfo(&info); }, [&] { wvdh.ReadData(); },
          [&] { return wvdh.data.get(); }, dir.File("c.wvd"), "Error reading data from R&S wvd data file.",
          "CKRSWvdhFile::ReadData\n" },
    };
    for (const auto& c : cases) {
        // Four int16 values make two IQ pairs, so GetFileInfo counts 2 samples.
        CKTempDir::WriteBytes(c.dataFile, Int16Pairs({ 1, 2, 3, 4 }));
        c.name(Wide(c.dataFile).c_str());
        c.info();
        EXPECT_EQ(info.numSamples, 2);
        // The file shrinks to one pair after the count was taken, so ReadData runs out of data
        // before the second sample.
        CKTempDir::WriteBytes(c.dataFile, Int16Pairs({ 1, 2 }));
        const CKError e = CatchError(c.read);
        EXPECT_EQ(e.GetMessageUTF8(), c.message);
        EXPECT_EQ(e.GetCallStack(), c.callStack);
        // data() must still return an object after the failure, and that object holds none of the
        // samples.
        EXPECT_EQ(c.data()->GetNumPoints(), 0);
    }
}

} // namespace
