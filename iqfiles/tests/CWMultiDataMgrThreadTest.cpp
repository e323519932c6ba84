/*
 * Drives the multi-file data manager, which keeps four file slots indexed 0 to 3, through its
 * thread's parameter calls and checks values, records and errors. Each slot has its own active
 * flag, text type, rate, center frequency and file name, while the DPG normalise flag has no slot
 * and serves all of them. Unlike the single manager, a text file named without a text type gets
 * its type at the next information request. Tests cover slot independence, index and no-file
 * refusals with full stacks, each format's whole read, and messages naming the file and
 * transmitter. They also cover non-finite or empty waveforms, block reads, text-type rules and
 * settings save and recall.
 */
#include "iqfiles/CWMultiDataMgrThread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "core/CKUtf8.h"
#include "iqfiles/tests/DataMgrThreadFixture.h"

using iqtest::Bytes;

namespace {

struct MultiDataMgrFixture : DataMgrThreadFixture<CWMultiDataMgrThread, CKMultiDataMgr>
{
    // Every helper takes the slot index k, so tests can address different slots side by side.
    void Name(int k, const std::string& file) { thread.SetParam(MULTIDATAMGR_PARAM_IQ_FILE_NAME, k, files.Name(file)); }
    int Get(int id, int k)
    {
        int value = -1;
        thread.GetParam(id, k, value);
        return value;
    }
    // Besides returning the slot's information, this request settles the type of a text file that
    // was named before a text type was given.
    CKIQFileInfo Info(int k)
    {
        return thread.GetParamRecord<CKIQFileInfo>(MULTIDATAMGR_PARAM_IQ_FILE_INFO, k, GSD_TYPE_FILE_INFO_PTR);
    }
    void Read(CKIQDataRecord& record, int k) { thread.SetParam(MULTIDATAMGR_PARAM_READ_FILE_DATA, k, &record); }
};

TEST_F(MultiDataMgrFixture, EveryParameterSetsAndGets)
{
    AsClient([&] {
        // Slot 3 is the last valid index, and slot 0 is checked at the end to show nothing spread
        // to it.
        const int k = 3;
        thread.SetParam(MULTIDATAMGR_PARAM_FILE_ACTIVE, k, true);
        thread.SetParam(MULTIDATAMGR_PARAM_TXT_FILE_TYPE, k, MULTIDATAMGR_FILE_GENERIC_TXT_IQ);
        thread.SetParam(MULTIDATAMGR_PARAM_TXT_FILE_TYPE, k, MULTIDATAMGR_FILE_IQTXT);   // below 6: ignored
        thread.SetParam(MULTIDATAMGR_PARAM_TXT_FILE_TYPE, k, MULTIDATAMGR_FILE_RS_WVDH); // above 13: ignored
        thread.SetParam(MULTIDATAMGR_PARAM_TXT_SAMPLE_RATE, k, 2.5e6);
        thread.SetParam(MULTIDATAMGR_PARAM_TXT_CENTER_FREQ, k, 9.5e8);
        // The normalise flag takes no slot argument and applies to the whole manager.
        thread.SetParam(MULTIDATAMGR_PARAM_NORMALIZE_DPG_DATA, true);
        Name(k, "a.iqbin");

        bool active = false;
        thread.GetParam(MULTIDATAMGR_PARAM_FILE_ACTIVE, k, active);
        EXPECT_TRUE(active);
        EXPECT_EQ(Get(MULTIDATAMGR_PARAM_TXT_FILE_TYPE, k), MULTIDATAMGR_FILE_GENERIC_TXT_IQ);
        double rate = 0, freq = 0;
        thread.GetParam(MULTIDATAMGR_PARAM_TXT_SAMPLE_RATE, k, rate);
        thread.GetParam(MULTIDATAMGR_PARAM_TXT_CENTER_FREQ, k, freq);
        EXPECT_EQ(rate, 2.5e6);
        EXPECT_EQ(freq, 9.5e8);
        EXPECT_EQ(Get(MULTIDATAMGR_PARAM_INPUT_FILE_TYPE, k), MULTIDATAMGR_FILE_IQBIN);
        std::wstring name, root;
        thread.GetParam(MULTIDATAMGR_PARAM_IQ_FILE_NAME, k, name);
        thread.GetParam(MULTIDATAMGR_PARAM_ROOT_FILE_NAME, k, root);
        EXPECT_EQ(name, files.Name("a.iqbin"));
        // The root name is the stem of the named file without its extension.
        EXPECT_EQ(root, L"a");
        bool normalize = false;
        thread.GetParam(MULTIDATAMGR_PARAM_NORMALIZE_DPG_DATA, normalize);
        EXPECT_TRUE(normalize);
        EXPECT_EQ(Info(k).numSamples, 2);
        CKIQDataRecord record = WholeRead();
        Read(record, k);
        EXPECT_EQ(record.data->GetNumPoints(), 2);
        // Other slots keep their own values.
        EXPECT_EQ(Get(MULTIDATAMGR_PARAM_TXT_FILE_TYPE, 0), MULTIDATAMGR_FILE_NONE);
        thread.GetParam(MULTIDATAMGR_PARAM_IQ_FILE_NAME, 0, name);
        EXPECT_EQ(name, L"");
    });
}

TEST_F(MultiDataMgrFixture, ModFileInfoIsTheIQBinHeaderExtraCopy)
{
    // A 1024-byte block with marker values at its start and at offset 48 is built into the binary
    // file, so its copy can be compared byte for byte.
    std::string extra(1024, '\0');
    extra.replace(0, 12, Bytes<int32_t>(3) + Bytes<int32_t>(9) + Bytes<int32_t>(77));
    extra.replace(48, 4, Bytes<int32_t>(5));
    files.Put("v2.iqbin", Bytes<int32_t>(2) + Bytes<int32_t>(1) + Bytes(1e6) + Bytes(0.0) + Bytes(0.0) + extra
                              + Bytes(1.0f) + Bytes(0.0f));
    AsClient([&] {
        Name(0, "v2.iqbin");
        // Slot 1 holds a text file of another format, to show that the mod record is kept per
        // slot.
        Name(1, "vsa.txt");
        thread.SetParam(MULTIDATAMGR_PARAM_TXT_FILE_TYPE, 1, MULTIDATAMGR_FILE_AGILENT_VSA_TXT);
        // The information request comes first. The copy is compared over its first 52 bytes, which
        // is offset 48 plus four and so spans every marker.
        Info(0);
        const auto mod = thread.GetParamRecord<CKModFileInfo>(MULTIDATAMGR_PARAM_MOD_FILE_INFO, 0, GSD_TYPE_VOID_PTR);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(mod.Bytes()), 52), extra.substr(0, 52));
        // Other formats answer a reset record.
        const auto other = thread.GetParamRecord<CKModFileInfo>(MULTIDATAMGR_PARAM_MOD_FILE_INFO, 1, GSD_TYPE_VOID_PTR);
        const CKModFileInfo reset;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(other.Bytes()), CKModFileInfo::size),
                  std::string(reinterpret_cast<const char*>(reset.Bytes()), CKModFileInfo::size));
    });
}

TEST_F(MultiDataMgrFixture, RefusalsCarryTheirFullTraces)
{
    const std::string get = "CWMultiDataMgrThread::OnMsgGetParam\nCWUIThread::GetParam\n";
    const std::string set = "CWMultiDataMgrThread::OnMsgSetParam\nCWUIThread::SetParam\n";
    const std::string invalid = "Invalid file index.";
    // Slot 2 is reported as transmitter 3, because transmitter numbers are the slot index plus
    // one.
    const std::string noFile = "No input file selected.\nTransmitter 3 has no file.";
    const std::string unknown = "Unknown parameter type.";
    CKIQDataRecord record;
    bool flag = false;
    double value = 0;
    std::wstring text;
    // The index check comes before any file check: slots 4 and -1 fail with the index message,
    // raised by the getter or setter named at the top of each stack.
    const DataMgrRefusal cases[] = {
        { [&] { Get(99, 0); }, unknown, get },
        { [&] { thread.SetParam(99, 0, 1); }, unknown, set },
        { [&] { thread.GetParam(MULTIDATAMGR_PARAM_READ_FILE_DATA, 0, flag); }, unknown, get },
        { [&] { thread.SetParam(MULTIDATAMGR_PARAM_INPUT_FILE_TYPE, 0, 1); }, unknown, set },
        { [&] { thread.SetParam(MULTIDATAMGR_PARAM_IQ_FILE_INFO, 0, 1); }, unknown, set },
        { [&] { thread.SetParam(MULTIDATAMGR_PARAM_ROOT_FILE_NAME, 0, L"x"); }, unknown, set },
        { [&] { thread.GetParam(MULTIDATAMGR_PARAM_FILE_ACTIVE, 4, flag); }, invalid,
          "CKMultiDataMgr::GetIsFileActive\n" + get },
        { [&] { thread.SetParam(MULTIDATAMGR_PARAM_FILE_ACTIVE, -1, true); }, invalid,
          "CKMultiDataMgr::SetIsFileActive\n" + set },
        { [&] { Get(MULTIDATAMGR_PARAM_TXT_FILE_TYPE, -1); }, invalid, "CKMultiDataMgr::GetTxtFileType\n" + get },
        { [&] { thread.SetParam(MULTIDATAMGR_PARAM_TXT_FILE_TYPE, 4, 9); }, invalid,
          "CKMultiDataMgr::SetTxtFileType\n" + set },
        { [&] { thread.GetParam(MULTIDATAMGR_PARAM_TXT_SAMPLE_RATE, 4, value); }, invalid,
          "CKMultiDataMgr::GetTxtSampleRate\n" + get },
        { [&] { thread.SetParam(MULTIDATAMGR_PARAM_TXT_SAMPLE_RATE, -1, 1.0); }, invalid,
          "CKMultiDataMgr::SetTxtSampleRate\n" + set },
        { [&] { thread.GetParam(MULTIDATAMGR_PARAM_TXT_CENTER_FREQ, -1, value); }, invalid,
          "CKMultiDataMgr::GetTxtCenterFreq\n" + get },
        { [&] { thread.SetParam(MULTIDATAMGR_PARAM_TXT_CENTER_FREQ, 4, 1.0); }, invalid,
          "CKMultiDataMgr::SetTxtCenterFreq\n" + set },
        { [&] { Get(MULTIDATAMGR_PARAM_INPUT_FILE_TYPE, 4); }, invalid, "CKMultiDataMgr::GetInputFileType\n" + get },
        { [&] { thread.GetParam(MULTIDATAMGR_PARAM_IQ_FILE_NAME, -1, text); }, invalid,
          "CKMultiDataMgr::GetIQFileName\n" + get },
        { [&] { thread.SetParam(MULTIDATAMGR_PARAM_IQ_FILE_NAME, 4, L"x.iqbin"); }, invalid,
          "CKMultiDataMgr::SetIQFileName\n" + set },
        { [&] { thread.GetParam(MULTIDATAMGR_PARAM_ROOT_FILE_NAME, 4, text); }, invalid,
          "CKMultiDataMgr::GetRootFileName\n" + get },
        { [&] { Info(-1); }, invalid, "CKMultiDataMgr::GetIQFileInfo\n" + get },
        { [&] { thread.GetParamRecord<CKModFileInfo>(MULTIDATAMGR_PARAM_MOD_FILE_INFO, 4, GSD_TYPE_VOID_PTR); },
          invalid, "CKMultiDataMgr::GetModFileInfo\n" + get },
        { [&] { Read(record, 4); }, invalid, "CKMultiDataMgr::ReadFileData\n" + set },
        // Slot 0 has a file, slot 2 has none.
        { [&] { Info(2); }, noFile, "CKMultiDataMgr::GetIQFileInfo\n" + get },
        { [&] { thread.GetParamRecord<CKModFileInfo>(MULTIDATAMGR_PARAM_MOD_FILE_INFO, 2, GSD_TYPE_VOID_PTR); },
          noFile, "CKMultiDataMgr::GetModFileInfo\n" + get },
        { [&] { Read(record, 2); }, noFile, "CKMultiDataMgr::ReadFileData\n" + set },
        { [&] { thread.SetParam(MULTIDATAMGR_PARAM_READ_FILE_DATA, 0, static_cast<CKIQDataRecord*>(nullptr)); },
          "Null pointer to input data.", "CKMultiDataMgr::ReadFileData\n" + set },
    };
    // Only slot 0 gets a file, so slot 2 hits the no-file message while slot 0 reaches the
    // null-pointer check.
    AsClient([&] {
        Name(0, "a.iqbin");
        ExpectRefusals(cases);
    });
}

TEST_F(MultiDataMgrFixture, InformationThenWholeReadOfEveryFormat)
{
    const double rate = 2e6, center = 5e8;
    const DataMgrFormatCase cases[] = {
        { "a.iqbin", 0, MULTIDATAMGR_FILE_IQBIN, 2, 1e6, 2.4e9, 1e6, 2.4e9, 1e6, { 1, -1 }, false },
        { "a.iqtxt", 0, MULTIDATAMGR_FILE_IQTXT, 2, 1e6, 2.4e9, 1e6, 2.4e9, 1e6, { 1, -1 }, false },
        { "a.wv", 0, MULTIDATAMGR_FILE_RS_WV, 2, 1e6, 2.4e9, 1e6, 2.4e9, 1e6, { 1, 0 }, false },
        { "cap.wvd", 0, MULTIDATAMGR_FILE_RS_WVDH, 2, 1e6, 2.4e9, 1e6, 2.4e9, 1e6, { 1, 0 }, false },
        { "cap.siqh", 0, MULTIDATAMGR_FILE_SIQ, 2, 1e6, 2.4e9, 1e6, 2.4e9, 1e6, { 1, 0 }, false },
        { "ag.bin", 0, MULTIDATAMGR_FILE_AGILENT_BIN, 2, 1e6, 1e9, 1e6, 1e9, 1e6, { 0.5, -0.5 }, true },
        { "vsa.txt", 6, MULTIDATAMGR_FILE_AGILENT_VSA_TXT, 2, 1e6, 1e9, 1e6, 1e9, 1e6, { 0.1f, 0.2f }, true },
        { "adi.txt", 7, MULTIDATAMGR_FILE_ADI_VSA_TXT, 2, 1e6, 1e9, 1e6, 1e9, 1e6, { 0.5, -0.25 }, true },
        { "adiusec.txt", 8, MULTIDATAMGR_FILE_ADI_VSA_TXT_USEC, 2, 1e6, 1e9, 1e6, 1e9, 1e6, { 0.5, -0.25 }, true },
        { "iq.txt", 9, MULTIDATAMGR_FILE_GENERIC_TXT_IQ, 2, rate, center, -1, -1, rate, { 0.1f, 0.2f }, true },
        { "tiq.txt", 10, MULTIDATAMGR_FILE_GENERIC_TXT_TIQ, 3, 1000, center, 1000, center, 1000, { 0.1f, 0.2f }, true },
        { "tiq.csv", 11, MULTIDATAMGR_FILE_GENERIC_CSV_TIQ, 3, 1000, center, 1000, center, 1000, { 0.1f, 0.2f }, true },
        { "dpg.txt", 12, MULTIDATAMGR_FILE_ADI_DPG_TXT_INTERLEAVED, 2, rate, center, -1, -1, rate, { 100, -200 }, true },
        { "dpg.txt", 13, MULTIDATAMGR_FILE_ADI_DPG_TXT_BLOCKS, 2, rate, center, -1, -1, rate, { 100, 300 }, true },
    };
    AsClient([&] {
        const int k = 1;
        thread.SetParam(MULTIDATAMGR_PARAM_TXT_SAMPLE_RATE, k, rate);
        thread.SetParam(MULTIDATAMGR_PARAM_TXT_CENTER_FREQ, k, center);
        for (const DataMgrFormatCase& c : cases) {
            SCOPED_TRACE(c.file + std::string(" text type ") + std::to_string(c.txtType));
            // Text type 0 lies outside the accepted 6 to 13, so it is ignored and the slot keeps
            // the previous row's type, which binary names do not use. dpg.txt appears twice and is
            // read interleaved under 12 and in blocks under 13.
            thread.SetParam(MULTIDATAMGR_PARAM_TXT_FILE_TYPE, k, c.txtType);
            Name(k, c.file);
            EXPECT_EQ(Get(MULTIDATAMGR_PARAM_INPUT_FILE_TYPE, k), c.type);
            ExpectInfo(c, Info(k));
            CKIQDataRecord record = WholeRead();
            Read(record, k);
            ExpectWholeRead(c, record);
            // Records of these formats carry no date, unlike the xdat file below.
            EXPECT_EQ(record.dateTime, CKDateTime {});
        }
    });
}

// Every error of a slot's file names the file and the slot's transmitter
// below the reader's own message, whatever the format.
TEST_F(MultiDataMgrFixture, FileErrorsNameTheFileAndTheTransmitter)
{
    // None of these files exists, so each information request fails at opening with the reader's
    // own message, and slot 1 is reported as transmitter 2.
    const struct {
        const char* file;
        const char* message;
    } cases[] = {
        { "missing.iqbin", "Error opening IQ binary input file." },
        { "missing.iqtxt", "Error opening IQTxt input file." },
        { "missing.wvd", "Error opening R&S wvh header file." },
        { "missing.siqh", "Error opening SIQ header file." },
    };
    AsClient([&] {
        for (const auto& c : cases) {
            Name(1, c.file);
            const std::string named = "\nTransmitter 2 file: " + CKUtf8::Encode(files.Name(c.file));
            const CKError e = CatchError([&] { Info(1); });
            EXPECT_EQ(e.GetMessageUTF8(), c.message + named);
            EXPECT_TRUE(e.GetCallStack().ends_with(
                "CKMultiDataMgr::GetIQFileInfo\nCWMultiDataMgrThread::OnMsgGetParam\nCWUIThread::GetParam\n"))
                << e.GetCallStack();
        }
        // A read names the file too, and each slot its own transmitter.
        Name(3, "a.iqbin");
        // Slot 3 gets a valid file but no information request, so the read trips the reader's
        // ordering check and names transmitter 4.
        CKIQDataRecord record = WholeRead();
        EXPECT_EQ(CatchError([&] { Read(record, 3); }).GetMessageUTF8(),
            "Programming error: ReadFileParams() must be called prior to ReadFromFile().\nTransmitter 4 file: "
                + CKUtf8::Encode(files.Name("a.iqbin")));
    });
}

// A sample whose I or Q is infinite or undefined would make the waveform's
// peak useless: the read is refused, naming the first such sample by its
// index in the file and the file, and the record keeps what it held. A file
// of no samples says so.
TEST_F(MultiDataMgrFixture, WaveformsWithSamplesThatAreNotFiniteOrNoneAreRefused)
{
    using iqtest::Bytes;
    const auto iqbin = [](float i2, float q3) {
        return Bytes<int32_t>(1) + Bytes<int32_t>(4) + Bytes(1e6) + Bytes(0.0) + Bytes(2.4e9) + Bytes(0.5f)
            + Bytes(0.0f) + Bytes(0.25f) + Bytes(0.0f) + Bytes(i2) + Bytes(0.0f) + Bytes(0.5f) + Bytes(q3);
    };
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    files.Put("inf.iqbin", iqbin(inf, 0.5f));
    files.Put("nan.iqbin", iqbin(0.5f, nan));
    files.Put("inf.iqtxt", "IQTxt v1\nNumSamples 3\nSampleRate 1000000\nCenterFreq 0\n0.5 0\n0 -inf\nnan 0\n");
    // This two-row file is read under the generic I/Q text type given to slot 0 below.
    files.Put("nan.txt", "0.1,0.2\nnan,0.4\n");
    files.Put("empty.iqbin", Bytes<int32_t>(1) + Bytes<int32_t>(0) + Bytes(1e6) + Bytes(0.0) + Bytes(2.4e9));
    const std::string notFinite = "The file holds a sample that is not a finite number.\n";
    const struct {
        const char* file;
        int64_t firstSample;   // -1: the whole file
        std::string message;
    } cases[] = {
        { "inf.iqbin", -1, notFinite + "Sample 2 (counted from 0): I = inf, Q = 0." },
        { "nan.iqbin", -1, notFinite + "Sample 3 (counted from 0): I = 0.5, Q = nan." },
        { "inf.iqbin", 1, notFinite + "Sample 2 (counted from 0): I = inf, Q = 0." },
        { "inf.iqtxt", -1, notFinite + "Sample 1 (counted from 0): I = 0, Q = -inf." },
        { "nan.txt", -1, notFinite + "Sample 1 (counted from 0): I = nan, Q = 0.4." },
        { "empty.iqbin", -1, "Error allocating memory.\nThe file holds no samples." },
    };
    AsClient([&] {
        thread.SetParam(MULTIDATAMGR_PARAM_TXT_FILE_TYPE, 0, MULTIDATAMGR_FILE_GENERIC_TXT_IQ);
        thread.SetParam(MULTIDATAMGR_PARAM_TXT_SAMPLE_RATE, 0, 1e6);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.file + std::string(" from ") + std::to_string(c.firstSample));
            // Each case first loads a good file into the record, so the check after the failure
            // shows the record still holds that file's first sample, I = 1.
            Name(0, "a.iqbin");
            Info(0);
            CKIQDataRecord record = WholeRead();
            Read(record, 0);
            Name(0, c.file);
            Info(0);
            // A non-negative start asks for a block. The block from 1 still reaches the infinite
            // sample at 2, and the message gives that index in the file, not in the block.
            record.blockRead = c.firstSample >= 0;
            record.firstSample = std::max<int64_t>(c.firstSample, 0);
            record.numSamples = 3;
            EXPECT_EQ(CatchError([&] { Read(record, 0); }).GetMessageUTF8(),
                c.message + "\nTransmitter 1 file: " + CKUtf8::Encode(files.Name(c.file)));
            // After every refusal the record keeps the two samples of a.iqbin.
            ASSERT_EQ(record.data->GetNumPoints(), 2);
            EXPECT_EQ(record.data->GetData()[0].re, 1.0f);
        }
    });
}

TEST_F(MultiDataMgrFixture, XdatIsReadInBlocksOnlyAndDatesTheRecord)
{
    AsClient([&] {
        Name(0, "cap.xdat");
        EXPECT_EQ(Get(MULTIDATAMGR_PARAM_INPUT_FILE_TYPE, 0), MULTIDATAMGR_FILE_XDAT);
        EXPECT_EQ(Info(0).numSamples, 2);
        CKIQDataRecord record = WholeRead();
        // A whole read is refused for xdat, and the message still names the file.
        const CKError e = CatchError([&] { Read(record, 0); });
        EXPECT_EQ(e.GetMessageUTF8(), "Programming error: full reads of xdat files are not supported.\n"
                                      "Transmitter 1 file: " + CKUtf8::Encode(files.Name("cap.xdat")));
        record.blockRead = true;
        // Starting at -1, one point before the file, four points come back though the file holds
        // two, and numSamplesInFile still reports the file's 2.
        record.firstSample = -1;
        record.numSamples = 4;
        Read(record, 0);
        ASSERT_EQ(record.data->GetNumPoints(), 4);
        EXPECT_EQ(record.data->GetData()[1].re, 1.0f);
        EXPECT_EQ(record.numSamplesInFile, 2);
        EXPECT_EQ(record.sampleRate, 1e6);
        // The date comes from the file and is set on both the record and its sample array.
        const CKDateTime february { { 1, 2, 2024 }, { 3, 4, 5.5 } };
        EXPECT_EQ(record.dateTime, february);
        EXPECT_EQ(record.data->dateTime, february);
    });
}

TEST_F(MultiDataMgrFixture, BlockReadsAndTheBlockOfNoSamples)
{
    AsClient([&] {
        Name(0, "cap.siqh");
        Info(0);
        // A plain record asks for samples 1 to 3 of a two-sample file. Three points still come
        // back, and the point after the file's last sample is 0.
        CKIQDataRecord record;
        record.firstSample = 1;
        record.numSamples = 3;
        Read(record, 0);
        ASSERT_EQ(record.data->GetNumPoints(), 3);
        EXPECT_FLOAT_EQ(record.data->GetData()[0].re, -2.0f);
        EXPECT_EQ(record.data->GetData()[1].re, 0.0f);
        EXPECT_EQ(record.numSamplesInFile, 2);
        // A block of no samples resets the record and reads nothing.
        record.firstSample = 1;
        record.numSamples = 0;
        record.data->dateTime = marker;
        Read(record, 0);
        // Every size field drops to 0, including the rate and the start index that was given as 1.
        EXPECT_EQ(record.numSamplesInFile, 0);
        EXPECT_EQ(record.sampleRate, 0.0);
        EXPECT_EQ(record.firstSample, 0);
        EXPECT_EQ(record.data->GetNumPoints(), 0);
    });
}

TEST_F(MultiDataMgrFixture, TextTypesDecideHowTextIsRead)
{
    AsClient([&] {
        // A text file in a slot without a text type has no type and no reader.
        Name(0, "iq.txt");
        EXPECT_EQ(Get(MULTIDATAMGR_PARAM_INPUT_FILE_TYPE, 0), MULTIDATAMGR_FILE_NONE);
        const std::string named = "\nTransmitter 1 file: " + CKUtf8::Encode(files.Name("iq.txt"));
        CKError e = CatchError([&] { Info(0); });
        EXPECT_EQ(e.GetMessageUTF8(), "Unsupported input file type." + named);
        EXPECT_EQ(e.GetCallStack(),
                  "CKMultiDataMgr::GetIQFileInfo\nCWMultiDataMgrThread::OnMsgGetParam\nCWUIThread::GetParam\n");
        CKIQDataRecord record = WholeRead();
        EXPECT_EQ(CatchError([&] { Read(record, 0); }).GetMessageUTF8(), "Unsupported input file type." + named);
        // A text type given later is taken by the next information request.
        thread.SetParam(MULTIDATAMGR_PARAM_TXT_FILE_TYPE, 0, MULTIDATAMGR_FILE_GENERIC_TXT_IQ);
        thread.SetParam(MULTIDATAMGR_PARAM_TXT_SAMPLE_RATE, 0, 1e6);
        EXPECT_EQ(Get(MULTIDATAMGR_PARAM_INPUT_FILE_TYPE, 0), MULTIDATAMGR_FILE_NONE);
        EXPECT_EQ(Info(0).sampleRate, 1e6);
        EXPECT_EQ(Get(MULTIDATAMGR_PARAM_INPUT_FILE_TYPE, 0), MULTIDATAMGR_FILE_GENERIC_TXT_IQ);
        Read(record, 0);
        EXPECT_EQ(record.data->GetSampleRate(), 1e6);

        // DPG text needs the slot's sample rate, in both requests.
        thread.SetParam(MULTIDATAMGR_PARAM_TXT_FILE_TYPE, 1, MULTIDATAMGR_FILE_ADI_DPG_TXT_INTERLEAVED);
        Name(1, "dpg.txt");
        // Both requests run through one loop, so they are held to the same message and the same
        // innermost frames.
        for (const std::function<void()>& request :
             { std::function<void()>([&] { Info(1); }), std::function<void()>([&] { Read(record, 1); }) }) {
            e = CatchError(request);
            EXPECT_EQ(e.GetMessageUTF8(), "Sample rate being set to an invalid value.\nTransmitter 2 file: "
                                          + CKUtf8::Encode(files.Name("dpg.txt")));
            // rfind at position 0 checks that the stack starts with the reader's rate setter
            // followed by some manager function.
            EXPECT_EQ(e.GetCallStack().rfind("CKADIDpgTxtFile::SetFileSampleRate\nCKMultiDataMgr::", 0), 0u);
        }
        // Normalised DPG samples peak at 1.
        thread.SetParam(MULTIDATAMGR_PARAM_TXT_SAMPLE_RATE, 1, 1e3);
        // The manager-wide normalise flag takes effect on slot 1's next read.
        thread.SetParam(MULTIDATAMGR_PARAM_NORMALIZE_DPG_DATA, true);
        Read(record, 1);
        // Each value is divided by the same peak. This file's first sample has Q = -200 unscaled,
        // and with a peak of 400, as im[1] = 1 shows, it becomes -0.5.
        EXPECT_FLOAT_EQ(record.data->GetData()[1].im, 1.0f);
        EXPECT_FLOAT_EQ(record.data->GetData()[0].im, -0.5f);

        // Microsecond ADI text, then the same file as plain ADI text.
        thread.SetParam(MULTIDATAMGR_PARAM_TXT_FILE_TYPE, 2, MULTIDATAMGR_FILE_ADI_VSA_TXT_USEC);
        Name(2, "adiusec.txt");
        // The microsecond type reads this file at a rate 1e6 times that of plain ADI text.
        EXPECT_EQ(Info(2).sampleRate, 1e6);
        thread.SetParam(MULTIDATAMGR_PARAM_TXT_FILE_TYPE, 2, MULTIDATAMGR_FILE_ADI_VSA_TXT);
        Name(2, "adiusec.txt");
        EXPECT_EQ(Info(2).sampleRate, 1.0);
        Read(record, 2);
        EXPECT_EQ(record.sampleRate, 1.0);
    });
}

TEST_F(MultiDataMgrFixture, AnEmptyNameKeepsRootAndType)
{
    AsClient([&] {
        Name(3, "a.wv");
        // An empty name clears only the name: the root and input type stay from a.wv, yet the slot
        // counts as having no file.
        thread.SetParam(MULTIDATAMGR_PARAM_IQ_FILE_NAME, 3, L"");
        std::wstring name, root;
        thread.GetParam(MULTIDATAMGR_PARAM_IQ_FILE_NAME, 3, name);
        thread.GetParam(MULTIDATAMGR_PARAM_ROOT_FILE_NAME, 3, root);
        EXPECT_EQ(name, L"");
        EXPECT_EQ(root, L"a");
        EXPECT_EQ(Get(MULTIDATAMGR_PARAM_INPUT_FILE_TYPE, 3), MULTIDATAMGR_FILE_RS_WV);
        EXPECT_EQ(CatchError([&] { Info(3); }).GetMessageUTF8(), "No input file selected.\nTransmitter 4 has no file.");
    });
}

// The settings chain: the lines of every slot in order, and a recall.
using MultiDataMgrSettings = MultiDataMgrFixture;

TEST_F(MultiDataMgrSettings, SavesEverySlotInOrder)
{
    AsClient([&] {
        Name(0, "a.iqbin");
        thread.SetParam(MULTIDATAMGR_PARAM_FILE_ACTIVE, 0, true);
        thread.SetParam(MULTIDATAMGR_PARAM_TXT_FILE_TYPE, 2, MULTIDATAMGR_FILE_GENERIC_TXT_IQ);
        thread.SetParam(MULTIDATAMGR_PARAM_TXT_SAMPLE_RATE, 2, 1e6);
        thread.SetParam(MULTIDATAMGR_PARAM_TXT_CENTER_FREQ, 3, 2.4e9);
    });
    // The settings store is emptied first, so the file holds only this manager's lines.
    settings.ResetContents();
    Run(TQMSG_SAVE_SETTINGS, WMU_SAVE_SETTINGS_DONE);
    // Every slot writes its active flag, text type, rate and center under its own "File k:"
    // prefix, in slot order. Only a slot with a name writes an Input file line, and it comes first
    // among that slot's lines.
    std::string expected = "Settings File v1\r\n";
    const char* active[] = { "1", "0", "0", "0" };
    // Slot 2's 9 is the generic I/Q text type set above.
    const char* type[] = { "0", "0", "9", "0" };
    const char* rate[] = { "0.000000e+00", "0.000000e+00", "1.000000e+06", "0.000000e+00" };
    const char* center[] = { "0.000000e+00", "0.000000e+00", "0.000000e+00", "2.400000e+09" };
    for (int k = 0; k < 4; ++k) {
        const std::string key = "DataManager:File " + std::to_string(k) + ":";
        if (k == 0)
            expected += key + "Input file = \"" + CKUtf8::Encode(files.Name("a.iqbin")) + "\"\r\n";
        expected += key + "File active = " + active[k] + "\r\n" + key + "Txt file type = " + type[k] + "\r\n" + key
            + "Txt file sample rate = " + rate[k] + "\r\n" + key + "Txt file center freq = " + center[k] + "\r\n";
    }
    EXPECT_EQ(CKTempDir::ReadBytes(dir.File("s.config")), expected);
}

TEST_F(MultiDataMgrSettings, RecallRestoresAndFollowsTheTextTypeRules)
{
    const std::string txt = CKUtf8::Encode(files.Name("iq.txt"));
    // Slot 0 restores every key, slot 1 gets only a name, and slot 2 gets an out-of-range type 5
    // before its name.
    CKTempDir::WriteBytes(dir.File("s.config"),
                          "Settings File v1\r\n"
                          "DataManager:File 0:Input file = \"" + txt + "\"\r\n"
                          "DataManager:File 0:File active = 1\r\n"
                          "DataManager:File 0:Txt file type = 9\r\n"
                          "DataManager:File 0:Txt file sample rate = 1.000000e+06\r\n"
                          "DataManager:File 0:Txt file center freq = 2.000000e+09\r\n"
                          "DataManager:File 1:Input file = \"" + txt + "\"\r\n"
                          "DataManager:File 2:Txt file type = 5\r\n"
                          "DataManager:File 2:Input file = \"" + CKUtf8::Encode(files.Name("a.wv")) + "\"\r\n");
    AsClient([&] {
        // Values set before the recall show which keys the recall leaves alone.
        thread.SetParam(MULTIDATAMGR_PARAM_TXT_FILE_TYPE, 1, MULTIDATAMGR_FILE_GENERIC_TXT_IQ);
        thread.SetParam(MULTIDATAMGR_PARAM_TXT_FILE_TYPE, 2, MULTIDATAMGR_FILE_AGILENT_VSA_TXT);
        thread.SetParam(MULTIDATAMGR_PARAM_TXT_CENTER_FREQ, 3, 7.0);
    });
    Run(TQMSG_RECALL_SETTINGS, WMU_RECALL_SETTINGS_DONE);
    AsClient([&] {
        bool active = false;
        thread.GetParam(MULTIDATAMGR_PARAM_FILE_ACTIVE, 0, active);
        EXPECT_TRUE(active);
        double value = 0;
        thread.GetParam(MULTIDATAMGR_PARAM_TXT_CENTER_FREQ, 0, value);
        EXPECT_EQ(value, 2e9);
        EXPECT_EQ(Get(MULTIDATAMGR_PARAM_INPUT_FILE_TYPE, 0), MULTIDATAMGR_FILE_GENERIC_TXT_IQ);
        // Slot 0's name is typed with its recalled type 9, giving the generic I/Q reader and the
        // recalled rate.
        EXPECT_EQ(Info(0).sampleRate, 1e6);
        // Without a text type key a text file waits for its information request.
        EXPECT_EQ(Get(MULTIDATAMGR_PARAM_INPUT_FILE_TYPE, 1), MULTIDATAMGR_FILE_NONE);
        EXPECT_EQ(Info(1).numSamples, 2);
        EXPECT_EQ(Get(MULTIDATAMGR_PARAM_INPUT_FILE_TYPE, 1), MULTIDATAMGR_FILE_GENERIC_TXT_IQ);
        // A text type outside 6..13 is ignored; missing keys keep their values.
        EXPECT_EQ(Get(MULTIDATAMGR_PARAM_TXT_FILE_TYPE, 2), MULTIDATAMGR_FILE_AGILENT_VSA_TXT);
        // A .wv name gets its binary type whatever text type slot 2 keeps.
        EXPECT_EQ(Get(MULTIDATAMGR_PARAM_INPUT_FILE_TYPE, 2), MULTIDATAMGR_FILE_RS_WV);
        thread.GetParam(MULTIDATAMGR_PARAM_TXT_CENTER_FREQ, 3, value);
        EXPECT_EQ(value, 7.0);
    });
}

TEST_F(MultiDataMgrSettings, ReadyOnceAndDoneAlsoAfterAnError)
{
    settings.SetFileName(dir.File("missing/s.config"));
    Run(TQMSG_SAVE_SETTINGS, WMU_SAVE_SETTINGS_DONE);
    // An open request for slot 7 and the unknown message 99 are queued behind the failed save.
    thread.PutMessage(TQMSG_DATA_OPEN_DATA_FILE, 7);
    thread.PutMessage(99);
    AsClient([&] { Get(MULTIDATAMGR_PARAM_INPUT_FILE_TYPE, 0); }); // the two above have been served
    const std::vector<CWMainWindowMessage> messages = sink.Messages();
    // Three errors still give only two window messages: the ready notice once, and the reply the
    // save run waited for.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].message, WMU_THREAD_READY);
    EXPECT_EQ(messages[0].thread, &thread);
    const std::vector<CKError> errors = presenter.Errors();
    // The thread keeps serving after each error, so three errors arrive in queue order: the save,
    // the out-of-range slot of the open, and the unknown message.
    ASSERT_EQ(errors.size(), 3u);
    const std::string tail = "CKMultiDataMgr::SaveSettings\nCWMultiDataMgrThread::OnMsgSaveSettings\n"
                             "CWMultiDataMgrThread::OnIdle\n";
    EXPECT_TRUE(errors[0].GetCallStack().ends_with(tail)) << errors[0].GetCallStack();
    EXPECT_EQ(errors[1].GetMessageUTF8(), "Invalid file index.");
    EXPECT_EQ(errors[1].GetCallStack(), "CKMultiDataMgr::OpenDataFile\nCWMultiDataMgrThread::OnMsgDataOpenDataFile\n"
                                        "CWMultiDataMgrThread::OnIdle\n");
    EXPECT_EQ(errors[2].GetMessageUTF8(), "Unhandled message in thread queue.");
}

} // namespace
