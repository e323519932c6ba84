#include "core/CKMathUtils.h"

#include <cmath>
#include <limits>

namespace {

// x + 0.5 truncated for x > 0, x - 0.5 truncated otherwise, clamped to Int's
// range so that a huge or infinite value never becomes an out-of-range cast.
template <typename Int>
Int RoundAwayFromZero(double x)
{
    if (std::isnan(x))
        return 0;
    const double r = std::trunc(x > 0 ? x + 0.5 : x - 0.5);
    // 2^(digits) is exact in a double; anything at or above it does not fit.
    constexpr double limit = static_cast<double>(std::numeric_limits<Int>::max()) + 1.0;
    if (r >= limit)
        return std::numeric_limits<Int>::max();
    if (r < -limit)
        return std::numeric_limits<Int>::min();
    return static_cast<Int>(r);
}

} // namespace

int32_t CKMathUtils::RoundToInt(double x)
{
    return RoundAwayFromZero<int32_t>(x);
}

int64_t CKMathUtils::RoundToInt64(double x)
{
    return RoundAwayFromZero<int64_t>(x);
}

int64_t CKMathUtils::FloorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    if (a % b != 0 && (a < 0) != (b < 0))
        --q;
    return q;
}

float CKMathUtils::WattsTodBm(float watts)
{
    if (watts <= 0)
        return -200.0f;
    return 10.0f * std::log10(watts) + 30.0f;
}

float CKMathUtils::dBToAmplitude(float dB)
{
    return std::pow(10.0f, dB / 20.0f);
}

bool CKMathUtils::IsApproxEqual(float a, float b, float tol)
{
    const float difference = a - b;
    return std::fabs(difference) <= tol;
}

bool CKMathUtils::IsApproxEqual(double a, double b, double tol)
{
    return std::fabs(a - b) <= tol;
}

bool CKMathUtils::IsLessOrApproxEqual(double a, double b, double tol)
{
    return std::fabs(a - b) <= tol || a < b;
}
