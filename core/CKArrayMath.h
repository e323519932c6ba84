#pragma once

#include <cstdint>

#include "core/CKComplex.h"
#include "core/CKIComplex.h"

// The vector arithmetic of the program: sample-buffer allocation and
// whole-array operations, overloaded by element type. Every routine checks
// its pointers first ("Null pointer to input data.", "... output data.",
// "... working data."), then its count ("Invalid number of input points."),
// then its working space, and only then runs; every failure is a thrown
// CKError whose call stack names the routine. No state, no locks: any thread
// may call any routine on arrays that no other thread touches meanwhile.
//
// Counts are element counts. Buffers from the Alloc routines are aligned to
// 64 bytes, not initialised, and go back through Free.
class CKArrayMath
{
public:
    CKArrayMath() = delete;

    // Largest accepted element counts of the allocators.
    static constexpr std::int64_t maxFloats = (std::int64_t(1) << 29) - 1;
    static constexpr std::int64_t maxComplex = (std::int64_t(1) << 28) - 1;
    static constexpr std::int64_t maxDoubles = (std::int64_t(1) << 28) - 1;
    static constexpr std::int64_t maxShortInts = (std::int64_t(1) << 30) - 1;
    static constexpr std::int64_t maxIComplex = maxShortInts / 2;

    // A count outside 1 .. the limit fails like an exhausted heap:
    // CKERR_ALLOC_MEMORY with the allocator's own name as the first trace line.
    // The counts are 64-bit so that sums of two array lengths are checked
    // here rather than wrapping around first.
    static float* AllocFloat(std::int64_t n);
    static CKComplex* AllocComplex(std::int64_t n);
    static double* AllocDouble(std::int64_t n);
    static std::int16_t* AllocShortInt(std::int64_t n);
    static CKIComplex* AllocIComplex(std::int64_t n);
    // Accepts a null pointer.
    static void Free(void* buffer);

    // Element-wise arithmetic. The two-array forms work in place on a.
    static void ArrayAdd(float* a, const float* b, int n);
    static void ArrayAdd(const float* a, const float* b, float* out, int n);
    static void ArrayMult(float* a, const float* b, int n);
    static void ArrayMult(const float* a, const float* b, float* out, int n);
    static void ArrayMult(CKComplex* a, const CKComplex* b, int n);
    static void ArrayMult(const CKComplex* a, const CKComplex* b, CKComplex* out, int n);
    static void ArrayMult(const CKComplex* a, const float* b, CKComplex* out, int n);

    // Operations with a constant.
    static void ArrayScalarAdd(float* a, float value, int n);
    static void ArrayScalarAdd(const float* in, float value, float* out, int n);
    static void ArrayScalarAdd(double* a, double value, int n);
    static void ArrayScalarMult(float* a, float factor, int n);
    static void ArrayScalarMult(const float* in, float factor, float* out, int n);
    static void ArrayScalarMult(double* a, double factor, int n);
    static void ArrayScalarMult(CKComplex* a, float factor, int n);
    static void ArrayScalarMult(CKComplex* a, const CKComplex& factor, int n);
    static void ArrayScalarMult(const CKComplex* in, float factor, CKComplex* out, int n);

    // Copies and conversions (source first). A null array raises "Null pointer
    // to input data."; n <= 0 then does nothing. Float to int16 and double to
    // int32 round to nearest, halves to even, saturate, and turn NaN into 0.
    static void CopyArray(const float* src, float* dst, int n);
    static void CopyArray(const double* src, double* dst, int n);
    static void CopyArray(const CKComplex* src, CKComplex* dst, int n);
    static void CopyArray(const CKIComplex* src, CKIComplex* dst, int n);
    static void CopyArray(const float* src, double* dst, int n);
    static void CopyArray(const float* src, CKComplex* dst, int n);
    static void CopyArray(const std::int16_t* src, float* dst, int n);
    static void CopyArray(const CKComplex* src, float* dstRe, int n);
    static void CopyArray(const float* srcRe, const float* srcIm, CKComplex* dst, int n);
    static void CopyArray(const CKComplex* src, float* dstRe, float* dstIm, int n);
    static void CopyArray(const float* src, std::int16_t* dst, int n);
    static void CopyArray(const double* src, std::int32_t* dst, int n);

    // Filling. The count forms of ZeroFill do nothing for n <= 0; the range
    // form zeroes first .. last inclusive and does nothing when last < first.
    static void ValueFill(float value, float* data, int n);
    static void ZeroFill(std::int32_t* data, int n);
    static void ZeroFill(float* data, int n);
    static void ZeroFill(double* data, int n);
    static void ZeroFill(CKComplex* data, int n);
    static void ZeroFill(CKIComplex* data, int n);
    static void ZeroFill(CKComplex* data, int first, int last);

    // Reductions. Sums accumulate in double precision; an index, when asked
    // for, is that of the first occurrence.
    static float Sum(const float* data, int n);
    static CKComplex Sum(const CKComplex* data, int n);
    static float FindMax(const float* data, int n, int* index = nullptr);
    static double FindMax(const double* data, int n);
    static float FindMaxMag(const CKComplex* data, int n, int* index = nullptr);
    static float FindMaxAbs(const float* data, int n);
    static float FindMin(const float* data, int n, int* index = nullptr);
    static double FindMin(const double* data, int n);
    // The index of the first sample whose I or Q is infinite or not a
    // number; n when every one is finite.
    static int FindNonFinite(const CKComplex* data, int n);

    // Complex to real.
    static void Conjugate(const CKComplex* in, CKComplex* out, int n);
    static void Magnitude(const CKComplex* in, float* out, int n);
    static void MagSqr(const CKComplex* in, float* out, int n);
    // Degrees, -180 .. +180.
    static void PhaseDeg(const CKComplex* in, float* out, int n);
    // Continuous phase in degrees; each step is judged on the raw phases.
    static void UnwrapPhaseDeg(const CKComplex* in, float* out, int n);
    // Instantaneous frequency in Hz from the unwrapped phase.
    static void DerivUnwrapPhaseDeg(const CKComplex* in, float* out, int n, double sampleRate);

    // Logarithms and levels. The floors enter as an offset of
    // 10^floor x ln 10 added before the logarithm, so a zero input reads about
    // floor + 0.3622 (x 20 for the dB forms). A negative input raises
    // CKERR_MATH_LIBRARY after the whole output has been written; zero gives
    // minus infinity where no floor is added.
    static void Log10(const float* in, float* out, int n, float* work, float floorLog);
    static void LogMagdB20(const CKComplex* in, float* out, int n, float floordB);
    // 20 log10 |z| + 10: a sample z carries |z|^2 / 100 W.
    static void LogMagdBm(const CKComplex* in, float* out, int n, float floordBm);
    static void WattsTodBm(const float* watts, float* dBm, int n);
    static void WattsTodBm(const float* watts, float* dBm, float* work1, float* work2, int n);
    static void InvSqrt(const float* in, float* out, int n);

    // Normalising and clipping. Data that is all zeros stays all zeros.
    static void NormalizeToOne(float* data, int n);
    static void NormalizeToOne(CKComplex* data, int n);
    static void LimitMaxValue(const std::int32_t* in, std::int32_t level, std::int32_t* out, int n);
    static void LimitMaxValue(float* data, float level, int n);
    static void LimitMaxValue(const float* in, float level, float* out, int n);
    static void LimitMaxValue(double* data, double level, int n);
    static void LimitMinValue(const std::int32_t* in, std::int32_t level, std::int32_t* out, int n);
    static void LimitMinValue(float* data, float level, int n);
    static void LimitMinValue(const float* in, float level, float* out, int n);
    static void LimitMinValue(double* data, double level, int n);
};
