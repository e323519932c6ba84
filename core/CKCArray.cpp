/*
 * Implements the complex array's edits and its derived real arrays. Each edit hands data and
 * numPoints to a CKArrayEdit routine inside CKTraced, which puts the routine's name on a failure's
 * trace. The derived arrays all go through MakeFloatCopy, which allocates a float buffer of
 * numPoints, fills it and passes it to a new CKFArray.
 */
#include "core/CKCArray.h"

#include "core/CKArrayEdit.h"
#include "core/CKTraced.h"

namespace {
// Passed as the floor to both dB copies, so a zero sample gives a finite level instead of minus
// infinity.
constexpr float magnitudeFloor = -200.0f;
}

CKCArray::~CKCArray()
{
    CKArrayMath::Free(data);
}

void CKCArray::Set(const CKComplex* src, int n)
{
    if (src == nullptr || n <= 0) {
        // Example: an array of 8 samples with n = 0 is emptied; with src null and n = 8 it keeps
        // its samples.
        if (n != numPoints)
            CKArrayEdit::Release(data, numPoints);
        return;
    }
    CKTraced("CKCArray::Set", [&] { CKArrayEdit::Assign(data, numPoints, src, n); });
    // Reached only when the copy succeeded, so a failed Set does not mark the array complex.
    isComplex = true;
}

void CKCArray::Set(const float* re, const float* im, int n)
{
    if (re == nullptr || im == nullptr || n <= 0) {
        if (n != numPoints)
            CKArrayEdit::Release(data, numPoints);
        return;
    }
    CKTraced("CKCArray::Set", [&] {
        CKArrayEdit::Replace(data, numPoints, n, [&](CKComplex* dst) { CKArrayMath::CopyArray(re, im, dst, n); });
    });
    isComplex = true;
}

void CKCArray::SetSize(int n)
{
    CKTraced("CKCArray::SetSize", [&] { CKArrayEdit::SetSize(data, numPoints, n); });
}

void CKCArray::Clear()
{
    CKArrayEdit::Release(data, numPoints);
}

void CKCArray::PrependZeroData(int n)
{
    CKTraced("CKCArray::PrependZeroData", [&] { CKArrayEdit::PrependZeros(data, numPoints, n); });
}

void CKCArray::AppendZeroData(int n)
{
    CKTraced("CKCArray::AppendZeroData", [&] { CKArrayEdit::AppendZeros(data, numPoints, n); });
}

void CKCArray::RemoveData(int fromStart, int fromEnd)
{
    CKTraced("CKCArray::RemoveData", [&] { CKArrayEdit::Remove(data, numPoints, fromStart, fromEnd); });
}

void CKCArray::SkipNumPoints(int n)
{
    CKTraced("CKCArray::SkipNumPoints", [&] { CKArrayEdit::Skip(data, numPoints, n); });
}

void CKCArray::LimitToNumPoints(int n)
{
    CKTraced("CKCArray::LimitToNumPoints", [&] { CKArrayEdit::Limit(data, numPoints, n); });
}

// Computes straight into a new float buffer that the returned array takes over.
template <class Compute>
std::unique_ptr<CKFArray> CKCArray::MakeFloatCopy(const char* where, Compute compute) const
{
    return CKTraced(where, [&] {
        // With numPoints 0 this allocation throws CKERR_ALLOC_MEMORY, which is how an empty array
        // fails.
        CKArrayEdit::Owned<float> values(CKArrayMath::AllocFloat(numPoints));
        compute(values.get());
        auto copy = std::make_unique<CKFArray>();
        // The buffer leaves values only after compute has returned; the new array takes it over
        // with the same length.
        copy->Adopt(values.release(), numPoints);
        return copy;
    });
}

std::unique_ptr<CKFArray> CKCArray::MakeCopyOfReal() const
{
    return MakeFloatCopy("CKCArray::MakeCopyOfReal", [&](float* out) { CKArrayMath::CopyArray(data, out, numPoints); });
}

std::unique_ptr<CKFArray> CKCArray::MakeCopyOfImag() const
{
    return MakeFloatCopy("CKCArray::MakeCopyOfImag", [&](float* out) {
        // None of the CopyArray overloads extracts the imaginary parts alone, so they are read
        // directly.
        for (int i = 0; i < numPoints; ++i)
            out[i] = data[i].im;
    });
}

std::unique_ptr<CKFArray> CKCArray::MakeCopyOfMag() const
{
    return MakeFloatCopy("CKCArray::MakeCopyOfMag", [&](float* out) { CKArrayMath::Magnitude(data, out, numPoints); });
}

std::unique_ptr<CKFArray> CKCArray::MakeCopyOfMagdB20() const
{
    return MakeFloatCopy("CKCArray::MakeCopyOfMagdB20",
        [&](float* out) { CKArrayMath::LogMagdB20(data, out, numPoints, magnitudeFloor); });
}

std::unique_ptr<CKFArray> CKCArray::MakeCopyOfMagdBm() const
{
    return MakeFloatCopy("CKCArray::MakeCopyOfMagdBm",
        [&](float* out) { CKArrayMath::LogMagdBm(data, out, numPoints, magnitudeFloor); });
}

std::unique_ptr<CKFArray> CKCArray::MakeCopyOfPhaseDeg() const
{
    return MakeFloatCopy("CKCArray::MakeCopyOfPhaseDeg", [&](float* out) { CKArrayMath::PhaseDeg(data, out, numPoints); });
}

std::unique_ptr<CKFArray> CKCArray::MakeCopyOfUnwrappedPhaseDeg() const
{
    return MakeFloatCopy("CKCArray::MakeCopyOfUnwrappedPhaseDeg",
        [&](float* out) { CKArrayMath::UnwrapPhaseDeg(data, out, numPoints); });
}
