/*
 * Tests CKAppType's static helpers. A file version is shortened to its first three dot-separated
 * parts and capped at 63 characters, and an empty version is an error. Only code 66 maps to an
 * edition name and file name; other codes throw with a trace. Initialize sets the static type,
 * name and version.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/CKAppType.h"
#include "core/CKUtf8.h"
#include "core/CKVersion.h"
#include "tests/support/CKCatchError.h"

namespace {

TEST(CKAppType, VersionIsCutAtTheThirdDot)
{
    const struct {
        const char* fileVersion;
        const wchar_t* shown;
    } cases[] = {
        { "1.2.3.4", L"1.2.3" },
        { "7.0", L"7.0" },
        { "1.2.3", L"1.2.3" },
        { "10.20.30.40.50", L"10.20.30" },
        { "1..2.3", L"1..2" },
        { "5", L"5" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CKAppType::MakeVersionString(c.fileVersion), c.shown) << c.fileVersion;
    // 100 nines come back as 63.
    EXPECT_EQ(CKAppType::MakeVersionString(std::string(100, '9').c_str()), std::wstring(63, L'9'));
}

TEST(CKAppType, EmptyVersionIsAnError)
{
    EXPECT_EQ(CatchError([] { CKAppType::MakeVersionString(""); }).GetMessage(), L"Error querying file version.");
}

TEST(CKAppType, EditionNames)
{
    EXPECT_EQ(CKAppType::MakeAppNameString(66), L"Velcor Halvery");
    EXPECT_EQ(CKAppType::MakeAppFileNameString(66), L"Velcor Halvery.exe");
    // The codes on either side of the one known code, and zero.
    for (int code : { 0, 65, 67 }) {
        CKError e = CatchError([&] { CKAppType::MakeAppNameString(code); });
        EXPECT_EQ(e.GetMessage(), L"Unknown application type.");
        EXPECT_EQ(e.GetCallStack(), "CKAppType::MakeAppNameString\n");
        e = CatchError([&] { CKAppType::MakeAppFileNameString(code); });
        EXPECT_EQ(e.GetMessage(), L"Unknown application type.");
        EXPECT_EQ(e.GetCallStack(), "CKAppType::MakeAppFileNameString\n");
    }
}

TEST(CKAppType, InitializeSetsTheIdentityOfThisProgram)
{
    CKAppType::Initialize();
    EXPECT_EQ(CKAppType::appType, 66);
    EXPECT_EQ(CKAppType::appName, L"Velcor Halvery");
    // The build's own a.b.c.d version, shown as a.b.c.
    const std::wstring fileVersion = CKUtf8::Decode(CK_FILE_VERSION);
    // Assumes the build version has four parts, so cutting at the last dot leaves three.
    EXPECT_EQ(CKAppType::appVersion, fileVersion.substr(0, fileVersion.rfind(L'.')));
}

} // namespace
