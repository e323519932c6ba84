#pragma once

#include <cstdint>

// Rounding, level and tolerance helpers. The tolerance is always the caller's.
class CKMathUtils
{
public:
    // Halves away from zero. Values beyond the integer range saturate; NaN gives 0.
    static int32_t RoundToInt(double x);
    static int64_t RoundToInt64(double x);
    // a / b rounded towards minus infinity (b != 0).
    static int64_t FloorDiv(int64_t a, int64_t b);

    // 10 log10(watts) + 30; -200 for watts ≤ 0.
    static float WattsTodBm(float watts);
    // 10^(dB / 20).
    static float dBToAmplitude(float dB);

    // |a - b| ≤ tol, the difference taken in single precision.
    static bool IsApproxEqual(float a, float b, float tol);
    static bool IsApproxEqual(double a, double b, double tol);
    // |a - b| ≤ tol or a < b.
    static bool IsLessOrApproxEqual(double a, double b, double tol);
};
