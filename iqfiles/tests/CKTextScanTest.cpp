#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

#include "iqfiles/CKTextScan.h"

namespace {

TEST(CKTextScan, KeywordValues)
{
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
    for (const auto& c : cases) {
        double value = 0.0;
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
    const std::string saved = previous ? previous : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    float f = 0.0f;
    size_t pos = 0;
    EXPECT_TRUE(CKTextScan::ReadFloat(" +0.25,0.5", pos, f, true));
    EXPECT_EQ(f, 0.25f);
    EXPECT_TRUE(CKTextScan::ReadFloat(" +0.25,0.5", pos, f, true));
    EXPECT_EQ(f, 0.5f);
    std::setlocale(LC_NUMERIC, saved.c_str());

    int64_t i = 0;
    pos = 0;
    EXPECT_FALSE(CKTextScan::ReadInt64("99999999999999999999", pos, i));
    pos = 0;
    EXPECT_TRUE(CKTextScan::ReadInt64("  -12abc", pos, i));
    EXPECT_EQ(i, -12);
    pos = 0;
    EXPECT_TRUE(CKTextScan::ReadFloat("1e-50", pos, f));
    EXPECT_EQ(f, 0.0f);
}

TEST(CKTextScan, DateTimes)
{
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
        CKDateTime dt { { 9, 9, 9 }, { 9, 9, 9.0 } };
        const CKDateTime before = dt;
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
