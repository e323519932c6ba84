/*
 * Owning array pointers for CKArrayMath allocations: the deleter returns each buffer to
 * CKArrayMath::Free, and the two helpers wrap AllocComplex and AllocFloat of n elements.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "core/CKArrayMath.h"

// An owned, 64-byte aligned buffer from CKArrayMath, released with it.
struct CKArrayMathFree {
    void operator()(void* buffer) const { CKArrayMath::Free(buffer); }
};

using CKComplexBuffer = std::unique_ptr<CKComplex[], CKArrayMathFree>;
using CKFloatBuffer = std::unique_ptr<float[], CKArrayMathFree>;

inline CKComplexBuffer AllocComplexBuffer(std::int64_t n)
{
    return CKComplexBuffer(CKArrayMath::AllocComplex(n));
}

inline CKFloatBuffer AllocFloatBuffer(std::int64_t n)
{
    return CKFloatBuffer(CKArrayMath::AllocFloat(n));
}
