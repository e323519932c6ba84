/*
 * Tests for CKAppSettings, which keeps "key = value" lines in a text file that begins with a
 * "Settings File v1" header. Each test gets a fresh fixture that points a settings object at a
 * file in its own temporary folder. Tests then either write bytes and check what is recalled, or
 * save values and compare the exact file bytes. They cover the output format, the parsing rules,
 * the section cache, the thrown CKError messages with their call-stack traces, and behaviour under
 * memory, file-size and disk-space limits. They also cover the BeginSave/EndSave/FailSave sequence
 * that replaces the file as a whole, and the object's recursive lock.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <functional>
#include <optional>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/CKAppSettings.h"
#include "tests/support/CKCatchError.h"
#include "tests/support/CKProcStatus.h"
#include "tests/support/CKTempDir.h"
#include "tests/support/CKTinyFileSystem.h"
#include "tests/support/CKWatchdog.h"

namespace {

using namespace std::string_literals;

// Widens each byte to one wide character without decoding, so it matches only where the path's
// bytes are ASCII; used to build the file part of expected messages.
std::wstring Wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

class CKAppSettingsTest : public ::testing::Test
{
protected:
    // Each test starts with the settings object already named to a file that does not yet exist;
    // tests that need a header call ResetContents or write bytes first.
    CKAppSettingsTest() : file(dir.File("settings.config")) { settings.SetFileName(file); }

    // A settings file of the given bytes.
    void WriteFile(const std::string& bytes) { CKTempDir::WriteBytes(file, bytes); }
    std::string ReadFile() const { return CKTempDir::ReadBytes(file); }

    // Declared before file because file's initializer calls dir.File; member order fixes the order
    // of construction.
    CKTempDir dir;
    std::string file;
    CKAppSettings settings;
};

// Every value type, as a component saves and recalls it.
struct Values
{
    bool flag = false;
    int count = 0;
    float level = 0.0f;
    double frequency = 0.0;
    std::wstring name;
    CKRect rect;
};

// Each SetValue appends one line in this order, which is the order kSavedBytes expects; the name
// goes through the const wchar_t* form.
void Save(CKAppSettings& settings, const Values& v)
{
    settings.SetValue(L"Test:Flag", v.flag);
    settings.SetValue(L"Test:Count", v.count);
    settings.SetValue(L"Test:Level", v.level);
    settings.SetValue(L"Test:Frequency", v.frequency);
    settings.SetValue(L"Test:Name", v.name.c_str());
    settings.SetValue(L"Test:Rect", v.rect);
}

// Recalls every value; counts the keys found.
int Recall(CKAppSettings& settings, Values& v)
{
    // Each GetValue returns whether its key was found and read, so the sum counts successes: 6
    // means every key was read.
    return settings.GetValue(L"Test:Flag", v.flag) + settings.GetValue(L"Test:Count", v.count)
        + settings.GetValue(L"Test:Level", v.level) + settings.GetValue(L"Test:Frequency", v.frequency)
        + settings.GetValue(L"Test:Name", v.name) + settings.GetValue(L"Test:Rect", v.rect);
}

// The double has more than seven significant digits so the rounding of the written form shows, and
// 1.5f is exact in both float and double.
const Values kSaved { true, -42, 1.5f, 2.412345678e9, L"Gr\u00FC\u00DFe \u4E2D", { 10, 20, 30, 40 } };

// The rectangle is written with each pair of numbers swapped: {10, 20, 30, 40} becomes "20 10 40
// 30". The double 2.412345678e9 is written with six decimals as 2.412346e+09.
const std::string kSavedBytes = "Settings File v1\r\n"
                                "Test:Flag = 1\r\n"
                                "Test:Count = -42\r\n"
                                "Test:Level = 1.500000e+00\r\n"
                                "Test:Frequency = 2.412346e+09\r\n"
                                "Test:Name = \"Gr\xC3\xBC\xC3\x9F"
                                "e \xE4\xB8\xAD\"\r\n"
                                "Test:Rect = 20 10 40 30\r\n";

TEST_F(CKAppSettingsTest, WritesTheExactBytes)
{
    settings.ResetContents();
    Save(settings, kSaved);
    // Extra values check a negative exponent, false written as 0, and a three-digit exponent.
    settings.SetValue(L"Test:Small", 0.1);
    settings.SetValue(L"Test:Off", false);
    settings.SetValue(L"Test:Tiny", -1.0e-300);
    EXPECT_EQ(ReadFile(),
        kSavedBytes + "Test:Small = 1.000000e-01\r\nTest:Off = 0\r\nTest:Tiny = -1.000000e-300\r\n");
}

TEST_F(CKAppSettingsTest, ResetEmptiesTheFile)
{
    WriteFile("old contents\r\nTest:Count = 5\r\n");
    settings.ResetContents();
    // Whatever the file held, ResetContents leaves only the header line.
    EXPECT_EQ(ReadFile(), "Settings File v1\r\n");
}

TEST_F(CKAppSettingsTest, RoundTripFromFileAndFromSection)
{
    settings.ResetContents();
    Save(settings, kSaved);
    // The same recall runs once from the file and once from the section cache. The cache is
    // switched off again before the next pass, so its ExtractSection and the first pass read the
    // file.
    for (bool useCache : { false, true }) {
        SCOPED_TRACE(useCache ? "section cache" : "file");
        settings.ExtractSection(L"Test:");
        settings.SetUseSectionCache(useCache);
        Values recalled;
        EXPECT_EQ(Recall(settings, recalled), 6);
        settings.SetUseSectionCache(false);
        EXPECT_TRUE(recalled.flag);
        EXPECT_EQ(recalled.count, -42);
        EXPECT_EQ(recalled.level, 1.5f);
        // Seven significant digits are kept.
        EXPECT_EQ(recalled.frequency, 2.412346e9);
        EXPECT_EQ(recalled.name, kSaved.name);
        EXPECT_EQ(recalled.rect, kSaved.rect);
    }
}

TEST_F(CKAppSettingsTest, RoundTripUnderADecimalCommaLocale)
{
    // setlocale's returned string may be overwritten by the next call, so it is copied before the
    // locale is changed.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr) << "the de_DE.UTF-8 locale is not installed";
    settings.ResetContents();
    Save(settings, kSaved);
    const std::string bytes = ReadFile();
    Values recalled;
    const int found = Recall(settings, recalled);
    // The locale is restored before any check, so a failed expectation cannot leave it set for
    // later tests. The bytes still match kSavedBytes: numbers are written with a point whatever
    // the locale.
    std::setlocale(LC_NUMERIC, previous.c_str());

    EXPECT_EQ(bytes, kSavedBytes);
    EXPECT_EQ(found, 6);
    EXPECT_EQ(recalled.level, 1.5f);
    EXPECT_EQ(recalled.frequency, 2.412346e9);
}

TEST_F(CKAppSettingsTest, MissingKeyKeepsEveryValue)
{
    // The file holds none of the Test: keys, so Recall returns 0.
    WriteFile("Settings File v1\r\nOther:Count = 3\r\n");
    Values kept = kSaved;
    EXPECT_EQ(Recall(settings, kept), 0);
    EXPECT_EQ(kept.flag, kSaved.flag);
    EXPECT_EQ(kept.count, kSaved.count);
    EXPECT_EQ(kept.level, kSaved.level);
    EXPECT_EQ(kept.frequency, kSaved.frequency);
    EXPECT_EQ(kept.rect, kSaved.rect);
    // The string form empties its output first.
    EXPECT_EQ(kept.name, L"");
}

TEST_F(CKAppSettingsTest, KeyIsMatchedInTheKeyPartOfTheFirstLineThatHasIt)
{
    // Matching is a substring search over the part of each line before " = ", taking the first
    // line that holds the key. "Plot:Gain" is inside "Plot:Gain Limit", so 7 is read, not 3; in
    // the first line it appears only in the value and is passed over.
    WriteFile("Settings File v1\r\n"
              "Input file = \"/data/Plot:Gain = 9\"\r\n"
              "Plot:Gain Limit = 7\r\n"
              "Plot:Gain = 3\r\n"
              "Plot:Gain = 4\r\n");
    int value = 0;
    // Inside the longer key of an earlier line: found there.
    ASSERT_TRUE(settings.GetValue(L"Plot:Gain", value));
    EXPECT_EQ(value, 7);
    std::wstring text;
    // FindValueString returns the rest of the line after the matched text, with the CR dropped and
    // the LF kept.
    ASSERT_TRUE(settings.FindValueString(L"Gain", text));
    EXPECT_EQ(text, L" Limit = 7\n");
    // An empty or null key is reported as not found rather than raising an error.
    EXPECT_FALSE(settings.FindValueString(L"", text));
    EXPECT_FALSE(settings.FindValueString(nullptr, text));
    // Key text inside a value is not a key.
    EXPECT_FALSE(settings.FindValueString(L"/data", text));
}

TEST_F(CKAppSettingsTest, StringValues)
{
    settings.ResetContents();
    // An empty string is written as "", quotes inside a value are written as they are, and a null
    // value writes no line at all.
    settings.SetValue(L"S:Empty", L"");
    settings.SetValue(L"S:Quote", L"say \"hi\" now");
    settings.SetValue(L"S:Null", static_cast<const wchar_t*>(nullptr));
    settings.SetValue(L"S:Long", L"abcdef");
    EXPECT_EQ(ReadFile(), "Settings File v1\r\nS:Empty = \"\"\r\nS:Quote = \"say \"hi\" now\"\r\nS:Long = \"abcdef\"\r\n");

    std::wstring value = L"kept";
    // A value of "" counts as not found, but the output is still emptied.
    EXPECT_FALSE(settings.GetValue(L"S:Empty", value));
    EXPECT_EQ(value, L"");
    ASSERT_TRUE(settings.GetValue(L"S:Quote", value));
    // Reading stops at the first quote after the opening one, so only "say " comes back.
    EXPECT_EQ(value, L"say ");

    // The buffer form copies at most size - 1 characters and terminates them: 4 gives "abc".
    wchar_t buffer[4] = L"xyz";
    ASSERT_TRUE(settings.GetValue(L"S:Long", buffer, 4));
    EXPECT_EQ(std::wstring(buffer), L"abc");
    EXPECT_FALSE(settings.GetValue(L"S:Missing", buffer, 4));
    // A missing key still leaves an empty string in the buffer.
    EXPECT_EQ(buffer[0], L'\0');
}

TEST_F(CKAppSettingsTest, ReadsAnyFirstLineLfEndsAndLatin1Bytes)
{
    // GetValue does not check the header and takes LF line ends. A byte that is not valid UTF-8 is
    // read as a Latin-1 character, as the expected name shows.
    WriteFile("Some other header\n"
              "Name = \"M\xFCller\"\n"
              "Count = 12\n"
              "Rect = 1 2\t3\r\n 4");
    std::wstring name;
    int count = 0;
    CKRect rect;
    ASSERT_TRUE(settings.GetValue(L"Name", name));
    EXPECT_EQ(name, L"M\u00FCller");
    ASSERT_TRUE(settings.GetValue(L"Count", count));
    EXPECT_EQ(count, 12);
    // The rectangle's numbers are separated by any white space, but the line
    // ends at its line feed.
    EXPECT_FALSE(settings.GetValue(L"Rect", rect));
}

TEST_F(CKAppSettingsTest, UnreadableValuesKeepTheCallersValue)
{
    // Each line is unreadable in its own way: no separator, an int out of range, no digit before
    // the point, two signs, a double or float out of range, nan and inf, three rectangle numbers,
    // a quote that never closes. The 5000 x's join the next text into one line, and the last value
    // is longer than kMaxValueLength.
    WriteFile("Settings File v1\r\n"
              "garbage without separator 1\r\n"
              "\xFF\xFE\x00\x01 = \xC3\x28\r\n"
              "Int:Letters = abc\r\n"
              "Int:Huge = 99999999999\r\n"
              "Int:Dot = .5\r\n"
              "Int:Plus = +-5\r\n"
              "Dbl:Huge = 1e999\r\n"
              "Dbl:NaN = -nan\r\n"
              "Dbl:Inf = inf\r\n"
              "Flt:Huge = 1e39\r\n"
              "Rect:Three = 1 2 3\r\n"
              "Str:Open = \"no end\r\n"s
        + std::string(5000, 'x') + "Long:Key = 1\r\n" + "Long:Value = \""
        + std::string(CKAppSettings::kMaxValueLength, 'y') + "\"\r\n");
    // Non-zero starting values, so that a value left untouched can be told from one that was
    // reset.
    int i = 17;
    double d = 2.5;
    float f = 0.5f;
    CKRect r { 1, 2, 3, 4 };
    bool b = true;
    std::wstring s;
    for (const wchar_t* key : { L"Int:Letters", L"Int:Huge", L"Int:Dot", L"Int:Plus", L"garbage" })
        EXPECT_FALSE(settings.GetValue(key, i)) << key;
    EXPECT_FALSE(settings.GetValue(L"Dbl:Huge", d));
    EXPECT_FALSE(settings.GetValue(L"Dbl:NaN", d));
    EXPECT_FALSE(settings.GetValue(L"Dbl:Inf", d));
    EXPECT_FALSE(settings.GetValue(L"Flt:Huge", f));
    EXPECT_FALSE(settings.GetValue(L"Rect:Three", r));
    EXPECT_FALSE(settings.GetValue(L"Int:Letters", b));
    EXPECT_FALSE(settings.GetValue(L"Str:Open", s));
    // A long line is one line: its end is not a key line of its own; its key
    // is found, and a value beyond the longest handed out is not.
    int longKey = 0;
    // The key is found inside the key part of the 5000-x line.
    EXPECT_TRUE(settings.GetValue(L"Long:Key", longKey));
    EXPECT_EQ(longKey, 1);
    EXPECT_FALSE(settings.GetValue(L"Long:Value", s));
    EXPECT_EQ(i, 17);
    EXPECT_EQ(d, 2.5);
    EXPECT_EQ(f, 0.5f);
    EXPECT_EQ(r, (CKRect { 1, 2, 3, 4 }));
    EXPECT_TRUE(b);
}

// Numbers are read from the start of the value as "%d", "%f" and "%lf" read
// them: white space, a sign, then digits (and for the floating forms a
// point, an exponent or a hexadecimal form). Nothing before the number is
// skipped, so a quoted model name holds no number and the caller keeps its own.
TEST_F(CKAppSettingsTest, NumbersAreReadOnlyFromTheStartOfTheValue)
{
    // An empty optional means the read is refused and the output keeps its -1. bool follows the
    // int result (true when non-zero), and float follows the double. For example, "0x1A" reads as
    // int 0 because parsing stops at the x, but as double 26 in hexadecimal form.
    const struct {
        const char* value;
        std::optional<int> asInt;
        std::optional<double> asDouble;
    } cases[] = {
        { "42", 42, 42.0 },
        { " \t-7", -7, -7.0 },
        { "+8", 8, 8.0 },
        { "12abc", 12, 12.0 },
        { "3.75", 3, 3.75 },
        { "5.", 5, 5.0 },
        { "1e3", 1, 1000.0 },
        { "0x1A", 0, 26.0 },
        { ".5", {}, 0.5 },
        { "-.5e-1", {}, -0.05 },
        { "\"FMCOMMS99\"", {}, {} },
        { "FMCOMMS99", {}, {} },
        { "x5", {}, {} },
        { "- 5", {}, {} },
        { "+-5", {}, {} },
        { "e5", {}, {} },
        { ".", {}, {} },
        { "= 5", {}, {} },
        { "", {}, {} },
    };
    std::string lines = "Settings File v1\r\n";
    for (size_t i = 0; i < std::size(cases); ++i)
        lines += "N:" + std::to_string(i) + ": = " + cases[i].value + "\r\n";
    WriteFile(lines);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.value);
        const std::wstring key = L"N:" + std::to_wstring(i) + L":";
        // Sentinels that no case yields on success, so an output left unchanged is seen.
        int i32 = -1;
        double f64 = -1.0;
        float f32 = -1.0f;
        bool flag = false;
        EXPECT_EQ(settings.GetValue(key.c_str(), i32), c.asInt.has_value());
        EXPECT_EQ(i32, c.asInt.value_or(-1));
        EXPECT_EQ(settings.GetValue(key.c_str(), flag), c.asInt.has_value());
        EXPECT_EQ(flag, c.asInt.value_or(0) != 0);
        EXPECT_EQ(settings.GetValue(key.c_str(), f64), c.asDouble.has_value());
        EXPECT_DOUBLE_EQ(f64, c.asDouble.value_or(-1.0));
        EXPECT_EQ(settings.GetValue(key.c_str(), f32), c.asDouble.has_value());
        EXPECT_FLOAT_EQ(f32, static_cast<float>(c.asDouble.value_or(-1.0)));
    }

    // A quoted value and a value with a letter among its numbers are refused. Signs and runs of
    // blanks or tabs are accepted.
    WriteFile("Settings File v1\r\n"
              "Instr:Polydyne:Model = \"FMCOMMS99\"\r\n"
              "R:Quoted = \"1 2 3 4\"\r\n"
              "R:Letter = 1 2 x 4\r\n"
              "R:Spaced =   -1\t2  3 +4\r\n");
    int model = 12;
    EXPECT_FALSE(settings.GetValue(L"Instr:Polydyne:Model", model));
    EXPECT_EQ(model, 12);
    CKRect rect { 9, 9, 9, 9 };
    EXPECT_FALSE(settings.GetValue(L"R:Quoted", rect));
    EXPECT_FALSE(settings.GetValue(L"R:Letter", rect));
    EXPECT_EQ(rect, (CKRect { 9, 9, 9, 9 }));
    ASSERT_TRUE(settings.GetValue(L"R:Spaced", rect));
    // The file's "-1 2 3 +4" becomes {2, -1, 4, 3} through the same pair swap used when writing.
    EXPECT_EQ(rect, (CKRect { 2, -1, 4, 3 }));
}

TEST_F(CKAppSettingsTest, HandEditedLinesAreFound)
{
    // No blanks around "=", leading blanks, a tab after "=", and an "=" inside a quoted value are
    // all accepted.
    WriteFile("Settings File v1\nA:Tight=5\n  A:Loose =\t6\nA:Text=\"x = y\"\n");
    int tight = 0, loose = 0;
    std::wstring text;
    ASSERT_TRUE(settings.GetValue(L"A:Tight", tight));
    ASSERT_TRUE(settings.GetValue(L"A:Loose", loose));
    ASSERT_TRUE(settings.GetValue(L"A:Text", text));
    EXPECT_EQ(tight, 5);
    EXPECT_EQ(loose, 6);
    EXPECT_EQ(text, L"x = y");
    // The section test looks at the same key part.
    settings.ExtractSection(L"A:");
    settings.SetUseSectionCache(true);
    tight = 0;
    ASSERT_TRUE(settings.GetValue(L"A:Tight", tight));
    EXPECT_EQ(tight, 5);
    // The y lies only in the value, so even the cache's copy of the line does not match it.
    EXPECT_FALSE(settings.FindValueString(L"y", text));
}

TEST_F(CKAppSettingsTest, ValuesAsLongAsAPathRoundTrip)
{
    // 4095 characters. Data:After follows, so the long line is not the last in the file.
    const std::wstring path = L"/" + std::wstring(4094, L'p');
    settings.ResetContents();
    settings.SetValue(L"Data:Path", path.c_str());
    settings.SetValue(L"Data:After", 3);
    std::wstring recalled;
    ASSERT_TRUE(settings.GetValue(L"Data:Path", recalled));
    EXPECT_EQ(recalled, path);
    settings.ExtractSection(L"Data:");
    settings.SetUseSectionCache(true);
    recalled.clear();
    ASSERT_TRUE(settings.GetValue(L"Data:Path", recalled));
    EXPECT_EQ(recalled, path);
}

TEST_F(CKAppSettingsTest, LineBreaksAreRefusedAndDamageNoOtherKey)
{
    settings.ResetContents();
    settings.SetValue(L"Data:Before", 1);
    // An LF, a trailing CR and a lone LF are each refused, with the same message and a trace that
    // names only SetValue.
    for (const wchar_t* value : { L"/data/a\nData:Count = 9", L"/data/b\r", L"\n" }) {
        const CKError e = CatchError([&] { settings.SetValue(L"Data:Input file", value); });
        EXPECT_EQ(e.GetMessage(),
            L"Error writing to settings file.\nThe value of \"Data:Input file\" holds a line break.");
        EXPECT_EQ(e.GetCallStack(), "CKAppSettings::SetValue\n");
    }
    EXPECT_EQ(CatchError([&] { settings.SetValue(L"Data:\nCount", 2); }).GetMessage(),
        L"Error writing to settings file.\nA key holds a line break.");
    settings.SetValue(L"Data:After", 2);
    // The refused writes left no line behind: only the two accepted values follow the header.
    EXPECT_EQ(ReadFile(), "Settings File v1\r\nData:Before = 1\r\nData:After = 2\r\n");
}

// The peak resident memory of this process since the last reset, in bytes.
long PeakMemory()
{
    return ProcStatusBytes("VmHWM");
}

TEST_F(CKAppSettingsTest, HugeLineIsReadInBoundedMemory)
{
    // 40 MiB of value on one line, written in 1 MiB chunks. The stream is closed at the end of the
    // block, so all of it is on disk before it is read.
    constexpr size_t kLineBytes = 40u << 20;
    {
        std::ofstream out(file, std::ios::binary);
        out << "Settings File v1\r\nBig = \"";
        const std::string chunk(1 << 20, 'z');
        for (size_t written = 0; written < kLineBytes; written += chunk.size())
            out << chunk;
        out << "\"\r\nAfter = 4\r\n";
    }
    // Writing "5" to clear_refs resets the peak to the present size.
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = PeakMemory();
    ASSERT_GT(before, 0);
    int after = 0;
    ASSERT_TRUE(settings.GetValue(L"After", after));
    EXPECT_EQ(after, 4);
    // Its value does not end within the longest value handed out.
    std::wstring big;
    // The search still reaches After past the 40 MiB line, while peak memory may grow by less than
    // 16 MiB.
    EXPECT_FALSE(settings.GetValue(L"Big", big));
    EXPECT_EQ(CatchError([&] { settings.ExtractSection(L"Big"); }).GetMessage(), L"Error creating section string.");
    EXPECT_LT(PeakMemory() - before, 16l << 20);
}

TEST_F(CKAppSettingsTest, AnExhaustedHeapIsReportedAsAnAllocationError)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers reserve memory of their own beyond any limit set here";
#else
    settings.ResetContents();
    // Allocated before fork, so it already counts in the child's VmSize and the limit only stops
    // what SetValue allocates beyond it.
    const std::wstring path(30u << 20, L'p');
    // In a child process whose address space cannot grow by the 30 MB that
    // writing the value takes.
    const pid_t child = fork();
    if (child == 0) {
        // The address space may grow by only 8 MiB past its present size, less than the value's
        // conversion needs.
        const rlim_t bytes = static_cast<rlim_t>(ProcStatusBytes("VmSize") + (8 << 20));
        const rlimit limit { bytes, bytes };
        bool reported = false;
        if (setrlimit(RLIMIT_AS, &limit) == 0) {
            try {
                settings.SetValue(L"Data:Path", path.c_str());
            } catch (const CKError& e) {
                reported = e.GetCode() == CKERR_ALLOC_MEMORY && e.GetCallStack() == "CKAppSettings::SetValue\n";
            } catch (...) {
            }
        }
        // _exit leaves the child without running the test framework's exit handlers. Its status
        // tells the parent whether the allocation error was raised from SetValue.
        _exit(reported ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The failed write added nothing to the file.
    EXPECT_EQ(ReadFile(), "Settings File v1\r\n");
#endif
}

TEST_F(CKAppSettingsTest, SectionCacheHoldsOnlyTheSectionsLines)
{
    WriteFile("Settings File v1\r\nPlot:A = 1\r\nEngine:B = 2\r\nx = Plot:C\r\n");
    settings.ExtractSection(L"Plot:");
    settings.SetUseSectionCache(true);
    // The file is deleted, so every later read must come from the cache.
    std::remove(file.c_str());
    int a = 0, b = 0;
    EXPECT_TRUE(settings.GetValue(L"Plot:A", a));
    EXPECT_EQ(a, 1);
    EXPECT_FALSE(settings.GetValue(L"Engine:B", b));
    // "x = Plot:C" holds the prefix only in its value, so the line is not in the section.
    EXPECT_FALSE(settings.GetValue(L"Plot:C", b));
    // A null prefix only empties the cache, and needs no file.
    settings.ExtractSection(nullptr);
    EXPECT_FALSE(settings.GetValue(L"Plot:A", a));
}

TEST_F(CKAppSettingsTest, SectionOverflow)
{
    // Each line holds its line feed and a zero in the 65536-character cache.
    const auto section = [](size_t characters) {
        std::string bytes = "Settings File v1\r\n";
        const std::string line = "S:" + std::string(997, 'v') + " = 1\r\n"; // 1005 characters with the zero
        for (; characters >= 2 * 1005; characters -= 1005)
            bytes += line;
        return bytes + "S:" + std::string(characters - 8, 'w') + " = 1\r\n";
    };
    WriteFile(section(65535));
    EXPECT_NO_THROW(settings.ExtractSection(L"S:"));

    // One character more than fits in the cache.
    WriteFile(section(65536));
    const CKError e = CatchError([&] { settings.ExtractSection(L"S:"); });
    EXPECT_EQ(e.GetMessage(), L"Error creating section string.");
    EXPECT_EQ(e.GetCallStack(), "CKAppSettings::ExtractSection\n");
}

TEST_F(CKAppSettingsTest, ErrorsAndTheirTraces)
{
    // unnamed never gets a file name, and folder names a directory.
    CKAppSettings unnamed;
    CKAppSettings folder;
    folder.SetFileName(dir.Path().string());
    int value = 0;
    // The cause and the file follow the message.
    const std::wstring missing = L"Error opening settings file.\nNo such file or directory.\nFile: " + Wide(file);
    const std::wstring folderMessage
        = L"Error opening settings file.\nIs a directory.\nFile: " + Wide(dir.Path().string());
    const struct {
        const char* what;
        std::function<void()> action;
        const wchar_t* message;
        const char* trace;
    } cases[] = {
        { "missing file", [&] { settings.GetValue(L"Key", value); }, missing.c_str(),
            "CKAppSettings::OpenFileForReading\nCKAppSettings::FindValueString\nCKAppSettings::GetValue\n" },
        { "missing file, section", [&] { settings.ExtractSection(L"Key"); }, missing.c_str(),
            "CKAppSettings::OpenFileForReading\nCKAppSettings::ExtractSection\n" },
        { "folder", [&] { folder.GetValue(L"Key", value); }, folderMessage.c_str(),
            "CKAppSettings::OpenFileForReading\nCKAppSettings::FindValueString\nCKAppSettings::GetValue\n" },
        { "no name, reset", [&] { unnamed.ResetContents(); }, L"Null pointer to input file name.",
            "CKAppSettings::ResetContents\n" },
        { "no name, set", [&] { unnamed.SetValue(L"Key", 1); }, L"Null pointer to input file name.",
            "CKAppSettings::OpenFileForAppending\nCKAppSettings::SetValue\n" },
        { "no name, get", [&] { unnamed.GetValue(L"Key", value); }, L"Null pointer to input file name.",
            "CKAppSettings::OpenFileForReading\nCKAppSettings::FindValueString\nCKAppSettings::GetValue\n" },
        { "null key, set", [&] { settings.SetValue(nullptr, 1.0); }, L"Null pointer to input string.",
            "CKAppSettings::SetValue\n" },
        { "null key, get", [&] { settings.GetValue(nullptr, value); }, L"Null pointer to input string.",
            "CKAppSettings::GetValue\n" },
        { "null buffer", [&] { settings.GetValue(L"Key", nullptr, 10); }, L"Null pointer to input string.",
            "CKAppSettings::GetValue\n" },
    };
    // Each trace lists functions from the innermost outward, each ending in a newline.
    for (const auto& c : cases) {
        const CKError e = CatchError(c.action);
        EXPECT_EQ(e.GetMessage(), c.message) << c.what;
        EXPECT_EQ(e.GetCallStack(), c.trace) << c.what;
    }
}

// A FIFO would make every open wait for its other end, and a device such as
// /dev/zero would be read without end: both are refused as a folder is.
TEST_F(CKAppSettingsTest, AnythingButARegularFileIsRefusedWithoutWaiting)
{
    CKWatchdog watchdog(30);
    const std::string fifo = dir.File("pipe.config");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    int value = 7;
    const std::function<void()> uses[] = {
        [&] { settings.GetValue(L"Key", value); },
        [&] { settings.ExtractSection(L"Key"); },
        [&] { settings.ResetContents(); },
        [&] { settings.SetValue(L"Key", 5); },
    };
    // A FIFO, a device and a folder are each tried with all four uses.
    for (const std::string& name : { fifo, "/dev/zero"s, dir.Path().string() }) {
        settings.SetFileName(name);
        for (const auto& use : uses) {
            const std::wstring message = CatchError(use).GetMessage();
            EXPECT_TRUE(message.starts_with(L"Error opening settings file.\n")) << name;
            EXPECT_TRUE(message.ends_with(L"\nFile: " + Wide(name))) << name;
        }
    }
    // The FIFO is still a FIFO after ResetContents was refused: it was not replaced by a regular
    // file.
    EXPECT_EQ(value, 7);
    struct stat info;
    ASSERT_EQ(lstat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

TEST_F(CKAppSettingsTest, WriteFailures)
{
    // A full disk: the file may not grow beyond its first line.
    settings.ResetContents();
    const rlimit before = [] {
        rlimit limit {};
        getrlimit(RLIMIT_FSIZE, &limit);
        return limit;
    }();
    // SIGXFSZ is ignored, so exceeding the limit makes the write fail with an error instead of
    // ending the process.
    const auto previousHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    // The limit is the header's size, so any appended line goes past it.
    small.rlim_cur = ReadFile().size();
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const CKError e = CatchError([&] { settings.SetValue(L"Key", 5); });
    // The limit and the handler are restored before any check, so a failure cannot leave them in
    // place for later tests.
    setrlimit(RLIMIT_FSIZE, &before);
    signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(e.GetMessage(), L"Error writing to settings file.\nFile too large.\nFile: " + Wide(file));
    EXPECT_EQ(e.GetCallStack(), "CKAppSettings::SetValue\n");
}

// A settings file that cannot be made or written says why and which it is:
// a read-only folder and a full disk, each for the emptying a save starts
// with and for the values appended after it.
TEST_F(CKAppSettingsTest, OpenAndWriteFailuresNameTheCauseAndTheFile)
{
    const struct {
        CKTinyFileSystem::Kind kind;
        bool reset;
        const char* message;
    } cases[] = {
        { CKTinyFileSystem::Kind::ReadOnly, true, "Error opening settings file.\nRead-only file system." },
        { CKTinyFileSystem::Kind::Full, true, "Error writing to settings file.\nNo space left on device." },
        { CKTinyFileSystem::Kind::Full, false, "Error writing to settings file.\nNo space left on device." },
    };
    // The full-disk case without a reset writes an empty file first, so the open succeeds and the
    // failure comes from the write.
    for (const auto& c : cases) {
        CKTinyFileSystem folder(c.kind);
        if (!folder.Mounted())
            GTEST_SKIP() << folder.Why();
        const std::string path = folder.File("Velcor Halvery Startup Settings.config");
        settings.SetFileName(path);
        if (!c.reset)
            CKTempDir::WriteBytes(path, "");   // room for the file, none for its bytes
        const CKError e = CatchError([&] { c.reset ? settings.ResetContents() : settings.SetValue(L"Key", 5); });
        EXPECT_EQ(e.GetMessageUTF8(), c.message + std::string("\nFile: ") + path) << c.reset;
    }
}

// Only a file whose first line is the settings header is taken for a
// settings file; the check names the file it refuses.
TEST_F(CKAppSettingsTest, RequireSettingsFileTakesOnlyAFileWithTheHeader)
{
    const struct {
        const char* what;
        std::string bytes;
        bool taken;
    } cases[] = {
        { "as saved", "Settings File v1\r\nKey = 1\r\n", true },
        { "header alone, LF", "Settings File v1\n", true },
        { "no line end", "Settings File v1", true },
        { "byte-order mark, blanks", "\xEF\xBB\xBFSettings File v1 \t\r\n", true },
        { "empty", "", false },
        { "keys without the header", "Instr:Polydyne:Model = 12\r\n", false },
        { "another version", "Settings File v2\r\n", false },
        { "header on the second line", "\r\nSettings File v1\r\n", false },
        { "a program", "\x7F" "ELF\x02\x01\x01" + std::string(4096, '\0') + "Settings File v1\n", false },
    };
    for (const auto& c : cases) {
        WriteFile(c.bytes);
        if (c.taken) {
            EXPECT_NO_THROW(settings.RequireSettingsFile()) << c.what;
            continue;
        }
        const CKError e = CatchError([&] { settings.RequireSettingsFile(); });
        EXPECT_EQ(e.GetMessageUTF8(),
            "Not a settings file: its first line is not \"Settings File v1\".\nFile: " + file) << c.what;
        EXPECT_EQ(e.GetCallStack(), "CKAppSettings::RequireSettingsFile\n") << c.what;
    }
}

// The bytes this process has read from files so far.
long BytesRead()
{
    std::ifstream io("/proc/self/io");
    std::string name;
    long value = -1;
    // Reads name/value pairs until it finds "rchar:"; -1 means the count was not found.
    while (io >> name >> value)
        if (name == "rchar:")
            return value;
    return -1;
}

// A large file picked by mistake, with no line feed anywhere, is refused
// from its first bytes, not read to its end.
TEST_F(CKAppSettingsTest, RequireSettingsFileReadsOnlyTheStartOfTheFile)
{
    WriteFile("RIFF" + std::string(60, 'x'));
    // The file is grown to 256 MiB with no line feed. Less than 64 KiB of reading is allowed for
    // the refusal.
    std::filesystem::resize_file(file, 256u << 20);   // a sparse file: no disk space taken
    const long before = BytesRead();
    ASSERT_GE(before, 0);
    EXPECT_THROW(settings.RequireSettingsFile(), CKError);
    EXPECT_LT(BytesRead() - before, 1l << 16);
}

// A save is one whole: the file keeps what it held until the save ends,
// and a save that runs out of space part way leaves it as it was, byte for
// byte. Only the first value that does not fit raises an error, naming the
// file and the cause; nothing of the save is left beside the file.
TEST_F(CKAppSettingsTest, ASaveReplacesTheFileWholeOrLeavesItAsItWas)
{
    CKTinyFileSystem disk(CKTinyFileSystem::Kind::Empty);
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Why();
    const std::string path = disk.File("Velcor Halvery Startup Settings.config");
    settings.SetFileName(path);
    // Opens a save, writes count values of 80 characters each, and collects every error instead of
    // stopping. EndSave returns the step that puts the new file in place, or an empty function
    // when there is nothing to place.
    const auto saveValues = [&](int count) {
        settings.BeginSave();
        std::vector<CKError> errors;
        for (int i = 0; i < count; ++i) {
            try {
                settings.SetValue(Wide("Member:Value " + std::to_string(i)).c_str(), std::wstring(80, L'v').c_str());
            } catch (CKError& e) {
                errors.push_back(e);
            }
        }
        if (const std::function<void()> place = settings.EndSave())
            place();
        return errors;
    };

    ASSERT_TRUE(saveValues(3).empty());
    const std::string old = CKTempDir::ReadBytes(path);
    EXPECT_EQ(old.substr(0, 18), "Settings File v1\r\n");
    // The header plus three values makes four line feeds.
    EXPECT_EQ(std::count(old.begin(), old.end(), '\n'), 4);

    settings.BeginSave();
    settings.SetValue(L"Key", 5);
    {
        const std::function<void()> place = settings.EndSave();
        ASSERT_TRUE(place);
        EXPECT_EQ(CKTempDir::ReadBytes(path), old) << "the file changed before it was put in place";
    }
    // The place function was destroyed without being called, so the old file still stands.
    EXPECT_EQ(CKTempDir::ReadBytes(path), old) << "a save never put in place changed the file";

    // A save that cannot be completed fails once, and nothing of it is put in place.
    settings.BeginSave();
    settings.SetValue(L"Key", 5);
    // FailSave ends the save once: it returns an error naming the file, and a second call returns
    // nothing.
    const std::optional<CKError> failed = settings.FailSave("A part is missing.");
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->GetMessageUTF8(), "Error writing to settings file.\nA part is missing.\nFile: " + path);
    EXPECT_FALSE(settings.FailSave("Again."));
    EXPECT_NO_THROW(settings.SetValue(L"Later", 6));
    // After a failed save, further values raise no error, and EndSave has nothing to place.
    EXPECT_FALSE(settings.EndSave());
    EXPECT_EQ(CKTempDir::ReadBytes(path), old);

    // About 4096 bytes are left, far less than 200 lines of 80 characters.
    disk.Fill(4096);
    const std::vector<CKError> errors = saveValues(200);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].GetMessageUTF8(), "Error writing to settings file.\nNo space left on device.\nFile: " + path);
    EXPECT_EQ(CKTempDir::ReadBytes(path), old);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(disk.Folder()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // Only the filler and the settings file remain; no partial file from the failed save is left
    // in the folder.
    EXPECT_EQ(names, (std::vector<std::string> { ".filler", "Velcor Halvery Startup Settings.config" }));
}

TEST_F(CKAppSettingsTest, ComponentHoldsTheLockAcrossItsSave)
{
    // The lock is recursive: a component that holds it can still save and recall.
    // A deadlock would block the future's destructor; the watchdog ends it.
    CKWatchdog watchdog;
    auto save = std::async(std::launch::async, [&] {
        // settings can be locked with std::lock_guard. The thread holds the lock while it calls
        // methods that lock it again.
        std::lock_guard guard(settings);
        settings.ResetContents();
        settings.SetValue(L"Key", 8);
        int value = 0;
        return settings.GetValue(L"Key", value) ? value : -1;
    });
    ASSERT_EQ(save.wait_for(std::chrono::seconds(20)), std::future_status::ready) << "deadlock";
    EXPECT_EQ(save.get(), 8);
}

} // namespace
