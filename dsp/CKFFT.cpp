/*
 * Wraps FFTW for complex float transforms. Compute zero-pads into an owned aligned input buffer,
 * or feeds the caller's array directly, and writes an owned output buffer. ComputeInPlace works on
 * the caller's array. Both get plans from GetPlan, which keeps four of them (out-of-place or
 * in-place, by direction) for the current power-of-two order and asks the shared cache only when a
 * slot is empty. Execute runs a plan on the given arrays and scales an inverse by 1/L.
 */
#include "dsp/CKFFT.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/CKArrayMath.h"
#include "core/CKError.h"
#include "core/CKVectorClones.h"
#include "dsp/CKFFTPlanCache.h"

// Lets CKComplex arrays be passed to FFTW by a plain pointer cast.
static_assert(sizeof(CKComplex) == sizeof(fftwf_complex), "CKComplex must be two packed floats");

namespace {

fftwf_complex* AsFFTW(CKComplex* p)
{
    return reinterpret_cast<fftwf_complex*>(p);
}

// The inverse's 1/L pass runs at the widest vector width the processor
// has: at small lengths it is a noticeable part of the transform's time.
CK_VECTOR_CLONES
void Scale(float* values, float factor, int n)
{
    for (int i = 0; i < n; i++)
        values[i] *= factor;
}

bool SimdAligned(const CKComplex* p)
{
    // Zero means the array is aligned like the buffers the plans are made with, which reusing a
    // plan on other arrays requires.
    return fftwf_alignment_of(const_cast<float*>(reinterpret_cast<const float*>(p))) == 0;
}

} // namespace

int CKFFT::NextPowerOf2(int n)
{
    // The next power above 2^30 would be 2^31, past the int range. For n = 1000 the result is
    // 1024.
    if (n > (1 << 30))
        throw CKError(CKERR_ALLOC_MEMORY, "CKFFT::NextPowerOf2");
    if (n <= 1)
        return 1;
    return static_cast<int>(std::bit_ceil(static_cast<unsigned>(n)));
}

void CKFFT::CheckArguments(const void* data, int n, int direction)
{
    if (n < 1)
        throw CKError("Invalid number of input points.");
    if (!data)
        throw CKError("Null input pointer.");
    if (direction != 1 && direction != 2)
        throw CKError("Invalid FFT direction.");
}

void CKFFT::Compute(const CKComplex* input, int n, int newDirection)
{
    try {
        CheckArguments(input, n, newDirection);
        const int length = NextPowerOf2(n);
        // Buffers are reallocated only when the length changes. fftLength stays 0 until both
        // allocations succeed, so a failed allocation makes the next call try again.
        if (length != fftLength) {
            inputBuffer.reset();
            outputBuffer.reset();
            fftLength = 0;
            inputBuffer = AllocComplexBuffer(length);
            outputBuffer = AllocComplexBuffer(length);
            fftLength = length;
        }
        direction = newDirection;
        numPoints = n;
        order = std::countr_zero(static_cast<unsigned>(length));
        fftwf_plan plan = GetPlan(length, direction, inputBuffer.get(), outputBuffer.get());
        // FFTW keeps the input of an out-of-place transform, so a whole,
        // aligned input that is not our output goes in directly.
        CKComplex* out = outputBuffer.get();
        // An input overlapping the output would be overwritten while it is read, so such a call
        // takes the copy path.
        if (n == length && SimdAligned(input) && (input + n <= out || input >= out + length)) {
            Execute(plan, length, direction, const_cast<CKComplex*>(input), out);
            return;
        }
        std::memcpy(inputBuffer.get(), input, sizeof(CKComplex) * n);
        // Zero-pads the tail: n = 1000 points padded to 1024 leave the last 24 inputs zero.
        std::fill(inputBuffer.get() + n, inputBuffer.get() + length, CKComplex());
        Execute(plan, length, direction, inputBuffer.get(), out);
    } catch (CKError& e) {
        e.AddTrace("CKFFT::Compute");
        throw;
    }
}

void CKFFT::ComputeInPlace(CKComplex* data, int n, int newDirection)
{
    try {
        CheckArguments(data, n, newDirection);
        const int length = NextPowerOf2(n);
        if (n != length)
            throw CKError("Input array is not of correct size for an in-place computation.");
        direction = newDirection;
        // Only the order and direction change here; numPoints, fftLength and the out-of-place
        // buffers are kept, though a new order also empties Compute's plan slots.
        order = std::countr_zero(static_cast<unsigned>(length));
        if (SimdAligned(data)) {
            Execute(GetPlan(length, direction, data, data), length, direction, data, data);
            return;
        }
        // FFTW's vector code needs aligned arrays: go through an aligned copy.
        CKComplexBuffer temporary = AllocComplexBuffer(length);
        std::memcpy(temporary.get(), data, sizeof(CKComplex) * n);
        Execute(GetPlan(length, direction, temporary.get(), temporary.get()), length, direction, temporary.get(),
            temporary.get());
        // Copying back n points covers the whole array, since n equals the length here.
        std::memcpy(data, temporary.get(), sizeof(CKComplex) * n);
    } catch (CKError& e) {
        e.AddTrace("CKFFT::ComputeInPlace");
        throw;
    }
}

void CKFFT::Reset()
{
    inputBuffer.reset();
    outputBuffer.reset();
    fftLength = 0;
    builtOrder = 0;
    for (auto& row : plans)
        row[0] = row[1] = nullptr;
}

fftwf_plan CKFFT::GetPlan(int length, int dir, CKComplex* in, CKComplex* out)
{
    // All four slots belong to one order; a change of length drops them, and each is fetched again
    // from the cache when next needed.
    if (builtOrder != order) {
        for (auto& row : plans)
            row[0] = row[1] = nullptr;
        builtOrder = order;
    }
    // Row 1 in place, row 0 out of place; column 0 forward, column 1 inverse.
    fftwf_plan& plan = plans[in == out ? 1 : 0][dir - 1];
    if (!plan) {
        plan = CKFFTPlanCache::Instance().GetPlan(length, dir == 1 ? FFTW_FORWARD : FFTW_BACKWARD, AsFFTW(in), AsFFTW(out));
        if (!plan)
            throw CKError("Error initializing FFT routine.");
    }
    return plan;
}

void CKFFT::Execute(fftwf_plan plan, int length, int dir, CKComplex* in, CKComplex* out)
{
    fftwf_execute_dft(plan, AsFFTW(in), AsFFTW(out));
    // 2 x length floats cover the real and imaginary parts of every output point.
    if (dir == 2)
        Scale(reinterpret_cast<float*>(out), 1.0f / static_cast<float>(length), 2 * length);
}
