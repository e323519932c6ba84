/*
 * Exercises CKComplex arithmetic and the CKCArray sample buffer: setting from complex or split
 * data, resizing, zero padding, trimming, refused edits and conversion to float arrays. Fill loads
 * samples 1..n with imaginary parts -1..-n, and RealParts reads back the real parts, so most
 * expectations are plain lists of reals. Refusals are caught by CatchError and checked by message
 * and by call stack, innermost function first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/CKCArray.h"
#include "core/tests/CKCArrayTestData.h"
#include "tests/support/CKCatchError.h"

namespace {

// Goes through Set, so filling an empty array also allocates its buffer; Fill(a, 3) makes
// RealParts read {1, 2, 3}.
void Fill(CKCArray& a, int n)
{
    const auto s = Samples(n);
    a.Set(s.data(), n);
}

TEST(CKComplex, Arithmetic)
{
    const CKComplex a(1.0f, 2.0f), b(3.0f, -1.0f);
    // (1+2i)(3-i) = 3 - i + 6i + 2 = 5+5i, which is exact in float.
    const CKComplex product = a * b;
    EXPECT_EQ(product.re, 5.0f);
    EXPECT_EQ(product.im, 5.0f);
    const CKComplex quotient = product / b;
    EXPECT_FLOAT_EQ(quotient.re, 1.0f);
    EXPECT_FLOAT_EQ(quotient.im, 2.0f);
    // A default-constructed divisor is zero; the result is expected as 0+0i, not infinite or NaN.
    const CKComplex byZero = a / CKComplex();
    EXPECT_EQ(byZero.re, 0.0f);
    EXPECT_EQ(byZero.im, 0.0f);
    CKComplex sum = a + b;
    EXPECT_EQ((sum += a).re, 5.0f);
    EXPECT_EQ(CKComplex(3.0f, 4.0f).MagSqr(), 25.0f);
    CKComplex z;
    // Set takes doubles; the stored part equals 0.2f, so the value is narrowed to float.
    z.Set(0.1, 0.2);
    EXPECT_EQ(z.im, 0.2f);
    const CKComplex* fresh = new CKComplex[2];
    EXPECT_EQ(fresh[1].re, 0.0f);
    delete[] fresh;
}

TEST(CKCArray, SetWithoutDataEmptiesOnlyWhenTheCountDiffers)
{
    CKCArray a;
    Fill(a, 3);
    // A null source with the current count keeps the samples unchanged.
    a.Set(static_cast<const CKComplex*>(nullptr), 3);
    EXPECT_EQ(RealParts(a), (std::vector<float> { 1, 2, 3 }));
    // A null source with a different count empties the array and frees its buffer.
    a.Set(static_cast<const CKComplex*>(nullptr), 5);
    EXPECT_EQ(a.GetNumPoints(), 0);
    EXPECT_EQ(a.GetData(), nullptr);
    Fill(a, 2);
    // The split real and imaginary form also keeps the count when it is unchanged.
    a.Set(nullptr, nullptr, 2);
    EXPECT_EQ(a.GetNumPoints(), 2);
    a.Set(static_cast<const CKComplex*>(nullptr), 0);
    EXPECT_EQ(a.GetNumPoints(), 0);
}

TEST(CKCArray, SetReusesTheBufferAndMarksComplex)
{
    CKCArray a;
    Fill(a, 4);
    // Clearing the flag first lets the check below show Set raising it again.
    a.SetIsComplex(false);
    const CKComplex* buffer = a.GetData();
    const auto s = Samples(4);
    a.Set(s.data() + 0, 4);
    // The count is the same, so the existing buffer is reused.
    EXPECT_EQ(a.GetData(), buffer);
    EXPECT_TRUE(a.IsComplex());
    const float re[] = { 7, 8 };
    const float im[] = { -7, -8 };
    a.Set(re, im, 2);
    EXPECT_EQ(a.GetData()[1].im, -8.0f);
}

// A source inside the array's own buffer stays readable until it is copied.
TEST(CKCArray, SetFromItsOwnBuffer)
{
    CKCArray a;
    Fill(a, 6);
    // Points 2..4 hold 3, 4 and 5; the count shrinks from 6 to 3 while reading them.
    a.Set(a.GetData() + 2, 3);
    EXPECT_EQ(RealParts(a), (std::vector<float> { 3, 4, 5 }));
    a.Set(a.GetData(), 3);
    EXPECT_EQ(RealParts(a), (std::vector<float> { 3, 4, 5 }));
}

TEST(CKCArray, SetSize)
{
    CKCArray a;
    Fill(a, 3);
    a.SetIsComplex(false);
    const CKComplex* buffer = a.GetData();
    a.SetSize(3);
    EXPECT_EQ(a.GetData(), buffer);
    // Growing changes the count but, unlike Set, leaves the complex flag cleared.
    a.SetSize(5);
    EXPECT_EQ(a.GetNumPoints(), 5);
    EXPECT_FALSE(a.IsComplex());
    a.SetSize(0);
    EXPECT_EQ(a.GetData(), nullptr);
    Fill(a, 2);
    const CKError e = CatchError([&] { a.SetSize(-1); });
    EXPECT_EQ(e.GetMessageUTF8(), "Invalid number of input points.");
    EXPECT_EQ(e.GetCallStack(), "CKCArray::SetSize\n");
    // After the refusal the count reads 0, not the 2 points filled just before.
    EXPECT_EQ(a.GetNumPoints(), 0);
}

// RemoveData's arguments act as counts taken off the front and off the back: RemoveData(1, 2) on
// {1..5} drops 1, then 4 and 5, leaving {2, 3}. A negative count removes nothing, and counts whose
// sum overflows an int still empty the array.
TEST(CKCArray, Edits)
{
    const struct {
        const char* what;
        int start;
        std::function<void(CKCArray&)> edit;
        std::vector<float> expected;
    } cases[] = {
        { "prepend to empty", 0, [](CKCArray& a) { a.PrependZeroData(3); }, { 0, 0, 0 } },
        { "append to empty", 0, [](CKCArray& a) { a.AppendZeroData(2); }, { 0, 0 } },
        { "prepend", 2, [](CKCArray& a) { a.PrependZeroData(1); }, { 0, 1, 2 } },
        { "append", 2, [](CKCArray& a) { a.AppendZeroData(2); }, { 1, 2, 0, 0 } },
        { "remove all", 4, [](CKCArray& a) { a.RemoveData(2, 2); }, {} },
        { "remove negative start", 4, [](CKCArray& a) { a.RemoveData(-1, 1); }, { 1, 2, 3 } },
        { "remove nothing", 4, [](CKCArray& a) { a.RemoveData(0, 0); }, { 1, 2, 3, 4 } },
        { "remove middle kept", 5, [](CKCArray& a) { a.RemoveData(1, 2); }, { 2, 3 } },
        { "remove beyond", 4, [](CKCArray& a) { a.RemoveData(3, 2000000000); }, {} },
        { "remove with huge sums", 4, [](CKCArray& a) { a.RemoveData(2147483647, 2147483647); }, {} },
        { "skip none", 3, [](CKCArray& a) { a.SkipNumPoints(0); }, { 1, 2, 3 } },
        { "skip", 3, [](CKCArray& a) { a.SkipNumPoints(2); }, { 3 } },
        { "limit above", 4, [](CKCArray& a) { a.LimitToNumPoints(10); }, { 1, 2, 3, 4 } },
        { "limit", 4, [](CKCArray& a) { a.LimitToNumPoints(1); }, { 1 } },
        { "clear", 4, [](CKCArray& a) { a.Clear(); }, {} },
    };
    for (const auto& c : cases) {
        CKCArray a;
        if (c.start > 0)
            Fill(a, c.start);
        c.edit(a);
        EXPECT_EQ(RealParts(a), c.expected) << c.what;
        // Every edit must pair a null buffer with a zero count, and only with it.
        EXPECT_EQ(a.GetData() == nullptr, a.GetNumPoints() == 0) << c.what;
    }
}

// Skip refuses on an empty array and whenever no point would remain, so skipping 3 of 3 fails
// while skipping 2 of 3 succeeds in the Edits table. Each refusal must leave the count and the
// buffer pointer untouched.
TEST(CKCArray, RefusedEditsChangeNothing)
{
    const struct {
        const char* what;
        int start;
        std::function<void(CKCArray&)> edit;
        const char* message;
        const char* trace;
    } cases[] = {
        { "skip on empty", 0, [](CKCArray& a) { a.SkipNumPoints(0); }, "Invalid number of points.",
            "CKCArray::SkipNumPoints\n" },
        { "skip all", 3, [](CKCArray& a) { a.SkipNumPoints(3); }, "Invalid number of points.",
            "CKCArray::SkipNumPoints\n" },
        { "skip negative", 3, [](CKCArray& a) { a.SkipNumPoints(-1); }, "Invalid number of points.",
            "CKCArray::SkipNumPoints\n" },
        { "limit to 0", 3, [](CKCArray& a) { a.LimitToNumPoints(0); }, "Invalid number of points.",
            "CKCArray::LimitToNumPoints\n" },
        { "prepend 0", 3, [](CKCArray& a) { a.PrependZeroData(0); }, "Invalid number of points.",
            "CKCArray::PrependZeroData\n" },
        { "append negative", 3, [](CKCArray& a) { a.AppendZeroData(-4); }, "Invalid number of points.",
            "CKCArray::AppendZeroData\n" },
        { "append beyond the limit", 3, [](CKCArray& a) { a.AppendZeroData(2147483647); },
            "Error allocating memory.", "CKArrayMath::AllocComplex\nCKCArray::AppendZeroData\n" },
    };
    for (const auto& c : cases) {
        CKCArray a;
        if (c.start > 0)
            Fill(a, c.start);
        const CKComplex* buffer = a.GetData();
        const CKError e = CatchError([&] { c.edit(a); });
        EXPECT_EQ(e.GetMessageUTF8(), c.message) << c.what;
        EXPECT_EQ(e.GetCallStack(), c.trace) << c.what;
        EXPECT_EQ(a.GetNumPoints(), c.start) << c.what;
        EXPECT_EQ(a.GetData(), buffer) << c.what;
    }
}

TEST(CKCArray, Conversions)
{
    CKCArray a;
    // 3+4i has magnitude 5 and phase atan2(4, 3) = 53.13 degrees; -i has magnitude 1 and phase
    // -90.
    const CKComplex s[] = { { 3, 4 }, { 0, -1 }, { 0, 0 } };
    a.Set(s, 3);
    const struct {
        const char* what;
        std::unique_ptr<CKFArray> copy;
        std::vector<float> expected;
        // dB is 20·log10(5) = 13.98 for the first point and 0 for magnitude 1, with dBm 10 higher
        // on both; zero magnitude must give a finite value, or EXPECT_NEAR would fail.
        float tolerance;
    } cases[] = {
        { "real", a.MakeCopyOfReal(), { 3, 0, 0 }, 0.0f },
        { "imag", a.MakeCopyOfImag(), { 4, -1, 0 }, 0.0f },
        { "mag", a.MakeCopyOfMag(), { 5, 1, 0 }, 0.0f },
        { "dB", a.MakeCopyOfMagdB20(), { 13.9794f, 0, -192.7557f }, 1e-3f },
        { "dBm", a.MakeCopyOfMagdBm(), { 23.9794f, 10, -192.7557f }, 1e-3f },
        { "phase", a.MakeCopyOfPhaseDeg(), { 53.1301f, -90, 0 }, 1e-3f },
        { "unwrapped", a.MakeCopyOfUnwrappedPhaseDeg(), { 53.1301f, -90, 0 }, 1e-3f },
    };
    for (const auto& c : cases) {
        ASSERT_EQ(c.copy->GetNumPoints(), 3) << c.what;
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(c.copy->GetData()[i], c.expected[i], c.tolerance) << c.what << " " << i;
    }
}

// With no points, each conversion's float allocation fails, and the call stack lists the allocator
// before the conversion.
TEST(CKCArray, ConversionsOfAnEmptyArrayFail)
{
    CKCArray a;
    const struct {
        std::function<void()> call;
        const char* trace;
    } cases[] = {
        { [&] { a.MakeCopyOfReal(); }, "CKArrayMath::AllocFloat\nCKCArray::MakeCopyOfReal\n" },
        { [&] { a.MakeCopyOfMagdBm(); }, "CKArrayMath::AllocFloat\nCKCArray::MakeCopyOfMagdBm\n" },
        { [&] { a.MakeCopyOfUnwrappedPhaseDeg(); },
            "CKArrayMath::AllocFloat\nCKCArray::MakeCopyOfUnwrappedPhaseDeg\n" },
    };
    for (const auto& c : cases) {
        const CKError e = CatchError(c.call);
        EXPECT_EQ(e.GetCode(), CKERR_ALLOC_MEMORY);
        EXPECT_EQ(e.GetCallStack(), c.trace);
    }
}

} // namespace
