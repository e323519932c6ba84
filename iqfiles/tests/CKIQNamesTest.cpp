/*
 * Checks how the IQ file classes handle names. It covers cutting extensions off paths, recognising
 * file kinds by the extension in the last path component, and deriving header, data and marker
 * names from a base name. It also checks that CKFileName keeps wide and UTF-8 forms, and that
 * CKModFileInfo::Copy picks bytes by the kind stored at offset 4. Finally it checks the reset
 * state of CKIQDataRecord and the defaults of CKIQFileInfo. Thrown errors are compared by message
 * through iqtest::ErrorOf.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "iqfiles/CKAgilentBinFile.h"
#include "iqfiles/CKFileName.h"
#include "iqfiles/CKFileUtils.h"
#include "iqfiles/CKIQBinFile.h"
#include "iqfiles/CKModFileInfo.h"
#include "iqfiles/CKRSWvdhFile.h"
#include "iqfiles/CKReadXdatFile.h"
#include "iqfiles/CKSIQFile.h"
#include "iqfiles/CKWriteRSWvFile.h"
#include "iqfiles/tests/IQTestBytes.h"

namespace {

TEST(CKFileUtils, NameAndPathWithoutExtension)
{
    // Each case gives a path, its name with the folder and the last extension removed, and the
    // path with only the last extension removed; e.g. "C:\\data\\cap.bin.txt" loses ".txt" only,
    // leaving the name "cap.bin".
    const struct {
        const wchar_t* path;
        const wchar_t* name;
        const wchar_t* pathWithName;
    } cases[] = {
        { L"/home/j/ref.iqbin", L"ref", L"/home/j/ref" },
        { L"ref.iqbin", L"ref", L"ref" },
        { L"/home/j/ref", L"ref", L"/home/j/ref" },
        { L"C:\\data\\cap.bin.txt", L"cap.bin", L"C:\\data\\cap.bin" },
        // A dot in a folder is not an extension.
        { L"/home/j.wvance/ref", L"ref", L"/home/j.wvance/ref" },
    };
    // Both calls must return true for every case, with or without folder or extension.
    for (const auto& c : cases) {
        std::wstring name, pathWithName;
        EXPECT_TRUE(CKFileUtils::GetName(c.path, name));
        EXPECT_TRUE(CKFileUtils::GetPathWithName(c.path, pathWithName));
        EXPECT_EQ(name, c.name) << c.path;
        EXPECT_EQ(pathWithName, c.pathWithName) << c.path;
    }
    std::wstring out;
    // A null pointer and an empty string both throw, and the message tells which of the two checks
    // failed.
    EXPECT_EQ(iqtest::ErrorOf([&] { CKFileUtils::GetName(nullptr, out); }), "Null pointer to file name string.");
    EXPECT_EQ(iqtest::ErrorOf([&] { CKFileUtils::GetPathWithName(L"", out); }), "Invalid length for file name string.");
    // No length limit.
    const std::wstring longPath = L"/" + std::wstring(600, L'a') + L".iqbin";
    EXPECT_TRUE(CKFileUtils::GetName(longPath.c_str(), out));
    EXPECT_EQ(out.size(), 600u);
}

TEST(CKIQFileNames, ExtensionTestsLookAtTheLastComponentOnly)
{
    // The extension match ignores letter case, and an extension-like folder name doesn't count;
    // null and empty names return false rather than throwing.
    EXPECT_TRUE(CKIQBinFile::IsIQBinFile(L"/data/x.IqBin"));
    EXPECT_FALSE(CKIQBinFile::IsIQBinFile(L"/data.iqbin/x.wv"));
    EXPECT_FALSE(CKIQBinFile::IsIQBinFile(nullptr));
    EXPECT_FALSE(CKIQBinFile::IsIQBinFile(L""));
    // Accepted even though the name ends in ".bak".
    EXPECT_TRUE(CKRSWvdhFile::IsWvdhFile(L"x.wvh.bak"));
    EXPECT_TRUE(CKSIQFile::IsSIQFile(L"cap.SIQD"));
    EXPECT_TRUE(CKAgilentBinFile::IsBinFileName(L"a.bin.txt"));
    // The ".wv" inside the folder name must not match, and ".wvd" and ".wvh" are distinct from
    // ".wv".
    EXPECT_FALSE(CKWriteRSWvFile::IsWvFileName(L"/home/j.wvance/ref.iqbin"));
    EXPECT_TRUE(CKWriteRSWvFile::IsWvFileName(L"sig.WV"));
    EXPECT_FALSE(CKWriteRSWvFile::IsWvFileName(L"sig.wvd"));
    EXPECT_FALSE(CKWriteRSWvFile::IsWvFileName(L"sig.wvh"));
}

TEST(CKIQFileNames, BaseHeaderAndDataNames)
{
    // For each Agilent input, the header name (".bin.txt") and data name (".bin") must come out
    // the same whether the input carries both extensions, one, or none; a ".bin" folder is left
    // alone.
    const struct {
        std::wstring given, header, data;
    } agilent[] = {
        { L"/d/a.bin.txt", L"/d/a.bin.txt", L"/d/a.bin" },
        { L"/d/a.bin", L"/d/a.bin.txt", L"/d/a.bin" },
        { L"/d/a", L"/d/a.bin.txt", L"/d/a.bin" },
        { L"/d.bin/a", L"/d.bin/a.bin.txt", L"/d.bin/a.bin" },
    };
    for (const auto& c : agilent) {
        std::wstring base = c.given;
        CKAgilentBinFile::MakeBaseFileName(base);
        EXPECT_EQ(CKAgilentBinFile::MakeHeaderFileName(base), c.header);
        EXPECT_EQ(CKAgilentBinFile::MakeDataFileName(base), c.data);
    }
    // A reader stores the base name; the header name cuts it once more.
    std::wstring stored = L"x.wvh.bak";
    CKRSWvdhFile::MakeBaseFileName(stored);
    EXPECT_EQ(stored, L"x.wvh");
    EXPECT_EQ(CKRSWvdhFile::MakeHeaderFileName(stored), L"x.wvh");
    // Derived names get lowercase extensions even from an uppercase input.
    EXPECT_EQ(CKRSWvdhFile::MakeDataFileName(L"x.WVH"), L"x.wvd");
    EXPECT_EQ(CKSIQFile::MakeHeaderFileName(L"cap.siqd"), L"cap.siqh");
    EXPECT_EQ(CKReadXdatFile::MakeMarkerFileName(L"cap.xdat"), L"cap.xmrk");
}

TEST(CKFileName, KeepsWideAndUTF8Forms)
{
    CKFileName name;
    // Non-ASCII characters, one outside the 16-bit range, must reach the UTF-8 form as multi-byte
    // sequences.
    name.Set(L"/tmp/\u00e9t\u00e9-\u6ce2\U0001F4E1.iqbin");
    // Bytes as Python's "/tmp/été-波📡.iqbin".encode() gives them.
    EXPECT_EQ(name.UTF8(), "/tmp/\xc3\xa9t\xc3\xa9-\xe6\xb3\xa2\xf0\x9f\x93\xa1.iqbin");
    // An empty name leaves the object unset, while a null pointer throws.
    name.Set(L"");
    EXPECT_FALSE(name.IsSet());
    EXPECT_EQ(iqtest::ErrorOf([&] { name.Set(nullptr); }), "Null pointer to file name.");
}

TEST(CKModFileInfo, CopyTakesTheCommonValuesAndTheKindsMembers)
{
    // Which source bytes from 48 on reach the target, by kind.
    const struct {
        int32_t kind;
        std::vector<std::pair<int, int>> copied;
    } cases[] = {
        { 4, { { 48, 49 }, { 52, 56 } } },
        { 5, { { 48, 74 }, { 76, 96 } } },
        { 6, {} },
        { 7, { { 48, 80 } } },
        { 8, { { 48, 73 }, { 76, 88 } } },
        { 9, { { 48, 60 } } },
        { 10, { { 48, 68 } } },
    };
    for (const auto& c : cases) {
        uint8_t source[96], target[96];
        // Source bytes are 1 to 96 so each is distinct, and the target is filled with 0xEE so any
        // byte Copy leaves alone shows.
        for (int i = 0; i < 96; ++i) {
            source[i] = static_cast<uint8_t>(i + 1);
            target[i] = 0xEE;
        }
        // The kind is a 4-byte integer at offset 4, inside the common range, so it is copied along
        // with it.
        std::memcpy(source + 4, &c.kind, 4);
        CKModFileInfo from, to;
        from.SetBytes(source);
        to.SetBytes(target);
        to.Copy(&from);
        for (int i = 0; i < 96; ++i) {
            // Bytes 0 to 11 and 16 to 43 are copied for every kind; bytes 12 to 15 and 44 to 47
            // never are.
            bool expected = (i < 12) || (i >= 16 && i < 44);
            for (const auto& r : c.copied)
                expected = expected || (i >= r.first && i < r.second);
            EXPECT_EQ(to.Bytes()[i], expected ? source[i] : 0xEE) << "kind " << c.kind << " byte " << i;
        }
    }
    // A default CKModFileInfo has first byte 1 and kind 0, and Copy(nullptr) leaves it unchanged
    // without throwing.
    CKModFileInfo reset;
    EXPECT_EQ(reset.Bytes()[0], 1);
    EXPECT_EQ(reset.GetKind(), 0);
    reset.Copy(nullptr);
    EXPECT_EQ(reset.Bytes()[0], 1);
}

} // namespace

#include "iqfiles/CKIQDataRecord.h"
#include "iqfiles/CKIQFileInfo.h"

namespace {

TEST(CKIQDataRecord, ResetKeepsOnlyTheDate)
{
    // A new record starts with blockRead set and a data array allocated; Reset must restore those
    // defaults and zero every count and rate while keeping dateTime.
    CKIQDataRecord record;
    EXPECT_TRUE(record.blockRead);
    ASSERT_NE(record.data, nullptr);
    record.blockRead = false;
    record.firstSample = 5;
    record.numSamples = 7;
    record.numSamplesInFile = 9;
    record.sampleRate = 1e6;
    record.centerFreq = 2e9;
    record.dateTime.date.year = 2024;
    record.data->SetSize(4);
    record.Reset();
    EXPECT_TRUE(record.blockRead);
    EXPECT_EQ(record.firstSample, 0);
    EXPECT_EQ(record.numSamples, 0);
    EXPECT_EQ(record.numSamplesInFile, 0);
    EXPECT_EQ(record.sampleRate, 0.0);
    EXPECT_EQ(record.centerFreq, 0.0);
    EXPECT_EQ(record.data->GetNumPoints(), 0);
    EXPECT_EQ(record.dateTime.date.year, 2024);

    // A default info describes complex, non-float data with scale 1 and first-sample time 0.
    const CKIQFileInfo info;
    EXPECT_TRUE(info.isComplex);
    EXPECT_FALSE(info.isFloatData);
    EXPECT_EQ(info.scale, 1.0f);
    EXPECT_EQ(info.timeOfFirstSample, 0.0);
}

} // namespace
