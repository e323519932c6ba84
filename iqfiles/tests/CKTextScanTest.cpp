/*
 * Tests the text-scanning helpers that pull keyword values, numbers and date-times out of header
 * lines. Keyword lookups run over a table of lines, each stating whether a number is found and its
 * value. The number readers take a position that they advance past what they consumed, so repeated
 * calls walk through one string. These readers are checked under a decimal-comma locale and on
 * overflow, and are compared bit for bit with std::from_chars over fixed and randomly generated
 * texts. Date-time parsing is checked on success and on every kind of refusal, where its output
 * must stay untouched.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/CKCFormat.h"

#include "iqfiles/CKTextScan.h"

namespace {

TEST(CKTextScan, KeywordValues)
{
    // One row per line to scan. digitsOnly asks the reader to pass over a leading sign, and found
    // is the expected return. value is compared only when found is true.
    const struct {
        const char* line;
        const char* keyword;
        bool digitsOnly;
        bool found;
        double value;
    } cases[] = {
        { "{CLOCK:1000000.000000}", "CLOCK", false, true, 1e6 },
        { "{CLOCK:-5}", "CLOCK", false, true, -5 },
        { "{CLOCK:-5}", "CLOCK", true, true, 5 },            // the sign is skipped
        { "XDelta\t1e-06", "XDelta", false, true, 1e-6 },
        { "YScale = -3.5", "YScale", true, true, 3.5 },
        { "CLOCK: none", "CLOCK", false, false, 0 },         // no number after it
        { "FREQ:100", "CLOCK", false, false, 0 },            // keyword absent
        { "CLOCK:-x 7", "CLOCK", false, false, 0 },          // the number starts at '-' and does not parse
        { "SampleRate 1e999", "SampleRate", false, true, INFINITY },
    };
    // An out-of-range decimal such as 1e999 still counts as found and reads as infinity, unlike an
    // unparsable number, which counts as not found.
    for (const auto& c : cases) {
        double value = 0.0;
        // The line text is streamed into each failure so the failing row can be identified. The
        // output value of a not-found row is never compared, because the reader need not set it.
        EXPECT_EQ(CKTextScan::KeywordDouble(c.line, c.keyword, value, c.digitsOnly), c.found) << c.line;
        if (c.found) {
            EXPECT_EQ(value, c.value) << c.line;
        }
    }
}

TEST(CKTextScan, NumbersIgnoreTheLocaleAndRejectOverflow)
{
    // A decimal-comma locale must not change how numbers are read.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // The string setlocale returns can be overwritten by the next setlocale call, so it is copied
    // before the locale changes, with "C" used when the query gives null.
    const std::string saved = previous ? previous : "C";
    // If this locale is not installed the call fails, and the checks still run in whatever numeric
    // locale is in force.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    float f = 0.0f;
    size_t pos = 0;
    // The first call stops before the comma and leaves pos there. The second call starts from that
    // position and yields 0.5, so the comma acts as a separator and never as a decimal point.
    EXPECT_TRUE(CKTextScan::ReadFloat(" +0.25,0.5", pos, f, true));
    EXPECT_EQ(f, 0.25f);
    EXPECT_TRUE(CKTextScan::ReadFloat(" +0.25,0.5", pos, f, true));
    EXPECT_EQ(f, 0.5f);
    // The saved locale is restored before the remaining checks, so the integer and float reads
    // below and any later tests see the original numeric locale.
    std::setlocale(LC_NUMERIC, saved.c_str());

    int64_t i = 0;
    pos = 0;
    // Twenty nines exceed the int64 range, so the read reports failure instead of wrapping.
    EXPECT_FALSE(CKTextScan::ReadInt64("99999999999999999999", pos, i));
    pos = 0;
    // Leading blanks are skipped and the read stops at the first non-digit, giving -12 without
    // complaint about the trailing letters.
    EXPECT_TRUE(CKTextScan::ReadInt64("  -12abc", pos, i));
    EXPECT_EQ(i, -12);
    pos = 0;
    // 1e-50 lies below the smallest float, so it reads as 0 and is still accepted as a success,
    // unlike the integer overflow above.
    EXPECT_TRUE(CKTextScan::ReadFloat("1e-50", pos, f));
    EXPECT_EQ(f, 0.0f);
}

// Number texts on which the reader must agree bit for bit with from_chars: the
// forms the text formats write, the unusual forms from_chars accepts, and
// decimals on or next to the ties between two floats, where rounding through
// double first could round the other way.
std::vector<std::string> NumberTexts()
{
    // Partial forms such as "1e" or "1e+" let from_chars consume only the mantissa, so they check
    // the end position. 9007199254740993 is 2^53+1, which a double cannot hold, and 16777217 is
    // 2^24+1, the first integer a float cannot hold.
    std::vector<std::string> texts = { "0", "-0", "-0.0e5", "1.", ".5", "-.5e-3", "1e", "1e+", "1E-x", "1.5.3", "007",
                                       "1e22", "1e23", "9007199254740993", "123456789012345678901", "0.1e-0400",
                                       "3.4028235e38", "3.4028236e38", "1e-45", "inf", "-Infinity", "nan", "0x1p3",
                                       "16777217", "16777217.0000001", "-2.5e-7\t1" };
    // A fixed seed produces the same texts on every run, so a failure can be reproduced.
    std::mt19937 random(11);
    // Drawing bit patterns in this range gives positive normal floats spread evenly over their
    // exponents, rather than clustered near the top as uniform values would be.
    std::uniform_int_distribution<uint32_t> floatBits(0x33000000u, 0x7e000000u); // about 3e-8 to 4e37
    for (int i = 0; i < 4000; ++i) {
        const float low = std::bit_cast<float>(floatBits(random));
        // The midpoint of a float and the next float up needs only 25 significant bits, so a
        // double holds it exactly. For low = 1.0f the tie is 1 + 2^-24.
        const double tie = (double(low) + double(std::nextafter(low, INFINITY))) / 2.0;
        // i % 12 cycles the printed precision through 6 to 17 digits after the point. Short forms
        // round away from the tie, and long forms land on it or just beside it.
        const int digits = 6 + i % 12;
        texts.push_back(CKCFormat::Format("%.*e", digits, tie));
        // The negated float itself is printed at the same precision, exercising the sign and
        // values near a float rather than between two.
        texts.push_back(CKCFormat::Format("%.*e", digits, -double(low)));
    }
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    for (int i = 0; i < 2000; ++i)
        texts.push_back(CKCFormat::Format(i % 2 ? "%.6e" : "%.9f", value(random) * std::pow(10.0, i % 40 - 20)));
    return texts;
}

// Reads the text from its start with both from_chars and the given reader. It requires the same
// success, the same end position and, on success, the same value.
template <class T> void ExpectSameAsFromChars(const std::string& text, bool (*read)(std::string_view, size_t&, T&, bool))
{
    T expected {};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), expected);
    // from_chars leaves expected unchanged on this error, so there is no value to compare against.
    if (ec == std::errc::result_out_of_range)
        return; // the C conversion's value is tested elsewhere
    T value {};
    size_t pos = 0;
    // The fourth argument is false for every text. ASSERT ends the helper for this text on a
    // mismatch, since positions and values after disagreeing results would mean nothing.
    ASSERT_EQ(read(text, pos, value, false), ec == std::errc()) << text;
    if (ec != std::errc())
        return;
    EXPECT_EQ(pos, static_cast<size_t>(end - text.data())) << text;
    // NaN never equals itself, so a NaN result is matched only by being NaN. Every other value,
    // including -0 against 0, is compared by its bit pattern after widening to double, which keeps
    // float bits distinct.
    if (std::isnan(expected))
        EXPECT_TRUE(std::isnan(value)) << text;
    else
        EXPECT_EQ(std::bit_cast<uint64_t>(double(value)), std::bit_cast<uint64_t>(double(expected))) << text;
}

TEST(CKTextScan, NumbersAreBitIdenticalToFromChars)
{
    // Each text is run through both the float and the double reader.
    for (const std::string& text : NumberTexts()) {
        ExpectSameAsFromChars<float>(text, CKTextScan::ReadFloat);
        ExpectSameAsFromChars<double>(text, CKTextScan::ReadDouble);
    }
}

TEST(CKTextScan, DateTimes)
{
    // Each row names the separator between date and time, and the keyword follows from it below.
    // Expected dates are day, month, year, and times are hours, minutes, seconds; for example
    // 2024-1-2 gives { 2, 1, 2024 }.
    const struct {
        const char* line;
        char separator;
        bool parsed;
        CKDateTime expected;
    } cases[] = {
        { "{DATE:2024-1-2;03:04:05}", ';', true, { { 2, 1, 2024 }, { 3, 4, 5.0 } } },
        { "TimeRefWallTime:2024-01-02T03:04:05.5", 'T', true, { { 2, 1, 2024 }, { 3, 4, 5.5 } } },
        { "{DATE:2024-1-2}", ';', false, {} },                // no time
        { "{DATE:2024-1-2;03:04}", ';', false, {} },          // no seconds
        { "{DATE:2024-x-2;03:04:05}", ';', false, {} },       // month does not parse
        { "{DATE:2024-1-2;03:04:nan}", ';', false, {} },      // seconds not a number
        { "no date here", ';', false, {} },
    };
    for (const auto& c : cases) {
        // The output starts filled with nines, so each refused line can be shown to leave every
        // field as it was.
        CKDateTime dt { { 9, 9, 9 }, { 9, 9, 9.0 } };
        const CKDateTime before = dt;
        // Only rows with 'T' use the TimeRefWallTime keyword; the others look for DATE.
        const char* keyword = c.separator == 'T' ? "TimeRefWallTime" : "DATE";
        EXPECT_EQ(CKTextScan::ParseDateTime(c.line, keyword, c.separator, dt), c.parsed) << c.line;
        EXPECT_EQ(dt, c.parsed ? c.expected : before) << c.line;
    }
    // A field of more than 63 characters is refused.
    const std::string longYear = "DATE:" + std::string(64, '1') + "-1-2;03:04:05";
    CKDateTime dt;
    EXPECT_FALSE(CKTextScan::ParseDateTime(longYear, "DATE", ';', dt));
}

} // namespace
