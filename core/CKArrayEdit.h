#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "core/CKArrayMath.h"
#include "core/CKError.h"

// The buffer edits shared by the sample-array classes. Each works on an
// array's (data, numPoints) pair and throws a CKError without a trace line;
// the class adds its own. Every length change builds a new buffer of the new
// length, fills it, and only then releases the old one, so a failed
// allocation leaves the array as it was. Lengths are summed in 64 bits and
// checked against the allocator's limits before they become int.
namespace CKArrayEdit {

// Where each element type's buffers come from.
template <class T>
struct Heap;

template <>
struct Heap<CKComplex> {
    static CKComplex* Alloc(std::int64_t n) { return CKArrayMath::AllocComplex(n); }
    static void Free(CKComplex* p) { CKArrayMath::Free(p); }
};

template <>
struct Heap<float> {
    static float* Alloc(std::int64_t n) { return CKArrayMath::AllocFloat(n); }
    static void Free(float* p) { CKArrayMath::Free(p); }
};

template <>
struct Heap<double> {
    static double* Alloc(std::int64_t n) { return CKArrayMath::AllocDouble(n); }
    static void Free(double* p) { CKArrayMath::Free(p); }
};

// 16-bit complex buffers live on the ordinary heap (new[] / delete[]).
template <>
struct Heap<CKIComplex> {
    static CKIComplex* Alloc(std::int64_t n)
    {
        CKIComplex* p = n >= 1 && n <= CKArrayMath::maxIComplex ? new (std::nothrow) CKIComplex[n] : nullptr;
        if (p == nullptr)
            throw CKError(CKERR_ALLOC_MEMORY);
        return p;
    }
    static void Free(CKIComplex* p) { delete[] p; }
};

// Owns a buffer from CKArrayMath until it is handed on.
struct FreeBuffer {
    void operator()(void* p) const { CKArrayMath::Free(p); }
};
template <class T>
using Owned = std::unique_ptr<T[], FreeBuffer>;

// How far n samples move the time of the first sample; nothing while the
// sample rate is not yet known.
inline double TimeShift(int n, double sampleRate)
{
    return sampleRate > 0.0 ? n / sampleRate : 0.0;
}

inline const char* const invalidPoints = "Invalid number of points.";

inline void Require(bool ok, const char* message)
{
    if (!ok)
        throw CKError(message);
}

template <class T>
void Release(T*& data, int& numPoints)
{
    Heap<T>::Free(data);
    data = nullptr;
    numPoints = 0;
}

// The array becomes zerosBefore zeros, the keepCount samples from keepFrom,
// then zerosAfter zeros.
template <class T>
void Rebuild(T*& data, int& numPoints, std::int64_t zerosBefore, std::int64_t keepFrom, std::int64_t keepCount,
    std::int64_t zerosAfter)
{
    const std::int64_t total = zerosBefore + keepCount + zerosAfter;
    T* fresh = Heap<T>::Alloc(total);
    std::memset(static_cast<void*>(fresh), 0, static_cast<std::size_t>(zerosBefore) * sizeof(T));
    if (keepCount > 0)
        std::memcpy(static_cast<void*>(fresh + zerosBefore), data + keepFrom, static_cast<std::size_t>(keepCount) * sizeof(T));
    std::memset(static_cast<void*>(fresh + zerosBefore + keepCount), 0, static_cast<std::size_t>(zerosAfter) * sizeof(T));
    Heap<T>::Free(data);
    data = fresh;
    numPoints = static_cast<int>(total);
}

// Makes the array n elements long (reusing the buffer when it already is)
// and lets fill write them. The old buffer is released only after fill ran,
// so the source may lie inside it. A failed allocation leaves the array empty.
template <class T, class Fill>
void Replace(T*& data, int& numPoints, int n, Fill fill)
{
    if (n == numPoints) {
        fill(data);
        return;
    }
    T* fresh;
    try {
        fresh = Heap<T>::Alloc(n);
    } catch (CKError&) {
        Release(data, numPoints);
        throw;
    }
    fill(fresh);
    Heap<T>::Free(data);
    data = fresh;
    numPoints = n;
}

// A copy of n elements from src (which may lie inside the array's own buffer).
template <class T>
void Assign(T*& data, int& numPoints, const T* src, int n)
{
    Replace(data, numPoints, n,
        [src, n](T* dst) { std::memmove(static_cast<void*>(dst), src, static_cast<std::size_t>(n) * sizeof(T)); });
}

// The same with the tests of the float and double arrays: a null source or
// n < 1 empties the array and throws.
template <class T>
void AssignChecked(T*& data, int& numPoints, const T* src, int n)
{
    if (src == nullptr || n < 1) {
        Release(data, numPoints);
        throw CKError(src == nullptr ? "Null pointer to data." : "Invalid number of input points.");
    }
    Assign(data, numPoints, src, n);
}

// n < 0 empties the array and throws; n equal to the length changes nothing;
// otherwise a buffer of n elements with undefined contents (none for 0).
template <class T>
void SetSize(T*& data, int& numPoints, int n)
{
    if (n < 0) {
        Release(data, numPoints);
        throw CKError("Invalid number of input points.");
    }
    if (n == numPoints)
        return;
    Release(data, numPoints);
    if (n > 0) {
        data = Heap<T>::Alloc(n);
        numPoints = n;
    }
}

template <class T>
void PrependZeros(T*& data, int& numPoints, int n)
{
    Require(n >= 1, invalidPoints);
    Rebuild(data, numPoints, n, 0, numPoints, 0);
}

template <class T>
void AppendZeros(T*& data, int& numPoints, int n)
{
    Require(n >= 1, invalidPoints);
    Rebuild(data, numPoints, 0, 0, numPoints, n);
}

// The float and double arrays refuse to add zeros to nothing.
template <class T>
void PrependZerosToData(T*& data, int& numPoints, int n)
{
    Require(n >= 1, invalidPoints);
    Require(numPoints > 0, "Attempt to prepend zeros to non-existent data.");
    PrependZeros(data, numPoints, n);
}

template <class T>
void AppendZerosToData(T*& data, int& numPoints, int n)
{
    Require(n >= 1, invalidPoints);
    Require(numPoints > 0, "Attempt to append zeros to non-existent data.");
    AppendZeros(data, numPoints, n);
}

// Negative counts count as 0; nothing remaining empties the array.
template <class T>
void Remove(T*& data, int& numPoints, int fromStart, int fromEnd)
{
    fromStart = fromStart > 0 ? fromStart : 0;
    fromEnd = fromEnd > 0 ? fromEnd : 0;
    if (fromStart == 0 && fromEnd == 0)
        return;
    const std::int64_t remaining = std::int64_t(numPoints) - fromStart - fromEnd;
    if (remaining <= 0)
        Release(data, numPoints);
    else
        Rebuild(data, numPoints, 0, fromStart, remaining, 0);
}

template <class T>
void Skip(T*& data, int& numPoints, int n)
{
    Require(n >= 0 && n < numPoints, invalidPoints);
    Require(data != nullptr, "Attempt to skip points in non-existent data.");
    if (n > 0)
        Rebuild(data, numPoints, 0, n, numPoints - n, 0);
}

template <class T>
void Limit(T*& data, int& numPoints, int n)
{
    Require(n >= 1, invalidPoints);
    if (numPoints < n)
        return;
    Require(data != nullptr, "Attempt to limit points in non-existent data.");
    if (n < numPoints)
        Rebuild(data, numPoints, 0, 0, n, 0);
}

} // namespace CKArrayEdit
