#include "core/CKTime.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/CKMathUtils.h"

// The same result as adding or subtracting 60 seconds (then 60 minutes, 24
// hours) one at a time, computed with fmod and floor division so that the
// work does not grow with the value. fmod is exact, and so is each step of
// the one-at-a-time form except the last, so ordinary times come out bit for bit the same.
int CKTime::Normalize()
{
    if (!std::isfinite(second))
        return 0;
    double rest = std::fmod(second, 60.0);
    double minutesCarried = std::round((second - rest) / 60.0);
    if (rest < 0) {
        rest += 60;
        minutesCarried -= 1;
    }
    // A second within 1e-9 of 60 carries a minute and ends a hair below 0.
    if (rest + 1e-9 >= 60) {
        rest -= 60;
        minutesCarried += 1;
    }
    second = rest == 0 ? 0.0 : rest;

    // Whole minutes fit an int64 far beyond any date an int32 year can hold.
    constexpr double kMaxMinutes = 4503599627370496.0; // 2^52
    const int64_t minutes = minute + static_cast<int64_t>(std::clamp(minutesCarried, -kMaxMinutes, kMaxMinutes));
    const int64_t hoursCarried = CKMathUtils::FloorDiv(minutes, 60);
    minute = static_cast<int32_t>(minutes - 60 * hoursCarried);
    const int64_t hours = hour + hoursCarried;
    const int64_t days = CKMathUtils::FloorDiv(hours, 24);
    hour = static_cast<int32_t>(hours - 24 * days);
    return static_cast<int>(std::clamp<int64_t>(days, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
