#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/CKArrayMath.h"
#include "core/tests/CKArrayTestSupport.h"

namespace {

TEST(CKArrayMath, FloatToShortRoundsHalvesToEvenAndSaturates)
{
    const std::vector<float> in { 2.5f, 3.5f, -2.5f, 40000.0f };
    std::vector<std::int16_t> out(in.size());
    CKArrayMath::CopyArray(in.data(), out.data(), int(in.size()));
    EXPECT_EQ(out, (std::vector<std::int16_t> { 2, 4, -2, 32767 }));
}

TEST(CKArrayMath, AllocZeroFails)
{
    const CKError e = ExpectCKError([] { CKArrayMath::AllocFloat(0); });
    EXPECT_EQ(e.GetCode(), CKERR_ALLOC_MEMORY);
    EXPECT_EQ(e.GetCallStack(), "CKArrayMath::AllocFloat\n");
}

} // namespace
