#include "core/CKDate.h"

#include <algorithm>

#include "core/CKMathUtils.h"

namespace {

constexpr int64_t kDaysIn4Years = 1461;      // any 48 consecutive months
constexpr int64_t kDaysInYear1 = 365;        // 12 months while held at year 1

// Fields wide enough to carry any int32 date plus any day count.
struct Fields {
    int64_t day;
    int64_t month;
    int64_t year;
};

bool IsValidDate(const Fields& f)
{
    return f.year > 0 && f.month >= 1 && f.month <= 12 && f.day >= 1
        && f.day <= CKDate::DaysInMonth(static_cast<int>(f.month), f.year);
}

void StepBack(Fields& f)
{
    if (--f.month < 1) {
        f.month = 12;
        --f.year;
    }
    f.day += CKDate::DaysInMonth(static_cast<int>(f.month), f.year);
}

void StepForward(Fields& f)
{
    f.day -= CKDate::DaysInMonth(static_cast<int>(f.month), f.year);
    if (++f.month > 12) {
        f.month = 1;
        ++f.year;
    }
}

// Repeats, until the date is valid: month into 1 .. 12 carrying the year; one
// month back while the day is below 1, or one month on while it exceeds the
// month; a year below 1 becomes 1. Runs of 48 months (1461 days), and of 12
// months (365 days) while held at year 1, are taken in one step, so the
// result is the same as month by month but the work does not grow with the
// size of the day.
void Settle(Fields& f)
{
    while (!IsValidDate(f)) {
        const int64_t years = CKMathUtils::FloorDiv(f.month - 1, 12);
        f.year += years;
        f.month -= 12 * years;
        if (f.day < 1) {
            if (f.year >= 5) {
                const int64_t k = std::min(-f.day / kDaysIn4Years, (f.year - 1) / 4);
                f.day += k * kDaysIn4Years;
                f.year -= 4 * k;
            } else if (f.year == 1) {
                f.day += (-f.day / kDaysInYear1) * kDaysInYear1;
            }
            if (f.day < 1)
                StepBack(f);
        } else if (f.day > CKDate::DaysInMonth(static_cast<int>(f.month), f.year)) {
            if (f.year >= 1) {
                const int64_t k = (f.day - 1) / kDaysIn4Years;
                f.day -= k * kDaysIn4Years;
                f.year += 4 * k;
            }
            if (f.day > CKDate::DaysInMonth(static_cast<int>(f.month), f.year))
                StepForward(f);
        }
        if (f.year < 1)
            f.year = 1;
    }
}

} // namespace

int CKDate::DaysInMonth(int month, int64_t year)
{
    static constexpr int kLengths[12] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    if (month < 1 || month > 12)
        return 0;
    if (month == 2 && year % 4 == 0)
        return 29;
    return kLengths[month - 1];
}

bool CKDate::IsValid() const
{
    return IsValidDate({ day, month, year });
}

void CKDate::Normalize()
{
    AddDays(0);
}

void CKDate::AddDays(int64_t days)
{
    if (day == 0 && month == 0 && year == 0)
        return;
    // Far beyond any year an int32 can hold; keeps the sum below from overflowing.
    constexpr int64_t kMaxDays = int64_t(1) << 50;
    Fields f { day + std::clamp(days, -kMaxDays, kMaxDays), month, year };
    Settle(f);
    if (f.year > kMaxYear) {
        day = 31;
        month = 12;
        year = kMaxYear;
        return;
    }
    day = static_cast<int32_t>(f.day);
    month = static_cast<int32_t>(f.month);
    year = static_cast<int32_t>(f.year);
}

void CKDate::SetFromDayOfYear(int dayOfYear, int newYear)
{
    if (dayOfYear < 0)
        return;
    year = newYear;
    int m = 1;
    for (; m < 12; ++m) {
        const int length = m == 2 ? (newYear != 0 && newYear % 4 == 0 ? 29 : 28) : DaysInMonth(m, newYear);
        if (dayOfYear <= length)
            break;
        dayOfYear -= length;
    }
    month = m;
    day = m == 12 ? std::min(dayOfYear, 31) : dayOfYear;
}
