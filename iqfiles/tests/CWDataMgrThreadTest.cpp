/*
 * Drives the single-file data manager through its thread's parameter calls, as a client would, and
 * checks the values, records and errors that come back. The fixture wraps the common calls: naming
 * a file, reading an integer parameter, fetching the file information record and requesting a read
 * into a caller's record. Tests cover the defaults and each parameter, and the refusal of unknown
 * or premature requests with exact messages and call stacks. They also cover information and whole
 * reads of each format under the text type that selects it, how the text type and the naming order
 * decide a file's type, and the settings save, recall and idle-error paths.
 */
#include "iqfiles/CWDataMgrThread.h"

#include <gtest/gtest.h>

#include "core/CKUtf8.h"
#include "iqfiles/tests/DataMgrThreadFixture.h"

namespace {

struct DataMgrFixture : DataMgrThreadFixture<CWDataMgrThread, CKDataMgr>
{
    // files.Name turns a test file name into the full name handed to the thread, and checks
    // compare against the same call.
    void Name(const std::string& file) { thread.SetParam(DATAMGR_PARAM_FILE_NAME, 0, files.Name(file)); }
    // Starts at -1, so a get that leaves the value unset shows up in the result.
    int Get(int id)
    {
        int value = -1;
        thread.GetParam(id, value);
        return value;
    }
    // With no file named this request throws, as RefusalsCarryTheirFullTraces checks.
    CKIQFileInfo Info() { return thread.GetParamRecord<CKIQFileInfo>(DATAMGR_PARAM_FILE_INFO, 0, GSD_TYPE_FILE_INFO_PTR); }
    // The read fills the caller's record through the pointer passed as the parameter value.
    void Read(CKIQDataRecord& record) { thread.SetParam(DATAMGR_PARAM_READ_FILE_DATA, 0, &record); }
};

TEST_F(DataMgrFixture, EveryParameterSetsAndGets)
{
    AsClient([&] {
        // A fresh manager reports ADI text as its text type.
        EXPECT_EQ(Get(DATAMGR_PARAM_TXT_FILE_TYPE), DATAMGR_FILE_ADI_VSA_TXT);
        thread.SetParam(DATAMGR_PARAM_TXT_FILE_TYPE, 0, DATAMGR_FILE_GENERIC_TXT_TIQ);
        thread.SetParam(DATAMGR_PARAM_TXT_FILE_TYPE, 0, DATAMGR_FILE_RS_WV);            // 16: ignored
        thread.SetParam(DATAMGR_PARAM_TXT_FILE_TYPE, 0, DATAMGR_FILE_AGILENT_BIN);      // 9: ignored
        thread.SetParam(DATAMGR_PARAM_TXT_SAMPLE_RATE, 0, 2.5e6);
        thread.SetParam(DATAMGR_PARAM_TXT_CENTER_FREQ, 0, 9.5e8);
        EXPECT_EQ(Get(DATAMGR_PARAM_TXT_FILE_TYPE), DATAMGR_FILE_GENERIC_TXT_TIQ);
        double rate = 0, freq = 0;
        thread.GetParam(DATAMGR_PARAM_TXT_SAMPLE_RATE, 0, rate);
        thread.GetParam(DATAMGR_PARAM_TXT_CENTER_FREQ, 0, freq);
        EXPECT_EQ(rate, 2.5e6);
        EXPECT_EQ(freq, 9.5e8);
        std::wstring name;
        thread.GetParam(DATAMGR_PARAM_FILE_NAME, 0, name);
        // No file is named by default, so the name is empty.
        EXPECT_EQ(name, L"");
        Name("a.iqbin");
        thread.GetParam(DATAMGR_PARAM_FILE_NAME, 0, name);
        EXPECT_EQ(name, files.Name("a.iqbin"));
        // The input type is decided when the file is named; the .iqbin name gives the IQ binary
        // type.
        EXPECT_EQ(Get(DATAMGR_PARAM_INPUT_FILE_TYPE), DATAMGR_FILE_IQBIN);
        EXPECT_EQ(Info().numSamples, 2);
        const auto mod = thread.GetParamRecord<CKModFileInfo>(DATAMGR_PARAM_MOD_FILE_INFO, 0, GSD_TYPE_VOID_PTR);
        EXPECT_EQ(mod.GetKind(), 0);
        // The two points read match the two samples the information reported.
        CKIQDataRecord record = WholeRead();
        Read(record);
        EXPECT_EQ(record.data->GetNumPoints(), 2);
    });
}

TEST_F(DataMgrFixture, RefusalsCarryTheirFullTraces)
{
    const std::string get = "CWDataMgrThread::OnMsgGetParam\nCWUIThread::GetParam\n";
    const std::string set = "CWDataMgrThread::OnMsgSetParam\nCWUIThread::SetParam\n";
    const std::string noFile = "No input file selected.\nFind-signal reference has no file.";
    const std::string unknown = "Unknown parameter type.";
    CKIQDataRecord record;
    bool flag = false;
    // Each case pairs a call that must throw with its expected message and exact call stack,
    // innermost frame first. Parameter 9 is unknown to get and 0 to set. Read-data, input type,
    // file info and mod info are each refused in the direction they do not serve.
    const DataMgrRefusal cases[] = {
        { [&] { Get(9); }, unknown, get },
        { [&] { thread.SetParam(0, 0, 1); }, unknown, set },
        { [&] { thread.GetParam(DATAMGR_PARAM_READ_FILE_DATA, flag); }, unknown, get },
        { [&] { thread.SetParam(DATAMGR_PARAM_INPUT_FILE_TYPE, 0, 1); }, unknown, set },
        { [&] { thread.SetParam(DATAMGR_PARAM_FILE_INFO, 0, 1); }, unknown, set },
        { [&] { thread.SetParam(DATAMGR_PARAM_MOD_FILE_INFO, 0, 1); }, unknown, set },
        { [&] { Info(); }, noFile, "CKDataMgr::GetFileInfo\n" + get },
        { [&] { thread.GetParamRecord<CKModFileInfo>(DATAMGR_PARAM_MOD_FILE_INFO, 0, GSD_TYPE_VOID_PTR); }, noFile,
          "CKDataMgr::GetModFileInfo\n" + get },
        { [&] { Read(record); }, noFile, "CKDataMgr::ReadFileData\n" + set },
        { [&] { thread.SetParam(DATAMGR_PARAM_READ_FILE_DATA, 0, static_cast<CKIQDataRecord*>(nullptr)); },
          "Null pointer to input data.", "CKDataMgr::ReadFileData\n" + set },
    };
    // No file is named in this test, so every request that needs one fails inside the manager,
    // whose function heads the stack above the thread handler.
    AsClient([&] { ExpectRefusals(cases); });
}

TEST_F(DataMgrFixture, InformationThenWholeReadOfEveryFormat)
{
    // The manually set rate and center reach only formats whose files lack them. Generic I/Q text
    // takes both, while time-stamped text takes a rate of 1000 from the file and only the center
    // from here.
    const double rate = 2e6, center = 5e8;
    // The second column is the text type set before naming. Text types run from 10 to 15, and the
    // default 11, ADI text, is left in place for names that are not plain text.
    const DataMgrFormatCase cases[] = {
        { "cap.siqh", 11, DATAMGR_FILE_SIQ, 2, 1e6, 2.4e9, 1e6, 2.4e9, 1e6, { 1, 0 }, false },
        { "cap.wvh", 11, DATAMGR_FILE_RS_WVDH, 2, 1e6, 2.4e9, 1e6, 2.4e9, 1e6, { 1, 0 }, false },
        { "a.iqtxt", 11, DATAMGR_FILE_IQTXT, 2, 1e6, 2.4e9, 1e6, 2.4e9, 1e6, { 1, -1 }, false },
        { "a.iqbin", 11, DATAMGR_FILE_IQBIN, 2, 1e6, 2.4e9, 1e6, 2.4e9, 1e6, { 1, -1 }, false },
        { "ag.bin.txt", 11, DATAMGR_FILE_AGILENT_BIN, 2, 1e6, 1e9, 1e6, 1e9, 1e6, { 0.5, -0.5 }, true },
        { "vsa.txt", 10, DATAMGR_FILE_AGILENT_VSA_TXT, 2, 1e6, 1e9, 1e6, 1e9, 1e6, { 0.1f, 0.2f }, true },
        { "adi.txt", 11, DATAMGR_FILE_ADI_VSA_TXT, 2, 1e6, 1e9, 1e6, 1e9, 1e6, { 0.5, -0.25 }, true },
        { "adiusec.txt", 12, DATAMGR_FILE_ADI_VSA_TXT_USEC, 2, 1e6, 1e9, 1e6, 1e9, 1e6, { 0.5, -0.25 }, true },
        { "iq.txt", 13, DATAMGR_FILE_GENERIC_TXT_IQ, 2, rate, center, rate, center, rate, { 0.1f, 0.2f }, true },
        { "tiq.txt", 14, DATAMGR_FILE_GENERIC_TXT_TIQ, 3, 1000, center, 1000, center, 1000, { 0.1f, 0.2f }, true },
        { "tiq.csv", 15, DATAMGR_FILE_GENERIC_CSV_TIQ, 3, 1000, center, 1000, center, 1000, { 0.1f, 0.2f }, true },
        { "a.wv", 11, DATAMGR_FILE_RS_WV, 2, 1e6, 2.4e9, 1e6, 2.4e9, 1e6, { 1, 0 }, false },
    };
    AsClient([&] {
        thread.SetParam(DATAMGR_PARAM_TXT_SAMPLE_RATE, 0, rate);
        thread.SetParam(DATAMGR_PARAM_TXT_CENTER_FREQ, 0, center);
        for (const DataMgrFormatCase& c : cases) {
            // The trace names the file and text type, so a failure points to its row.
            SCOPED_TRACE(c.file + std::string(" text type ") + std::to_string(c.txtType));
            // The text type must be set before naming, because naming is what fixes the input
            // type.
            thread.SetParam(DATAMGR_PARAM_TXT_FILE_TYPE, 0, c.txtType);
            Name(c.file);
            EXPECT_EQ(Get(DATAMGR_PARAM_INPUT_FILE_TYPE), c.type);
            ExpectInfo(c, Info());
            CKIQDataRecord record = WholeRead();
            Read(record);
            ExpectWholeRead(c, record);
        }
    });
}

TEST_F(DataMgrFixture, TextTypesDecideHowTextIsRead)
{
    AsClient([&] {
        // Under text type 15 a ".txt" name has no type and no reader.
        thread.SetParam(DATAMGR_PARAM_TXT_FILE_TYPE, 0, DATAMGR_FILE_GENERIC_CSV_TIQ);
        Name("iq.txt");
        EXPECT_EQ(Get(DATAMGR_PARAM_INPUT_FILE_TYPE), DATAMGR_FILE_NONE);
        // Every error of the file names it.
        const std::string named = "\nFind-signal reference file: " + CKUtf8::Encode(files.Name("iq.txt"));
        CKError e = CatchError([&] { Info(); });
        EXPECT_EQ(e.GetMessageUTF8(), "Unsupported input file type." + named);
        EXPECT_EQ(e.GetCallStack(), "CKDataMgr::GetFileInfo\nCWDataMgrThread::OnMsgGetParam\nCWUIThread::GetParam\n");
        CKIQDataRecord record = WholeRead();
        EXPECT_EQ(CatchError([&] { Read(record); }).GetMessageUTF8(), "Unsupported input file type." + named);

        // I, Q columns take the manager's rate; without one the samples are refused.
        thread.SetParam(DATAMGR_PARAM_TXT_FILE_TYPE, 0, DATAMGR_FILE_GENERIC_TXT_IQ);
        thread.SetParam(DATAMGR_PARAM_TXT_SAMPLE_RATE, 0, 1e6);
        Name("iq.txt");
        // Naming again after the type change is what gives the file the generic I/Q type.
        Read(record);
        EXPECT_EQ(record.sampleRate, 1e6);
        EXPECT_EQ(record.data->GetSampleRate(), 1e6);
        // With the rate set to zero the same file fails deep in the sample array's setter, and the
        // message still carries the file name.
        thread.SetParam(DATAMGR_PARAM_TXT_SAMPLE_RATE, 0, 0.0);
        e = CatchError([&] { Read(record); });
        EXPECT_EQ(e.GetMessageUTF8(), "Invalid sample rate." + named);
        EXPECT_EQ(e.GetCallStack(),
                  "CKCArrayTD::Set\nCKDataMgr::ReadFileData\nCWDataMgrThread::OnMsgSetParam\nCWUIThread::SetParam\n");

        // Microsecond ADI text, then the same file as plain ADI text.
        thread.SetParam(DATAMGR_PARAM_TXT_FILE_TYPE, 0, DATAMGR_FILE_ADI_VSA_TXT_USEC);
        Name("adiusec.txt");
        EXPECT_EQ(Info().sampleRate, 1e6);
        thread.SetParam(DATAMGR_PARAM_TXT_FILE_TYPE, 0, DATAMGR_FILE_ADI_VSA_TXT);
        EXPECT_EQ(Get(DATAMGR_PARAM_INPUT_FILE_TYPE), DATAMGR_FILE_ADI_VSA_TXT_USEC); // until named again
        Name("adiusec.txt");
        // Read as plain ADI text, the same file gives a rate of 1.0 instead of 1e6, so the two ADI
        // types derive rates that differ by a factor of 1e6.
        EXPECT_EQ(Info().sampleRate, 1.0);
        Read(record);
        EXPECT_EQ(record.sampleRate, 1.0);
    });
}

TEST_F(DataMgrFixture, SavesItsLinesInOrder)
{
    AsClient([&] {
        Name("a.iqbin");
        thread.SetParam(DATAMGR_PARAM_TXT_SAMPLE_RATE, 0, 1e6);
    });
    // The settings store is emptied first, so the saved file holds only this manager's lines.
    settings.ResetContents();
    Run(TQMSG_SAVE_SETTINGS, WMU_SAVE_SETTINGS_DONE);
    // Lines end in CRLF, the name is quoted, the text type is an integer and each double is
    // printed in %e form with six decimals. The center frequency that was never set is still
    // written, as 0.
    EXPECT_EQ(CKTempDir::ReadBytes(dir.File("s.config")),
              "Settings File v1\r\n"
              "DataManager:Input file = \"" + CKUtf8::Encode(files.Name("a.iqbin")) + "\"\r\n"
              "DataManager:Txt file type = 11\r\n"
              "DataManager:Txt file sample rate = 1.000000e+06\r\n"
              "DataManager:Txt file center freq = 0.000000e+00\r\n");
}

TEST_F(DataMgrFixture, RecallDecidesTheTypeWithTheRecalledTextType)
{
    CKTempDir::WriteBytes(dir.File("s.config"), "Settings File v1\r\n"
                                                "DataManager:Input file = \"" + CKUtf8::Encode(files.Name("iq.txt"))
                                                    + "\"\r\n"
                                                      "DataManager:Txt file type = 13\r\n"
                                                      "DataManager:Txt file sample rate = 1.000000e+06\r\n");
    // The center is set before the recall so the check below can tell a kept value from a reset
    // one.
    AsClient([&] { thread.SetParam(DATAMGR_PARAM_TXT_CENTER_FREQ, 0, 7.0); });
    Run(TQMSG_RECALL_SETTINGS, WMU_RECALL_SETTINGS_DONE);
    AsClient([&] {
        // The recalled name is typed with the recalled text type 13 rather than the default 11, so
        // the recall applies the type before the name.
        EXPECT_EQ(Get(DATAMGR_PARAM_INPUT_FILE_TYPE), DATAMGR_FILE_GENERIC_TXT_IQ);
        const CKIQFileInfo info = Info();
        EXPECT_EQ(info.sampleRate, 1e6);
        EXPECT_EQ(info.centerFreq, 7.0); // a missing key keeps its value
    });
    // A text type outside 10..15 is ignored, and the name takes the type in force.
    CKTempDir::WriteBytes(dir.File("s.config"), "Settings File v1\r\n"
                                                "DataManager:Input file = \"" + CKUtf8::Encode(files.Name("tiq.txt"))
                                                    + "\"\r\n"
                                                      "DataManager:Txt file type = 16\r\n");
    Run(TQMSG_RECALL_SETTINGS, WMU_RECALL_SETTINGS_DONE);
    AsClient([&] {
        // Type 16 is refused, so the text type stays 13 from the first recall, and tiq.txt named
        // under it takes the generic I/Q type instead of the time-stamped one.
        EXPECT_EQ(Get(DATAMGR_PARAM_TXT_FILE_TYPE), DATAMGR_FILE_GENERIC_TXT_IQ);
        EXPECT_EQ(Get(DATAMGR_PARAM_INPUT_FILE_TYPE), DATAMGR_FILE_GENERIC_TXT_IQ);
    });
}

TEST_F(DataMgrFixture, ReadyOnceAndDoneAlsoAfterAnError)
{
    // A settings file inside a directory that does not exist makes the save fail and yields the
    // first error.
    settings.SetFileName(dir.File("missing/s.config"));
    Run(TQMSG_SAVE_SETTINGS, WMU_SAVE_SETTINGS_DONE);
    // The open request is queued without waiting, and it fails with an unsupported-type error.
    thread.PutMessage(TQMSG_DATA_OPEN_DATA_FILE);
    AsClient([&] { Get(DATAMGR_PARAM_INPUT_FILE_TYPE); }); // the open has been served
    const std::vector<CWMainWindowMessage> messages = sink.Messages();
    // The ready notice arrives once and first; the only other message is the reply the save run
    // waited for, sent despite its error.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].message, WMU_THREAD_READY);
    EXPECT_EQ(messages[0].thread, &thread);
    const std::vector<CKError> errors = presenter.Errors();
    ASSERT_EQ(errors.size(), 2u);
    // Errors met while serving the queue reach the presenter instead of ending the thread. Only
    // the tail of the save's stack is compared, because the frames above SaveSettings are not
    // fixed here.
    EXPECT_TRUE(errors[0].GetCallStack().ends_with(
        "CKDataMgr::SaveSettings\nCWDataMgrThread::OnMsgSaveSettings\nCWDataMgrThread::OnIdle\n"))
        << errors[0].GetCallStack();
    EXPECT_EQ(errors[1].GetMessageUTF8(), "Unsupported file type.");
    EXPECT_EQ(errors[1].GetCallStack(),
              "CKDataMgr::OpenDataFile\nCWDataMgrThread::OnMsgDataOpenDataFile\nCWDataMgrThread::OnIdle\n");
}

} // namespace
