#include <gtest/gtest.h>

#include <vector>

#include "core/CKCArrayTD.h"
#include "core/tests/CKArrayTestSupport.h"

namespace {

std::vector<CKComplex> Samples(int n)
{
    std::vector<CKComplex> v;
    for (int i = 0; i < n; ++i)
        v.emplace_back(float(i + 1), float(-i - 1));
    return v;
}

TEST(CKCArrayTD, PrependThenSkipRestoresTimeAndSamples)
{
    const auto s = Samples(3);
    CKCArrayTD a;
    a.Set(s.data(), 3, 1000.0, 0.5);
    a.PrependZeroData(2);
    ASSERT_EQ(a.GetNumPoints(), 5);
    EXPECT_DOUBLE_EQ(a.GetTimeOfFirstSample(), 0.498);
    EXPECT_EQ(a.GetData()[0].re, 0.0f);
    EXPECT_EQ(a.GetData()[2].re, 1.0f);
    a.SkipNumPoints(2);
    EXPECT_DOUBLE_EQ(a.GetTimeOfFirstSample(), 0.5);
    EXPECT_EQ(a.GetData()[0].im, -1.0f);
}

TEST(CKCArrayTD, SetWithZeroRateChangesNothing)
{
    const auto s = Samples(3);
    CKCArrayTD a;
    a.Set(s.data(), 3, 10.0, 1.0);
    const CKError e = ExpectCKError([&] { a.Set(s.data(), 2, 0.0, 2.0); });
    EXPECT_EQ(e.GetMessageUTF8(), "Invalid sample rate.");
    EXPECT_EQ(e.GetCallStack(), "CKCArrayTD::Set\n");
    EXPECT_EQ(a.GetNumPoints(), 3);
    EXPECT_EQ(a.GetSampleRate(), 10.0);
}

} // namespace
