#include "core/CKArrayMath.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>

#include <immintrin.h>
#include <sleef.h>
#include <sys/mman.h>

#include "core/CKError.h"
#include "core/CKVectorClones.h"

// The loops below are written so that GCC vectorises them (-O3,
// -fno-math-errno, -fno-trapping-math): no early exits, no calls except sqrt,
// one array per output. Reductions keep several independent accumulators so
// that they can run in vector lanes without reassociating anything the
// result depends on. The hot loops are also built for AVX2 and AVX-512, and
// the loader picks the widest the processor has; no clone contracts
// multiply-adds, so every clone gives the same bits. The hottest ones (the
// logarithm, the phase, the complex product, the conversion to int16) are
// hand-written kernels, further down; the arctangent and the logarithm come
// from SLEEF's vector kernels (1 ulp).

// sleef.h declares only the kernels of the instruction set this file is
// compiled for; the wider ones are called from functions built for theirs.
extern "C" {
__attribute__((target("avx2,fma"))) __m256 Sleef_atan2f8_u10avx2(__m256, __m256);
__attribute__((target("avx2,fma"))) __m256 Sleef_logf8_u10avx2(__m256);
__attribute__((target("avx512f"))) __m512 Sleef_atan2f16_u10avx512f(__m512, __m512);
__attribute__((target("avx512f"))) __m512 Sleef_logf16_u10avx512f(__m512);
}

namespace {

// ---- whole vectors through the widest instructions ----
//
// Each kernel handles the leading whole vectors of its arrays and returns how
// many elements it did; the callers finish the rest. A kernel does the same
// float operations in the same order as the plain loops further down, each
// rounded on its own (no fused multiply-add), so every width gives the same
// bits. They are written with intrinsics because the compiler cannot
// vectorise the SLEEF calls itself, emulates the rounding conversion with
// long compare-and-blend sequences (four times slower), and under AVX-512
// GCC 12 turns complex products into fused vfmaddsub even with
// -ffp-contract=off.

// out[i] = (log(x[i] + offset) * scale1) * scale2 + shift, each step rounded
// to float, where x is the input or, for complex input, its magnitude; in may
// be out.
struct LogSteps {
    float offset, scale1, scale2, shift;
};

struct WideKernels {
    int (*log)(const float* in, float* out, int n, const LogSteps& steps);
    // The same steps over the magnitudes of complex values.
    int (*logMag)(const CKComplex* in, float* out, int n, const LogSteps& steps);
    // out[i] = atan2(im, re) * scale.
    int (*phase)(const CKComplex* in, float* out, int n, float scale);
    // out[i] = b[i] * a[i]; out may be a or b.
    int (*product)(const CKComplex* a, const CKComplex* b, CKComplex* out, int n);
    // Rounded to the nearest integer, halves to even, saturated, NaN to 0.
    int (*toShort)(const float* in, std::int16_t* out, int n);
};

// The complex product b * a = (br ar - bi ai, bi ar + br ai) of interleaved
// pairs: t1 = (br ar, bi ar), t2 = (bi ai, br ai); the real lanes take
// t1 - t2, the imaginary ones t1 + t2, operands in the scalar formula's order.
constexpr int swapPairs = _MM_SHUFFLE(2, 3, 0, 1);

// Float to int16: cvtps2dq rounds to nearest with halves to even (the default
// rounding mode) and gives INT32_MIN for NaN and for anything outside the
// int32 range; the narrowing saturates. So NaN is zeroed first and the top is
// capped at 32767, and the saturation takes care of the bottom.
constexpr float shortTop = 32767.0f;

// -- SSE2, four floats: the baseline --

// The constants are broadcast after the logarithm's call, which clobbers
// every vector register: broadcast before it, they would go through the stack.
__m128 LogStepsSse(__m128 x, const LogSteps& s)
{
    const __m128 ln = Sleef_logf4_u10(_mm_add_ps(x, _mm_set1_ps(s.offset)));
    const __m128 y = _mm_mul_ps(_mm_mul_ps(ln, _mm_set1_ps(s.scale1)), _mm_set1_ps(s.scale2));
    return _mm_add_ps(y, _mm_set1_ps(s.shift));
}

// The real and the imaginary parts of z[0 .. 3].
void SplitSse(const CKComplex* z, __m128& re, __m128& im)
{
    const __m128 a = _mm_loadu_ps(&z[0].re);
    const __m128 b = _mm_loadu_ps(&z[2].re);
    re = _mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0));
    im = _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1));
}

// |z[0 .. 3]|, as sqrt(re * re + im * im).
__m128 MagnitudeSse(const CKComplex* z)
{
    __m128 re, im;
    SplitSse(z, re, im);
    return _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(re, re), _mm_mul_ps(im, im)));
}

__m128i RoundedSse(__m128 x)
{
    x = _mm_and_ps(x, _mm_cmpord_ps(x, x));
    return _mm_cvtps_epi32(_mm_min_ps(x, _mm_set1_ps(shortTop)));
}

int LogSse(const float* in, float* out, int n, const LogSteps& s)
{
    int i = 0;
    for (; i + 4 <= n; i += 4)
        _mm_storeu_ps(out + i, LogStepsSse(_mm_loadu_ps(in + i), s));
    return i;
}

int LogMagSse(const CKComplex* in, float* out, int n, const LogSteps& s)
{
    int i = 0;
    for (; i + 4 <= n; i += 4)
        _mm_storeu_ps(out + i, LogStepsSse(MagnitudeSse(in + i), s));
    return i;
}

int PhaseSse(const CKComplex* in, float* out, int n, float scale)
{
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128 re, im;
        SplitSse(in + i, re, im);
        _mm_storeu_ps(out + i, _mm_mul_ps(Sleef_atan2f4_u10(im, re), _mm_set1_ps(scale)));
    }
    return i;
}

// The plain loop, which the compiler vectorises well enough for the baseline;
// it also finishes what the wider kernels leave.
int ProductLoop(const CKComplex* a, const CKComplex* b, CKComplex* out, int n)
{
    for (int i = 0; i < n; ++i)
        out[i] = b[i] * a[i];
    return n;
}

int ToShortSse(const float* in, std::int16_t* out, int n)
{
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m128i s = _mm_packs_epi32(RoundedSse(_mm_loadu_ps(in + i)), RoundedSse(_mm_loadu_ps(in + i + 4)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), s);
    }
    return i;
}

// -- AVX2, eight floats --

#define CK_AVX2 __attribute__((target("avx2,fma")))

CK_AVX2 inline __m256 LogStepsAvx2(__m256 x, const LogSteps& s)
{
    const __m256 ln = Sleef_logf8_u10avx2(_mm256_add_ps(x, _mm256_set1_ps(s.offset)));
    const __m256 y = _mm256_mul_ps(_mm256_mul_ps(ln, _mm256_set1_ps(s.scale1)), _mm256_set1_ps(s.scale2));
    return _mm256_add_ps(y, _mm256_set1_ps(s.shift));
}

// The 256-bit shuffles work within 128-bit halves; one permute puts the
// pairs of elements in order.
CK_AVX2 inline __m256 InOrder(__m256 v)
{
    return _mm256_castpd_ps(_mm256_permute4x64_pd(_mm256_castps_pd(v), _MM_SHUFFLE(3, 1, 2, 0)));
}

CK_AVX2 inline void SplitAvx2(const CKComplex* z, __m256& re, __m256& im)
{
    const __m256 a = _mm256_loadu_ps(&z[0].re);
    const __m256 b = _mm256_loadu_ps(&z[4].re);
    re = InOrder(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)));
    im = InOrder(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)));
}

CK_AVX2 inline __m256 MagnitudeAvx2(const CKComplex* z)
{
    __m256 re, im;
    SplitAvx2(z, re, im);
    return _mm256_sqrt_ps(_mm256_add_ps(_mm256_mul_ps(re, re), _mm256_mul_ps(im, im)));
}

CK_AVX2 inline __m256i RoundedAvx2(__m256 x)
{
    x = _mm256_and_ps(x, _mm256_cmp_ps(x, x, _CMP_ORD_Q));
    return _mm256_cvtps_epi32(_mm256_min_ps(x, _mm256_set1_ps(shortTop)));
}

CK_AVX2 int LogAvx2(const float* in, float* out, int n, const LogSteps& s)
{
    int i = 0;
    for (; i + 8 <= n; i += 8)
        _mm256_storeu_ps(out + i, LogStepsAvx2(_mm256_loadu_ps(in + i), s));
    return i;
}

// The magnitudes run two vectors ahead of the logarithm. Square root and
// logarithm both take long; computed for the same vector, one would wait for
// the other, while the processor can overlap the independent ones.
CK_AVX2 int LogMagAvx2(const CKComplex* in, float* out, int n, const LogSteps& s)
{
    const int vectors = n / 8;
    __m256 ahead[2] = { _mm256_setzero_ps(), _mm256_setzero_ps() };
    for (int v = 0; v < std::min(vectors, 2); ++v)
        ahead[v] = MagnitudeAvx2(in + 8 * v);
    for (int v = 0; v < vectors; ++v) {
        const __m256 magnitude = ahead[0];
        ahead[0] = ahead[1];
        if (v + 2 < vectors)
            ahead[1] = MagnitudeAvx2(in + 8 * (v + 2));
        _mm256_storeu_ps(out + 8 * v, LogStepsAvx2(magnitude, s));
    }
    return 8 * vectors;
}

CK_AVX2 int PhaseAvx2(const CKComplex* in, float* out, int n, float scale)
{
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256 re, im;
        SplitAvx2(in + i, re, im);
        _mm256_storeu_ps(out + i, _mm256_mul_ps(Sleef_atan2f8_u10avx2(im, re), _mm256_set1_ps(scale)));
    }
    return i;
}

CK_AVX2 int ProductAvx2(const CKComplex* a, const CKComplex* b, CKComplex* out, int n)
{
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m256 x = _mm256_loadu_ps(&a[i].re);
        const __m256 y = _mm256_loadu_ps(&b[i].re);
        const __m256 t1 = _mm256_mul_ps(y, _mm256_moveldup_ps(x));
        const __m256 t2 = _mm256_mul_ps(_mm256_permute_ps(y, swapPairs), _mm256_movehdup_ps(x));
        _mm256_storeu_ps(&out[i].re, _mm256_addsub_ps(t1, t2));
    }
    return i;
}

CK_AVX2 int ToShortAvx2(const float* in, std::int16_t* out, int n)
{
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        // packssdw interleaves the 128-bit halves of its two sources.
        const __m256i s
            = _mm256_packs_epi32(RoundedAvx2(_mm256_loadu_ps(in + i)), RoundedAvx2(_mm256_loadu_ps(in + i + 8)));
        _mm256_storeu_si256(
            reinterpret_cast<__m256i*>(out + i), _mm256_permute4x64_epi64(s, _MM_SHUFFLE(3, 1, 2, 0)));
    }
    return i;
}

// -- AVX-512, sixteen floats --

#define CK_AVX512 __attribute__((target("avx512f")))

// GCC 12's AVX-512 header fills the unused source of several intrinsics from
// a self-initialised variable and then warns about it wherever they inline.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

CK_AVX512 inline __m512 LogStepsAvx512(__m512 x, const LogSteps& s)
{
    const __m512 ln = Sleef_logf16_u10avx512f(_mm512_add_ps(x, _mm512_set1_ps(s.offset)));
    const __m512 y = _mm512_mul_ps(_mm512_mul_ps(ln, _mm512_set1_ps(s.scale1)), _mm512_set1_ps(s.scale2));
    return _mm512_add_ps(y, _mm512_set1_ps(s.shift));
}

CK_AVX512 inline void SplitAvx512(const CKComplex* z, __m512& re, __m512& im)
{
    const __m512i even = _mm512_set_epi32(30, 28, 26, 24, 22, 20, 18, 16, 14, 12, 10, 8, 6, 4, 2, 0);
    const __m512i odd = _mm512_set_epi32(31, 29, 27, 25, 23, 21, 19, 17, 15, 13, 11, 9, 7, 5, 3, 1);
    const __m512 a = _mm512_loadu_ps(&z[0].re);
    const __m512 b = _mm512_loadu_ps(&z[8].re);
    re = _mm512_permutex2var_ps(a, even, b);
    im = _mm512_permutex2var_ps(a, odd, b);
}

CK_AVX512 inline __m512 MagnitudeAvx512(const CKComplex* z)
{
    __m512 re, im;
    SplitAvx512(z, re, im);
    return _mm512_sqrt_ps(_mm512_add_ps(_mm512_mul_ps(re, re), _mm512_mul_ps(im, im)));
}

CK_AVX512 int LogAvx512(const float* in, float* out, int n, const LogSteps& s)
{
    int i = 0;
    for (; i + 16 <= n; i += 16)
        _mm512_storeu_ps(out + i, LogStepsAvx512(_mm512_loadu_ps(in + i), s));
    return i;
}

// As LogMagAvx2: the magnitudes two vectors ahead of the logarithm.
CK_AVX512 int LogMagAvx512(const CKComplex* in, float* out, int n, const LogSteps& s)
{
    const int vectors = n / 16;
    __m512 ahead[2] = { _mm512_setzero_ps(), _mm512_setzero_ps() };
    for (int v = 0; v < std::min(vectors, 2); ++v)
        ahead[v] = MagnitudeAvx512(in + 16 * v);
    for (int v = 0; v < vectors; ++v) {
        const __m512 magnitude = ahead[0];
        ahead[0] = ahead[1];
        if (v + 2 < vectors)
            ahead[1] = MagnitudeAvx512(in + 16 * (v + 2));
        _mm512_storeu_ps(out + 16 * v, LogStepsAvx512(magnitude, s));
    }
    return 16 * vectors;
}

CK_AVX512 int PhaseAvx512(const CKComplex* in, float* out, int n, float scale)
{
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        __m512 re, im;
        SplitAvx512(in + i, re, im);
        _mm512_storeu_ps(out + i, _mm512_mul_ps(Sleef_atan2f16_u10avx512f(im, re), _mm512_set1_ps(scale)));
    }
    return i;
}

CK_AVX512 int ProductAvx512(const CKComplex* a, const CKComplex* b, CKComplex* out, int n)
{
    constexpr __mmask16 realLanes = 0x5555;
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m512 x = _mm512_loadu_ps(&a[i].re);
        const __m512 y = _mm512_loadu_ps(&b[i].re);
        const __m512 t1 = _mm512_mul_ps(y, _mm512_moveldup_ps(x));
        const __m512 t2 = _mm512_mul_ps(_mm512_permute_ps(y, swapPairs), _mm512_movehdup_ps(x));
        // No addsub at this width: the sums everywhere, then the differences
        // in the real lanes.
        _mm512_storeu_ps(&out[i].re, _mm512_mask_sub_ps(_mm512_add_ps(t1, t2), realLanes, t1, t2));
    }
    return i;
}

CK_AVX512 int ToShortAvx512(const float* in, std::int16_t* out, int n)
{
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        __m512 x = _mm512_loadu_ps(in + i);
        x = _mm512_maskz_mov_ps(_mm512_cmp_ps_mask(x, x, _CMP_ORD_Q), x);
        const __m512i rounded = _mm512_cvtps_epi32(_mm512_min_ps(x, _mm512_set1_ps(shortTop)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm512_cvtsepi32_epi16(rounded));
    }
    return i;
}

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

const WideKernels& Kernels()
{
    static const WideKernels chosen = [] {
        __builtin_cpu_init();
        if (__builtin_cpu_supports("avx512f"))
            return WideKernels { LogAvx512, LogMagAvx512, PhaseAvx512, ProductAvx512, ToShortAvx512 };
        if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"))
            return WideKernels { LogAvx2, LogMagAvx2, PhaseAvx2, ProductAvx2, ToShortAvx2 };
        return WideKernels { LogSse, LogMagSse, PhaseSse, ProductLoop, ToShortSse };
    }();
    return chosen;
}

// Longest vector of any kernel: what a kernel leaves fits in one padded block.
constexpr int block = 16;

// Runs a kernel over the whole vectors, then over the rest in one zero-padded
// block, so that the last elements get exactly the arithmetic of the others.
template <class In, class Extra>
void RunPadded(int (*kernel)(const In*, float*, int, Extra), const In* in, float* out, int n,
    std::type_identity_t<Extra> extra)
{
    const int done = kernel(in, out, n, extra);
    if (done == n)
        return;
    In x[block] = {};
    float y[block];
    std::copy(in + done, in + n, x);
    kernel(x, y, block, extra);
    std::copy(y, y + (n - done), out + done);
}

// True when some in[i] + offset is negative. The flag is an int because GCC
// vectorises an int or-reduction but not a bool one.
CK_VECTOR_CLONES bool AnyBelow(const float* in, int n, float offset)
{
    int negative = 0;
    for (int i = 0; i < n; ++i)
        negative |= in[i] + offset < 0.0f;
    return negative != 0;
}

const char* const nullInput = "Null pointer to input data.";
const char* const nullOutput = "Null pointer to output data.";
const char* const nullWork = "Null pointer to working data.";
const char* const badCount = "Invalid number of input points.";

const char* const allocFloat = "CKArrayMath::AllocFloat";
const char* const allocComplex = "CKArrayMath::AllocComplex";
const char* const allocDouble = "CKArrayMath::AllocDouble";

// log10(e) and 10 log10(e) as the nearest floats, 180/pi likewise.
constexpr float log10OfE = 0.4342944920063019f;
constexpr float tenLog10OfE = 4.342944622039795f;
constexpr float degreesPerRadian = 57.295780181884766f;
constexpr double ln10 = 2.30258509299404;

void Require(bool ok, const char* message, const char* where)
{
    if (!ok)
        throw CKError(message, where);
}

void RequireInput(bool ok, const char* where)
{
    Require(ok, nullInput, where);
}

void RequireOutput(bool ok, const char* where)
{
    Require(ok, nullOutput, where);
}

void RequireWork(bool ok, const char* where)
{
    Require(ok, nullWork, where);
}

void RequireCount(int n, const char* where)
{
    Require(n >= 1, badCount, where);
}

// A routine that calls another appends its own name after the callee's lines
// when an error passes through it. Routines here fuse their callees' loops,
// so they run the callee's argument tests through this.
template <class Body>
void CalledFrom(const char* caller, Body body)
{
    try {
        body();
    } catch (CKError& e) {
        e.AddTrace(caller);
        throw;
    }
}

// The in-place and fused routines run without working buffers, but a count
// too large for the buffer such a routine would need fails exactly as that
// allocation would.
void RequireScratch(int n, std::int64_t limit, const char* allocator, const char* where)
{
    if (n > limit) {
        CKError e(CKERR_ALLOC_MEMORY, allocator);
        e.AddTrace(where);
        throw e;
    }
}

// Buffers of 4 MiB or more start on a 2 MiB boundary and ask for transparent
// huge pages, as numpy does for its large arrays: a pass over a big sample
// buffer then misses the TLB far less often (the complex product of 2^20
// samples measured about a quarter faster). The advice is only a hint; where
// the system declines it the buffer works as before.
constexpr std::size_t hugePageFrom = std::size_t(4) << 20;
constexpr std::size_t hugePage = std::size_t(2) << 20;

void* AlignedBytes(std::size_t bytes)
{
    const bool large = bytes >= hugePageFrom;
    void* buffer = nullptr;
    if (posix_memalign(&buffer, large ? hugePage : 64, bytes) != 0)
        return nullptr;
    if (large)
        madvise(buffer, bytes, MADV_HUGEPAGE);
    return buffer;
}

template <class T>
T* AlignedAlloc(std::int64_t n, std::int64_t limit, const char* where)
{
    void* buffer = n < 1 || n > limit ? nullptr : AlignedBytes(static_cast<std::size_t>(n) * sizeof(T));
    if (buffer == nullptr)
        throw CKError(CKERR_ALLOC_MEMORY, where);
    return static_cast<T*>(buffer);
}

template <class T>
void CopyElements(const T* src, T* dst, int n)
{
    if (n > 0)
        std::memmove(dst, src, static_cast<std::size_t>(n) * sizeof(T));
}

template <class T>
void ZeroElements(T* data, std::int64_t n)
{
    if (n > 0)
        std::memset(static_cast<void*>(data), 0, static_cast<std::size_t>(n) * sizeof(T));
}

float MagnitudeOf(const CKComplex& z)
{
    return std::sqrt(z.re * z.re + z.im * z.im);
}

// Round to nearest with halves to even: adding and taking away 1.5 x 2^23
// (2^52 for doubles) leaves the nearest integer under the default rounding
// mode, exactly, for every value inside the clamp range.
std::int16_t FloatToShort(float x)
{
    x = x > 32767.0f ? 32767.0f : x;
    x = x < -32768.0f ? -32768.0f : x;
    x = x == x ? x : 0.0f;
    x = (x + 12582912.0f) - 12582912.0f;
    return static_cast<std::int16_t>(static_cast<std::int32_t>(x));
}

std::int32_t DoubleToInt(double x)
{
    x = x > 2147483647.0 ? 2147483647.0 : x;
    x = x < -2147483648.0 ? -2147483648.0 : x;
    x = x == x ? x : 0.0;
    x = (x + 6755399441055744.0) - 6755399441055744.0;
    return static_cast<std::int32_t>(x);
}

// The first i in 0 .. n - 1 for which equal(i) holds, or n: whole blocks are
// tested at once, then the block that holds it one element at a time.
template <class Equal>
int FirstEqual(int n, Equal equal)
{
    constexpr int lanes = 16;
    int at = 0;
    for (; at + lanes <= n; at += lanes) {
        bool found = false;
        for (int j = 0; j < lanes; ++j)
            found |= equal(at + j);
        if (found)
            break;
    }
    while (at < n && !equal(at))
        ++at;
    return at;
}

// Largest (or smallest) value and, when asked, the position of its first
// occurrence. NaN elements never win; an array of nothing but NaN gives its
// first element and index 0. The first pass runs in independent lanes, the
// second stops at the first element equal to the result.
template <class T, bool largest>
CK_VECTOR_CLONES T Extreme(const T* data, int n, int* index)
{
    constexpr int lanes = 64;
    constexpr T start = largest ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
    T lane[lanes];
    for (T& l : lane)
        l = start;
    const auto better = [](T v, T current) { return largest ? v > current : v < current; };
    int i = 0;
    for (; i + lanes <= n; i += lanes)
        for (int j = 0; j < lanes; ++j)
            lane[j] = better(data[i + j], lane[j]) ? data[i + j] : lane[j];
    T best = start;
    for (T l : lane)
        best = better(l, best) ? l : best;
    for (; i < n; ++i)
        best = better(data[i], best) ? data[i] : best;
    int at = FirstEqual(n, [&](int i) { return data[i] == best; });
    if (at == n) {
        at = 0;
        best = data[0];
    }
    if (index != nullptr)
        *index = at;
    return best;
}

// The largest of best and v[0 .. n - 1] in independent lanes; NaN never wins.
inline float LargestInLanes(const float* v, int n, float best)
{
    constexpr int lanes = 16;
    float lane[lanes];
    for (float& l : lane)
        l = best;
    int i = 0;
    for (; i + lanes <= n; i += lanes)
        for (int j = 0; j < lanes; ++j)
            lane[j] = v[i + j] > lane[j] ? v[i + j] : lane[j];
    for (float l : lane)
        best = l > best ? l : best;
    for (; i < n; ++i)
        best = v[i] > best ? v[i] : best;
    return best;
}

// The same as Extreme over a value computed from each element. The values
// are computed a block at a time into a buffer on the stack, a plain loop
// that vectorises (computed inside the lanes of the search, a magnitude's
// square root stays scalar), then the block is searched; the second pass
// computes blocks again until it meets the first element equal to the result.
template <class T, class F>
CK_VECTOR_CLONES float LargestOf(const T* data, int n, int* index, F value)
{
    constexpr int block = 1024;
    float values[block];
    const auto compute = [&](int from, int count) {
        for (int j = 0; j < count; ++j)
            values[j] = value(data[from + j]);
    };
    float best = -std::numeric_limits<float>::infinity();
    for (int from = 0; from < n; from += block) {
        const int count = std::min(block, n - from);
        compute(from, count);
        best = LargestInLanes(values, count, best);
    }
    int at = n;
    for (int from = 0; from < n && at == n; from += block) {
        const int count = std::min(block, n - from);
        compute(from, count);
        const int found = FirstEqual(count, [&](int i) { return values[i] == best; });
        if (found < count)
            at = from + found;
    }
    if (at == n) {
        at = 0;
        best = value(data[0]);
    }
    if (index != nullptr)
        *index = at;
    return best;
}

// Whether any of the count samples has an I or Q that is infinite or not a
// number: all ones in its exponent. An integer test, so that it vectorises.
CK_VECTOR_CLONES bool AnyNonFinite(const CKComplex* data, int count)
{
    static_assert(sizeof(CKComplex) == sizeof(std::uint64_t));
    constexpr std::uint64_t exponent = 0x7F800000u;
    std::uint64_t any = 0;
    for (int i = 0; i < count; ++i) {
        std::uint64_t bits;
        std::memcpy(&bits, data + i, sizeof bits);
        any |= ((bits & exponent) == exponent) | (((bits >> 32) & exponent) == exponent);
    }
    return any != 0;
}

// Sum in double precision over independent lanes.
CK_VECTOR_CLONES double SumOf(const float* data, int n)
{
    constexpr int lanes = 8;
    double lane[lanes] = {};
    int i = 0;
    for (; i + lanes <= n; i += lanes)
        for (int j = 0; j < lanes; ++j)
            lane[j] += data[i + j];
    double total = 0.0;
    for (double l : lane)
        total += l;
    for (; i < n; ++i)
        total += data[i];
    return total;
}

void MathFailure(const char* where)
{
    throw CKError(CKERR_MATH_LIBRARY, where);
}

float LogOffset(float floorLog)
{
    return static_cast<float>(std::pow(10.0, static_cast<double>(floorLog)) * ln10);
}

CK_VECTOR_CLONES void MagnitudeLoop(const CKComplex* in, float* out, int n)
{
    for (int i = 0; i < n; ++i)
        out[i] = MagnitudeOf(in[i]);
}

// 20 log10(|z| + offset) + shift, with the float operations in the order of
// the stepwise definition: magnitude, add, natural log, x log10(e), x 20.
// One pass: each magnitude stays in a register, so no working buffer is
// needed and the data goes through memory once. A magnitude plus a positive
// offset is never negative, so nothing can fail.
void LogMag(const CKComplex* in, float* out, int n, float floordB, float shift)
{
    RunPadded(Kernels().logMag, in, out, n, LogSteps { LogOffset(floordB / 20.0f), log10OfE, 20.0f, shift });
}

// 10 log10(watts) + 30; false when a value was negative (its output NaN).
bool WattsLoop(const float* watts, float* dBm, int n)
{
    const bool negative = AnyBelow(watts, n, 0.0f);
    RunPadded(Kernels().log, watts, dBm, n, LogSteps { 0.0f, tenLog10OfE, 1.0f, 30.0f });
    return !negative;
}

// out[i] = b[i] * a[i]: the kernel's whole vectors, then the plain loop.
void ComplexProduct(const CKComplex* a, const CKComplex* b, CKComplex* out, int n)
{
    const int done = Kernels().product(a, b, out, n);
    ProductLoop(a + done, b + done, out + done, n - done);
}

void PhaseLoop(const CKComplex* in, float* out, int n)
{
    RunPadded(Kernels().phase, in, out, n, degreesPerRadian);
}

void UnwrapLoop(const CKComplex* in, float* out, int n)
{
    PhaseLoop(in, out, n);
    double offset = 0.0;
    float previous = out[0];
    for (int i = 0; i < n; ++i) {
        const float raw = out[i];
        const float step = raw - previous;
        if (step > 180.0f)
            offset -= 360.0;
        else if (step < -180.0f)
            offset += 360.0;
        out[i] = static_cast<float>(raw + offset);
        previous = raw;
    }
}

template <class T>
void ClipAbove(const T* in, T level, T* out, int n)
{
    for (int i = 0; i < n; ++i)
        out[i] = in[i] > level ? level : in[i];
}

template <class T>
void ClipBelow(const T* in, T level, T* out, int n)
{
    for (int i = 0; i < n; ++i)
        out[i] = in[i] < level ? level : in[i];
}

} // namespace

// ---- allocation ----

float* CKArrayMath::AllocFloat(std::int64_t n)
{
    return AlignedAlloc<float>(n, maxFloats, allocFloat);
}

CKComplex* CKArrayMath::AllocComplex(std::int64_t n)
{
    return AlignedAlloc<CKComplex>(n, maxComplex, allocComplex);
}

double* CKArrayMath::AllocDouble(std::int64_t n)
{
    return AlignedAlloc<double>(n, maxDoubles, allocDouble);
}

std::int16_t* CKArrayMath::AllocShortInt(std::int64_t n)
{
    return AlignedAlloc<std::int16_t>(n, maxShortInts, "CKArrayMath::AllocShortInt");
}

CKIComplex* CKArrayMath::AllocIComplex(std::int64_t n)
{
    return AlignedAlloc<CKIComplex>(n, maxIComplex, "CKArrayMath::AllocIComplex");
}

void CKArrayMath::Free(void* buffer)
{
    std::free(buffer);
}

// ---- element-wise arithmetic ----

void CKArrayMath::ArrayAdd(float* a, const float* b, int n)
{
    const char* where = "CKArrayMath::ArrayAdd";
    RequireInput(a && b, where);
    RequireCount(n, where);
    RequireScratch(n, maxFloats, allocFloat, where);
    for (int i = 0; i < n; ++i)
        a[i] = b[i] + a[i];
}

void CKArrayMath::ArrayAdd(const float* a, const float* b, float* out, int n)
{
    const char* where = "CKArrayMath::ArrayAdd";
    RequireInput(a && b && out, where);
    RequireCount(n, where);
    for (int i = 0; i < n; ++i)
        out[i] = b[i] + a[i];
}

void CKArrayMath::ArrayMult(float* a, const float* b, int n)
{
    const char* where = "CKArrayMath::ArrayMult";
    RequireInput(a && b, where);
    RequireCount(n, where);
    RequireScratch(n, maxFloats, allocFloat, where);
    for (int i = 0; i < n; ++i)
        a[i] = b[i] * a[i];
}

void CKArrayMath::ArrayMult(const float* a, const float* b, float* out, int n)
{
    const char* where = "CKArrayMath::ArrayMult";
    RequireInput(a && b && out, where);
    RequireCount(n, where);
    for (int i = 0; i < n; ++i)
        out[i] = b[i] * a[i];
}

void CKArrayMath::ArrayMult(CKComplex* a, const CKComplex* b, int n)
{
    const char* where = "CKArrayMath::ArrayMult";
    RequireInput(a && b, where);
    RequireCount(n, where);
    RequireScratch(n, maxComplex, allocComplex, where);
    ComplexProduct(a, b, a, n);
}

void CKArrayMath::ArrayMult(const CKComplex* a, const CKComplex* b, CKComplex* out, int n)
{
    const char* where = "CKArrayMath::ArrayMult";
    RequireInput(a && b && out, where);
    RequireCount(n, where);
    ComplexProduct(a, b, out, n);
}

CK_VECTOR_CLONES
void CKArrayMath::ArrayMult(const CKComplex* a, const float* b, CKComplex* out, int n)
{
    const char* where = "CKArrayMath::ArrayMult";
    RequireInput(a && b, where);
    RequireOutput(out, where);
    RequireCount(n, where);
    for (int i = 0; i < n; ++i)
        out[i] = CKComplex(a[i].re * b[i], a[i].im * b[i]);
}

// ---- operations with a constant ----

void CKArrayMath::ArrayScalarAdd(float* a, float value, int n)
{
    ArrayScalarAdd(a, value, a, n);
}

void CKArrayMath::ArrayScalarAdd(const float* in, float value, float* out, int n)
{
    const char* where = "CKArrayMath::ArrayScalarAdd";
    RequireInput(in && out, where);
    RequireCount(n, where);
    for (int i = 0; i < n; ++i)
        out[i] = in[i] + value;
}

void CKArrayMath::ArrayScalarAdd(double* a, double value, int n)
{
    const char* where = "CKArrayMath::ArrayScalarAdd";
    RequireInput(a, where);
    RequireCount(n, where);
    for (int i = 0; i < n; ++i)
        a[i] += value;
}

void CKArrayMath::ArrayScalarMult(float* a, float factor, int n)
{
    ArrayScalarMult(a, factor, a, n);
}

void CKArrayMath::ArrayScalarMult(const float* in, float factor, float* out, int n)
{
    const char* where = "CKArrayMath::ArrayScalarMult";
    RequireInput(in && out, where);
    RequireCount(n, where);
    for (int i = 0; i < n; ++i)
        out[i] = in[i] * factor;
}

void CKArrayMath::ArrayScalarMult(double* a, double factor, int n)
{
    const char* where = "CKArrayMath::ArrayScalarMult";
    RequireInput(a, where);
    RequireCount(n, where);
    for (int i = 0; i < n; ++i)
        a[i] *= factor;
}

void CKArrayMath::ArrayScalarMult(CKComplex* a, float factor, int n)
{
    const char* where = "CKArrayMath::ArrayScalarMult";
    RequireInput(a, where);
    RequireCount(n, where);
    for (int i = 0; i < n; ++i)
        a[i] = CKComplex(a[i].re * factor, a[i].im * factor);
}

void CKArrayMath::ArrayScalarMult(CKComplex* a, const CKComplex& factor, int n)
{
    const char* where = "CKArrayMath::ArrayScalarMult";
    RequireInput(a, where);
    RequireCount(n, where);
    const CKComplex f = factor;
    for (int i = 0; i < n; ++i)
        a[i] = a[i] * f;
}

void CKArrayMath::ArrayScalarMult(const CKComplex* in, float factor, CKComplex* out, int n)
{
    const char* where = "CKArrayMath::ArrayScalarMult";
    RequireInput(in, where);
    RequireOutput(out, where);
    RequireCount(n, where);
    for (int i = 0; i < n; ++i)
        out[i] = CKComplex(in[i].re * factor, in[i].im * factor);
}

// ---- copies and conversions ----

namespace {
const char* const copyArray = "CKArrayMath::CopyArray";
}

void CKArrayMath::CopyArray(const float* src, float* dst, int n)
{
    RequireInput(src && dst, copyArray);
    CopyElements(src, dst, n);
}

void CKArrayMath::CopyArray(const double* src, double* dst, int n)
{
    RequireInput(src && dst, copyArray);
    CopyElements(src, dst, n);
}

void CKArrayMath::CopyArray(const CKComplex* src, CKComplex* dst, int n)
{
    RequireInput(src && dst, copyArray);
    CopyElements(src, dst, n);
}

void CKArrayMath::CopyArray(const CKIComplex* src, CKIComplex* dst, int n)
{
    RequireInput(src && dst, copyArray);
    CopyElements(src, dst, n);
}

void CKArrayMath::CopyArray(const float* src, double* dst, int n)
{
    RequireInput(src && dst, copyArray);
    for (int i = 0; i < n; ++i)
        dst[i] = src[i];
}

void CKArrayMath::CopyArray(const float* src, CKComplex* dst, int n)
{
    RequireInput(src && dst, copyArray);
    for (int i = 0; i < n; ++i)
        dst[i] = CKComplex(src[i], 0.0f);
}

CK_VECTOR_CLONES
void CKArrayMath::CopyArray(const std::int16_t* src, float* dst, int n)
{
    RequireInput(src && dst, copyArray);
    for (int i = 0; i < n; ++i)
        dst[i] = src[i];
}

void CKArrayMath::CopyArray(const CKComplex* src, float* dstRe, int n)
{
    RequireInput(src && dstRe, copyArray);
    for (int i = 0; i < n; ++i)
        dstRe[i] = src[i].re;
}

void CKArrayMath::CopyArray(const float* srcRe, const float* srcIm, CKComplex* dst, int n)
{
    RequireInput(srcRe && srcIm && dst, copyArray);
    for (int i = 0; i < n; ++i)
        dst[i] = CKComplex(srcRe[i], srcIm[i]);
}

void CKArrayMath::CopyArray(const CKComplex* src, float* dstRe, float* dstIm, int n)
{
    RequireInput(src && dstRe && dstIm, copyArray);
    for (int i = 0; i < n; ++i) {
        dstRe[i] = src[i].re;
        dstIm[i] = src[i].im;
    }
}

void CKArrayMath::CopyArray(const float* src, std::int16_t* dst, int n)
{
    RequireInput(src && dst, copyArray);
    // The kernel's whole vectors, then the rest one by one.
    for (int i = Kernels().toShort(src, dst, n); i < n; ++i)
        dst[i] = FloatToShort(src[i]);
}

CK_VECTOR_CLONES
void CKArrayMath::CopyArray(const double* src, std::int32_t* dst, int n)
{
    RequireInput(src && dst, copyArray);
    for (int i = 0; i < n; ++i)
        dst[i] = DoubleToInt(src[i]);
}

// ---- filling ----

void CKArrayMath::ValueFill(float value, float* data, int n)
{
    const char* where = "CKArrayMath::ValueFill";
    RequireInput(data, where);
    RequireCount(n, where);
    for (int i = 0; i < n; ++i)
        data[i] = value;
}

namespace {
const char* const zeroFill = "CKArrayMath::ZeroFill";
}

void CKArrayMath::ZeroFill(std::int32_t* data, int n)
{
    RequireInput(data, zeroFill);
    ZeroElements(data, n);
}

void CKArrayMath::ZeroFill(float* data, int n)
{
    RequireInput(data, zeroFill);
    ZeroElements(data, n);
}

void CKArrayMath::ZeroFill(double* data, int n)
{
    RequireInput(data, zeroFill);
    ZeroElements(data, n);
}

void CKArrayMath::ZeroFill(CKComplex* data, int n)
{
    RequireInput(data, zeroFill);
    ZeroElements(data, n);
}

void CKArrayMath::ZeroFill(CKIComplex* data, int n)
{
    RequireInput(data, zeroFill);
    ZeroElements(data, n);
}

void CKArrayMath::ZeroFill(CKComplex* data, int first, int last)
{
    RequireInput(data, zeroFill);
    if (last < first)
        return;
    // A range starting before the buffer is refused rather than written.
    Require(first >= 0, badCount, zeroFill);
    ZeroElements(data + first, std::int64_t(last) - first + 1);
}

// ---- reductions ----

float CKArrayMath::Sum(const float* data, int n)
{
    const char* where = "CKArrayMath::Sum";
    RequireInput(data, where);
    RequireCount(n, where);
    return static_cast<float>(SumOf(data, n));
}

CK_VECTOR_CLONES
CKComplex CKArrayMath::Sum(const CKComplex* data, int n)
{
    const char* where = "CKArrayMath::Sum";
    RequireInput(data, where);
    RequireCount(n, where);
    double re[8] = {};
    double im[8] = {};
    int i = 0;
    for (; i + 8 <= n; i += 8)
        for (int j = 0; j < 8; ++j) {
            re[j] += data[i + j].re;
            im[j] += data[i + j].im;
        }
    double totalRe = 0.0;
    double totalIm = 0.0;
    for (int j = 0; j < 8; ++j) {
        totalRe += re[j];
        totalIm += im[j];
    }
    for (; i < n; ++i) {
        totalRe += data[i].re;
        totalIm += data[i].im;
    }
    return CKComplex(static_cast<float>(totalRe), static_cast<float>(totalIm));
}

float CKArrayMath::FindMax(const float* data, int n, int* index)
{
    const char* where = "CKArrayMath::FindMax";
    RequireInput(data, where);
    RequireCount(n, where);
    return Extreme<float, true>(data, n, index);
}

double CKArrayMath::FindMax(const double* data, int n)
{
    const char* where = "CKArrayMath::FindMax";
    RequireInput(data, where);
    RequireCount(n, where);
    return Extreme<double, true>(data, n, nullptr);
}

float CKArrayMath::FindMaxMag(const CKComplex* data, int n, int* index)
{
    const char* where = "CKArrayMath::FindMaxMag";
    RequireInput(data, where);
    RequireCount(n, where);
    RequireScratch(n, maxFloats, allocFloat, where);
    return LargestOf(data, n, index, [](const CKComplex& z) { return MagnitudeOf(z); });
}

int CKArrayMath::FindNonFinite(const CKComplex* data, int n)
{
    const char* where = "CKArrayMath::FindNonFinite";
    RequireInput(data, where);
    RequireCount(n, where);
    // Blocks are tested whole; only a block that holds one is searched.
    constexpr int block = 4096;
    for (int from = 0; from < n; from += block) {
        const int count = std::min(block, n - from);
        if (!AnyNonFinite(data + from, count))
            continue;
        for (int i = from; i < from + count; ++i)
            if (!std::isfinite(data[i].re) || !std::isfinite(data[i].im))
                return i;
    }
    return n;
}

float CKArrayMath::FindMaxAbs(const float* data, int n)
{
    const char* where = "CKArrayMath::FindMaxAbs";
    RequireInput(data, where);
    RequireCount(n, where);
    RequireScratch(n, maxFloats, allocFloat, where);
    return LargestOf(data, n, nullptr, [](float v) { return std::fabs(v); });
}

float CKArrayMath::FindMin(const float* data, int n, int* index)
{
    const char* where = "CKArrayMath::FindMin";
    RequireInput(data, where);
    RequireCount(n, where);
    return Extreme<float, false>(data, n, index);
}

double CKArrayMath::FindMin(const double* data, int n)
{
    const char* where = "CKArrayMath::FindMin";
    RequireInput(data, where);
    RequireCount(n, where);
    return Extreme<double, false>(data, n, nullptr);
}

// ---- complex to real ----

void CKArrayMath::Conjugate(const CKComplex* in, CKComplex* out, int n)
{
    const char* where = "CKArrayMath::Conjugate";
    RequireInput(in, where);
    RequireOutput(out, where);
    RequireCount(n, where);
    for (int i = 0; i < n; ++i)
        out[i] = CKComplex(in[i].re, -in[i].im);
}

void CKArrayMath::Magnitude(const CKComplex* in, float* out, int n)
{
    const char* where = "CKArrayMath::Magnitude";
    RequireInput(in, where);
    RequireOutput(out, where);
    RequireCount(n, where);
    MagnitudeLoop(in, out, n);
}

CK_VECTOR_CLONES
void CKArrayMath::MagSqr(const CKComplex* in, float* out, int n)
{
    const char* where = "CKArrayMath::MagSqr";
    RequireInput(in, where);
    RequireOutput(out, where);
    RequireCount(n, where);
    for (int i = 0; i < n; ++i)
        out[i] = in[i].re * in[i].re + in[i].im * in[i].im;
}

namespace {

void RequirePhaseArguments(const CKComplex* in, const float* out, int n)
{
    const char* where = "CKArrayMath::PhaseDeg";
    RequireInput(in && out, where);
    RequireCount(n, where);
}

} // namespace

void CKArrayMath::PhaseDeg(const CKComplex* in, float* out, int n)
{
    RequirePhaseArguments(in, out, n);
    PhaseLoop(in, out, n);
}

// Passes the errors of PhaseDeg on without a line of its own.
void CKArrayMath::UnwrapPhaseDeg(const CKComplex* in, float* out, int n)
{
    RequirePhaseArguments(in, out, n);
    UnwrapLoop(in, out, n);
}

// The difference of neighbouring unwrapped phases, taken as the raw step
// with the turn UnwrapPhaseDeg adds at that step: the same value, without the
// unwrapped phase itself, which grows without bound and loses its fraction
// in single precision on a long block.
void CKArrayMath::DerivUnwrapPhaseDeg(const CKComplex* in, float* out, int n, double sampleRate)
{
    CalledFrom("CKArrayMath::DerivUnwrapPhaseDeg", [&] { RequirePhaseArguments(in, out, n); });
    PhaseLoop(in, out, n);
    if (n == 1) {
        // One sample has no neighbour to differ from.
        out[0] = 0.0f;
        return;
    }
    for (int i = 0; i < n - 1; ++i) {
        const float step = out[i + 1] - out[i];
        const double turn = step > 180.0f ? -360.0 : step < -180.0f ? 360.0 : 0.0;
        out[i] = static_cast<float>(static_cast<double>(out[i + 1]) - out[i] + turn);
    }
    out[n - 1] = out[n - 2];
    const float factor = static_cast<float>(sampleRate * 0.0174532925199 / 6.28318530718);
    for (int i = 0; i < n; ++i)
        out[i] *= factor;
}

// ---- logarithms and levels ----

void CKArrayMath::Log10(const float* in, float* out, int n, float* work, float floorLog)
{
    const char* where = "CKArrayMath::Log10";
    RequireInput(in, where);
    RequireOutput(out, where);
    RequireWork(work, where);
    RequireCount(n, where);
    const float offset = LogOffset(floorLog);
    const bool negative = AnyBelow(in, n, offset);
    RunPadded(Kernels().log, in, out, n, LogSteps { offset, log10OfE, 1.0f, 0.0f });
    if (negative)
        MathFailure(where);
}

namespace {

void RequireLogMagArguments(const CKComplex* in, const float* out, int n)
{
    const char* where = "CKArrayMath::LogMagdB20";
    RequireInput(in, where);
    RequireOutput(out, where);
    RequireCount(n, where);
    RequireScratch(n, CKArrayMath::maxFloats, allocFloat, where);
}

} // namespace

void CKArrayMath::LogMagdB20(const CKComplex* in, float* out, int n, float floordB)
{
    RequireLogMagArguments(in, out, n);
    LogMag(in, out, n, floordB, 0.0f);
}

// LogMagdB20 with the floor 10 dB lower, then 10 dB added.
void CKArrayMath::LogMagdBm(const CKComplex* in, float* out, int n, float floordBm)
{
    CalledFrom("CKArrayMath::LogMagdBm", [&] { RequireLogMagArguments(in, out, n); });
    LogMag(in, out, n, floordBm - 10.0f, 10.0f);
}

void CKArrayMath::WattsTodBm(const float* watts, float* dBm, int n)
{
    const char* where = "CKArrayMath::WattsTodBm";
    RequireInput(watts, where);
    RequireOutput(dBm, where);
    RequireCount(n, where);
    RequireScratch(n, maxFloats, allocFloat, where);
    if (!WattsLoop(watts, dBm, n)) {
        // The failure passes through the form with working arrays first.
        CKError e(CKERR_MATH_LIBRARY, where);
        e.AddTrace(where);
        throw e;
    }
}

void CKArrayMath::WattsTodBm(const float* watts, float* dBm, float* work1, float* work2, int n)
{
    const char* where = "CKArrayMath::WattsTodBm";
    RequireInput(watts, where);
    RequireOutput(dBm, where);
    RequireWork(work1 && work2, where);
    RequireCount(n, where);
    if (!WattsLoop(watts, dBm, n))
        MathFailure(where);
}

void CKArrayMath::InvSqrt(const float* in, float* out, int n)
{
    const char* where = "CKArrayMath::InvSqrt";
    RequireInput(in, where);
    RequireOutput(out, where);
    RequireCount(n, where);
    bool negative = false;
    for (int i = 0; i < n; ++i) {
        negative |= in[i] < 0.0f;
        out[i] = 1.0f / std::sqrt(in[i]);
    }
    if (negative)
        MathFailure(where);
}

// ---- normalising and clipping ----

// Passes the errors of FindMax on without a line of its own.
void CKArrayMath::NormalizeToOne(float* data, int n)
{
    const char* where = "CKArrayMath::FindMax";
    RequireInput(data, where);
    RequireCount(n, where);
    const float largest = std::fmax(std::fabs(Extreme<float, true>(data, n, nullptr)),
        std::fabs(Extreme<float, false>(data, n, nullptr)));
    if (largest == 0.0f)
        return;
    const float scale = 1.0f / largest;
    for (int i = 0; i < n; ++i)
        data[i] *= scale;
}

void CKArrayMath::NormalizeToOne(CKComplex* data, int n)
{
    const char* where = "CKArrayMath::NormalizeToOne";
    RequireInput(data, where);
    RequireCount(n, where);
    const float largest = LargestOf(data, n, nullptr,
        [](const CKComplex& z) { return std::fmax(std::fabs(z.re), std::fabs(z.im)); });
    if (largest == 0.0f)
        return;
    const float scale = 1.0f / largest;
    for (int i = 0; i < n; ++i)
        data[i] = CKComplex(data[i].re * scale, data[i].im * scale);
}

namespace {
const char* const limitMax = "CKArrayMath::LimitMaxValue";
const char* const limitMin = "CKArrayMath::LimitMinValue";
}

void CKArrayMath::LimitMaxValue(const std::int32_t* in, std::int32_t level, std::int32_t* out, int n)
{
    RequireInput(in && out, limitMax);
    RequireCount(n, limitMax);
    ClipAbove(in, level, out, n);
}

void CKArrayMath::LimitMaxValue(float* data, float level, int n)
{
    RequireInput(data, limitMax);
    RequireCount(n, limitMax);
    RequireScratch(n, maxFloats, allocFloat, limitMax);
    ClipAbove(data, level, data, n);
}

void CKArrayMath::LimitMaxValue(const float* in, float level, float* out, int n)
{
    RequireInput(in && out, limitMax);
    RequireCount(n, limitMax);
    ClipAbove(in, level, out, n);
}

void CKArrayMath::LimitMaxValue(double* data, double level, int n)
{
    RequireInput(data, limitMax);
    RequireCount(n, limitMax);
    RequireScratch(n, maxDoubles, allocDouble, limitMax);
    ClipAbove(data, level, data, n);
}

void CKArrayMath::LimitMinValue(const std::int32_t* in, std::int32_t level, std::int32_t* out, int n)
{
    RequireInput(in && out, limitMin);
    RequireCount(n, limitMin);
    ClipBelow(in, level, out, n);
}

void CKArrayMath::LimitMinValue(float* data, float level, int n)
{
    RequireInput(data, limitMin);
    RequireCount(n, limitMin);
    RequireScratch(n, maxFloats, allocFloat, limitMin);
    ClipBelow(data, level, data, n);
}

void CKArrayMath::LimitMinValue(const float* in, float level, float* out, int n)
{
    RequireInput(in && out, limitMin);
    RequireCount(n, limitMin);
    ClipBelow(in, level, out, n);
}

void CKArrayMath::LimitMinValue(double* data, double level, int n)
{
    RequireInput(data, limitMin);
    RequireCount(n, limitMin);
    RequireScratch(n, maxDoubles, allocDouble, limitMin);
    ClipBelow(data, level, data, n);
}
