#pragma once

#include <cstdint>

// A calendar date. All three fields 0 means that no date is known.
// The calendar has no century rule: February has 29 days in every year
// divisible by 4.
struct CKDate {
    int32_t day = 0;    // 1-based
    int32_t month = 0;  // 1 .. 12
    int32_t year = 0;

    // Years are kept within 1 .. kMaxYear when a date is brought into range.
    static constexpr int32_t kMaxYear = INT32_MAX;

    // year > 0, month 1 .. 12 and day 1 .. the length of that month.
    bool IsValid() const;
    // Brings an out-of-range date into range by carrying days into months and
    // months into years; years below 1 become 1, years beyond kMaxYear give
    // 31 December kMaxYear. An all-zero date and a valid date stay as they are.
    void Normalize();
    // Adds days (any sign) and brings the date into range as Normalize does;
    // an all-zero date stays all zero.
    void AddDays(int64_t days);
    // Year, month and day from a 1-based day of the year; days beyond the
    // year's end give 31 December, 0 gives the invalid day 0 of January. A
    // negative day of the year changes nothing.
    void SetFromDayOfYear(int dayOfYear, int year);

    // 31, 30, or 28/29 for February; 0 for a month outside 1 .. 12.
    static int DaysInMonth(int month, int64_t year);

    bool operator==(const CKDate&) const = default;
};
