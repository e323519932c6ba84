/*
 * Tests the calendar types: CKDate validity, Normalize, AddDays and SetFromDayOfYear, CKTime
 * Normalize with the day count it returns, and CKDateTime, which carries those days into its date.
 * The calendar treats every fourth year as a leap year, 1900 included. Two reference helpers check
 * results by independent rules: NormalizeStepByStep walks one month per loop and DayNumber counts
 * days from 1 January of year 1. The date 0/0/0 stands for an unknown date and is left alone
 * throughout.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <random>

#include "core/CKDateTime.h"
#include "core/CKError.h"

namespace {

CKDate Date(int day, int month, int year)
{
    CKDate d;
    d.day = day;
    d.month = month;
    d.year = year;
    return d;
}

CKTime Time(int hour, int minute, double second)
{
    CKTime t;
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    return t;
}

// The month-by-month rule, one step per loop: the reference for ordinary dates.
CKDate NormalizeStepByStep(CKDate d)
{
    if ((d.day == 0 && d.month == 0 && d.year == 0) || d.IsValid())
        return d;
    // Each pass folds the month into 1..12 through the year, then moves one month's worth of days.
    // For -40/3/2023, adding February's 28 gives -12 and adding January's 31 gives 19, so
    // 19/1/2023.
    while (!d.IsValid()) {
        while (d.month < 1) {
            d.month += 12;
            --d.year;
        }
        while (d.month > 12) {
            d.month -= 12;
            ++d.year;
        }
        if (d.day < 1) {
            if (--d.month < 1) {
                d.month = 12;
                --d.year;
            }
            d.day += CKDate::DaysInMonth(d.month, d.year);
        } else if (d.day > CKDate::DaysInMonth(d.month, d.year)) {
            d.day -= CKDate::DaysInMonth(d.month, d.year);
            if (++d.month > 12) {
                d.month = 1;
                ++d.year;
            }
        }
        // Clamped inside the loop, so a year below 1 becomes 1 before any more days are moved.
        if (d.year < 1)
            d.year = 1;
    }
    return d;
}

// Days since 1 January of year 1 in this calendar (every fourth year a leap year).
int64_t DayNumber(const CKDate& d)
{
    // Year y-1 contributes 365 days per year plus one leap day per four years before it: 1/1/5
    // gives 4·365 + 1 = 1461.
    const int64_t y = d.year - 1;
    int64_t n = y * 365 + y / 4 + d.day - 1;
    for (int m = 1; m < d.month; ++m)
        n += CKDate::DaysInMonth(m, d.year);
    return n;
}

TEST(CKDate, IsValid)
{
    EXPECT_TRUE(Date(29, 2, 2024).IsValid());
    EXPECT_FALSE(Date(29, 2, 2023).IsValid());
    EXPECT_TRUE(Date(29, 2, 1900).IsValid());
    EXPECT_FALSE(Date(1, 1, 0).IsValid());
    EXPECT_FALSE(Date(0, 0, 0).IsValid());
    EXPECT_FALSE(Date(31, 4, 2023).IsValid());
    EXPECT_TRUE(Date(31, 12, 2023).IsValid());
    EXPECT_FALSE(Date(0, 1, 2023).IsValid());
    EXPECT_FALSE(Date(1, 13, 2023).IsValid());
    EXPECT_FALSE(Date(1, 0, 2023).IsValid());
}

TEST(CKDate, Normalize)
{
    const struct {
        CKDate in;
        CKDate out;
    } cases[] = {
        { Date(0, 3, 2023), Date(28, 2, 2023) },
        { Date(0, 3, 2024), Date(29, 2, 2024) },
        { Date(0, 4, 2023), Date(31, 3, 2023) },
        { Date(32, 12, 2023), Date(1, 1, 2024) },
        { Date(-40, 3, 2023), Date(19, 1, 2023) },
        { Date(10, 14, 2023), Date(10, 2, 2024) },
        { Date(10, 0, 2023), Date(10, 12, 2022) },
        { Date(0, 0, 0), Date(0, 0, 0) },
        { Date(29, 2, 2024), Date(29, 2, 2024) },
        // Years below 1 become 1 as soon as they appear.
        { Date(5, 3, -7), Date(5, 3, 1) },
        { Date(-40, 1, 1), Date(21, 11, 1) },
    };
    for (const auto& c : cases) {
        CKDate d = c.in;
        d.Normalize();
        EXPECT_EQ(d, c.out) << c.in.day << "/" << c.in.month << "/" << c.in.year;
    }
}

TEST(CKDate, NormalizeMatchesTheStepByStepRule)
{
    // A fixed seed makes the 20000 cases repeatable; the ranges keep day counts small enough for
    // the month-by-month loop while covering negative months and years below 1.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> day(-4000, 4000), month(-40, 40), year(-3, 12);
    for (int i = 0; i < 20000; ++i) {
        const CKDate in = Date(day(random), month(random), year(random));
        CKDate d = in;
        d.Normalize();
        ASSERT_EQ(d, NormalizeStepByStep(in)) << in.day << "/" << in.month << "/" << in.year;
    }
}

TEST(CKDate, HugeValuesStayBoundedAndExact)
{
    // Far more days than a month-by-month walk could take; the day count is kept.
    for (const int64_t days : { int64_t(INT_MAX), int64_t(-700000), int64_t(123456789) }) {
        CKDate d = Date(15, 6, 1000000);
        d.AddDays(days);
        ASSERT_TRUE(d.IsValid()) << days;
        // The day difference, counted independently by DayNumber, must equal exactly what was
        // added.
        EXPECT_EQ(DayNumber(d) - DayNumber(Date(15, 6, 1000000)), days);
    }
    CKDate back = Date(1, 1, 2000);
    // INT_MIN days from 2000 would pass year 1, so the year stops there.
    back.AddDays(INT_MIN);
    EXPECT_EQ(back.year, 1);
    EXPECT_TRUE(back.IsValid());

    // The year is clamped: never beyond the int32 range, never below 1.
    CKDate top = Date(INT_MAX, INT_MAX, INT_MAX);
    top.Normalize();
    // Every field at INT_MAX saturates to the last day of kMaxYear.
    EXPECT_EQ(top, Date(31, 12, CKDate::kMaxYear));
    CKDate bottom = Date(INT_MIN, INT_MIN, 1);
    bottom.Normalize();
    EXPECT_EQ(bottom.year, 1);
    EXPECT_TRUE(bottom.IsValid());
}

TEST(CKDate, AddDaysLeavesAnUnknownDateUnknown)
{
    CKDate d;
    d.AddDays(5);
    EXPECT_EQ(d, Date(0, 0, 0));
}

TEST(CKDate, SetFromDayOfYear)
{
    const struct {
        int dayOfYear;
        int year;
        CKDate out;
    } cases[] = {
        { 60, 2024, Date(29, 2, 2024) }, { 60, 2023, Date(1, 3, 2023) },
        { 400, 2023, Date(31, 12, 2023) }, { 365, 2023, Date(31, 12, 2023) },
        { 366, 2024, Date(31, 12, 2024) }, { 1, 2023, Date(1, 1, 2023) },
        { 0, 2023, Date(0, 1, 2023) }, { 32, 2023, Date(1, 2, 2023) },
        { 335, 2023, Date(1, 12, 2023) }, { INT_MAX, 2023, Date(31, 12, 2023) },
        // Year 0 has a February of 28 days here.
        { 60, 0, Date(1, 3, 0) },
    };
    // Day numbers past the year's end clamp to 31 December (400, INT_MAX), day 0 stays as 0
    // January without normalizing, and day 60 is 29 February only in a leap year.
    for (const auto& c : cases) {
        CKDate d;
        d.SetFromDayOfYear(c.dayOfYear, c.year);
        EXPECT_EQ(d, c.out) << c.dayOfYear << " " << c.year;
    }
    CKDate unchanged = Date(3, 4, 2005);
    // A negative day number leaves the date as it was.
    unchanged.SetFromDayOfYear(-1, 2023);
    EXPECT_EQ(unchanged, Date(3, 4, 2005));
}

// Normalize brings hour, minute and second into range and returns the whole days carried. -49 h is
// -3·24 + 23, so 23:00 and -3 days; 23:59:61.5 carries to 24:00:01.5, then to 0:00:01.5 and 1 day.
TEST(CKTime, Normalize)
{
    const struct {
        CKTime in;
        CKTime out;
        int days;
    } cases[] = {
        { Time(23, 59, 61.5), Time(0, 0, 1.5), 1 },
        { Time(0, 0, -1), Time(23, 59, 59), -1 },
        { Time(10, 75, 0), Time(11, 15, 0), 0 },
        { Time(0, 0, 121.5), Time(0, 2, 1.5), 0 },
        { Time(0, 0, -120), Time(23, 58, 0), -1 },
        { Time(0, -61, 0), Time(22, 59, 0), -1 },
        { Time(49, 0, 0), Time(1, 0, 0), 2 },
        { Time(-49, 0, 0), Time(23, 0, 0), -3 },
        { Time(12, 30, 59.25), Time(12, 30, 59.25), 0 },
        // Within 1e-9 of a minute: carried, leaving a hair below zero.
        { Time(0, 0, 59.9999999995), Time(0, 1, 59.9999999995 - 60), 0 },
        { Time(0, 0, -5e-10), Time(0, 0, (-5e-10 + 60) - 60), 0 },
        { Time(0, 0, 86400.0 * 3 + 7), Time(0, 0, 7), 3 },
    };
    // Expected seconds near a minute boundary are written as the same arithmetic so they compare
    // equal after rounding; a second within 1e-9 below zero gets no borrow.
    for (const auto& c : cases) {
        CKTime t = c.in;
        EXPECT_EQ(t.Normalize(), c.days) << c.in.hour << ":" << c.in.minute << ":" << c.in.second;
        EXPECT_EQ(t, c.out) << c.in.hour << ":" << c.in.minute << ":" << c.in.second;
    }
}

TEST(CKTime, NonFiniteAndHugeSecondsNeverHang)
{
    for (const double second : { std::numeric_limits<double>::infinity(),
             -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN() }) {
        // Infinite or NaN seconds return 0 and leave every field as it was, the out-of-range hour
        // and minute included.
        CKTime t = Time(25, 61, second);
        EXPECT_EQ(t.Normalize(), 0);
        EXPECT_EQ(t.hour, 25);
        EXPECT_EQ(t.minute, 61);
    }
    for (const double second : { 1e17, -1e17, 1e300, -1e300 }) {
        CKTime t = Time(5, 5, second);
        const int days = t.Normalize();
        // Day counts beyond an int saturate to INT_MAX or INT_MIN while the fields still land in
        // range.
        EXPECT_EQ(days, second > 0 ? INT_MAX : INT_MIN) << second;
        EXPECT_GE(t.second, 0);
        EXPECT_LT(t.second, 60);
        EXPECT_TRUE(t.minute >= 0 && t.minute < 60 && t.hour >= 0 && t.hour < 24);
    }
    // Large but exact: 10^12 s is 11574074 days, 1 h 46 min 40 s.
    CKTime t = Time(0, 0, 1e12);
    // 11574074 · 86400 = 999999993600, leaving 6400 s.
    EXPECT_EQ(t.Normalize(), 11574074);
    EXPECT_EQ(t, Time(1, 46, 40));
}

TEST(CKDateTime, NormalizeCarriesDaysIntoTheDate)
{
    CKDateTime dt;
    dt.date = Date(31, 12, 2023);
    dt.time = Time(23, 59, 61.5);
    // The day carried from 23:59:61.5 rolls 31 December 2023 into the new year.
    dt.Normalize();
    EXPECT_EQ(dt.date, Date(1, 1, 2024));
    EXPECT_EQ(dt.time, Time(0, 0, 1.5));

    // INT_MAX carried days must still leave a valid date, held by the year clamp.
    dt.time.second = 1e300;
    dt.Normalize();
    EXPECT_TRUE(dt.date.IsValid());

    // No known date: only the time is brought into range.
    CKDateTime unknown;
    unknown.time.second = -0.5;
    unknown.Normalize();
    EXPECT_EQ(unknown.date, Date(0, 0, 0));
    // Borrowing a day gives 23:59:59.5; the -1 day is dropped.
    EXPECT_EQ(unknown.time, Time(23, 59, 59.5));
}

TEST(CKDateTime, Set)
{
    CKDateTime src;
    src.date = Date(29, 2, 2024);
    src.time = Time(13, 14, 15.625);
    CKDateTime dst;
    dst.Set(&src);
    EXPECT_EQ(dst, src);

    try {
        // A null source throws a CKError with code CKERR_NONE and a wide message, and dst keeps
        // the values copied before.
        dst.Set(nullptr);
        FAIL() << "no error for a null source";
    } catch (CKError& e) {
        EXPECT_EQ(e.GetCode(), CKERR_NONE);
        EXPECT_EQ(e.GetMessage(), L"Null pointer to input date and time.");
        EXPECT_EQ(e.GetCallStack(), "CKDateTime::Set\n");
    }
    EXPECT_EQ(dst, src);
}

} // namespace
