#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

// One complex 16-bit sample: two consecutive int16 values, real part first.
struct CKIComplex
{
    std::int16_t re = 0;
    std::int16_t im = 0;
};

static_assert(std::is_standard_layout_v<CKIComplex> && std::is_trivially_copyable_v<CKIComplex>);
static_assert(sizeof(CKIComplex) == 2 * sizeof(std::int16_t) && offsetof(CKIComplex, im) == sizeof(std::int16_t));
