/*
 * Tests the 16-bit complex array CKCIArray, whose count, buffer and scale are read and written
 * directly, and CKCIArrayTD, which also tracks a sample rate and the time of the first sample.
 * Fill grows an array with zeros through AppendZeroData, then writes 1..n and -1..-n into it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/CKCIArrayTD.h"
#include "tests/support/CKCatchError.h"

namespace {

std::vector<int> RealParts(const CKCIArray& a)
{
    std::vector<int> v;
    for (int i = 0; i < a.numPoints; ++i)
        v.push_back(a.data[i].re);
    return v;
}

void Fill(CKCIArray& a, int n)
{
    a.AppendZeroData(n);
    for (int i = 0; i < n; ++i)
        a.data[i] = CKIComplex { std::int16_t(i + 1), std::int16_t(-i - 1) };
}

TEST(CKCIArray, AddsZerosToNothingAndEdits)
{
    CKCIArray a;
    EXPECT_EQ(a.scale, 1.0f);
    a.PrependZeroData(2);
    EXPECT_EQ(RealParts(a), (std::vector<int> { 0, 0 }));
    CKCIArray b;
    Fill(b, 5);
    b.RemoveData(1, 1);
    EXPECT_EQ(RealParts(b), (std::vector<int> { 2, 3, 4 }));
    // A negative front count removes nothing and 2 come off the back, so {2, 3, 4} becomes {2}.
    b.RemoveData(-3, 2);
    EXPECT_EQ(RealParts(b), (std::vector<int> { 2 }));
    b.RemoveData(0, 5);
    EXPECT_EQ(b.data, nullptr);
    Fill(b, 3);
    b.LimitToNumPoints(2);
    b.PrependZeroData(1);
    EXPECT_EQ(RealParts(b), (std::vector<int> { 0, 1, 2 }));
    EXPECT_EQ(b.data[2].im, -2);
}

TEST(CKCIArray, RefusedEdits)
{
    CKCIArray a;
    Fill(a, 2);
    CKError e = CatchError([&] { a.LimitToNumPoints(0); });
    EXPECT_EQ(e.GetMessageUTF8(), "Invalid number of points.");
    EXPECT_EQ(e.GetCallStack(), "CKCIArray::LimitToNumPoints\n");
    e = CatchError([&] { a.AppendZeroData(0); });
    EXPECT_EQ(e.GetCallStack(), "CKCIArray::AppendZeroData\n");
    EXPECT_EQ(RealParts(a), (std::vector<int> { 1, 2 }));

    // The owner may break the pairing of count and buffer itself.
    delete[] a.data;
    a.data = nullptr;
    e = CatchError([&] { a.SkipNumPoints(1); });
    EXPECT_EQ(e.GetMessageUTF8(), "Attempt to skip points in non-existent data.");
    e = CatchError([&] { a.LimitToNumPoints(1); });
    EXPECT_EQ(e.GetMessageUTF8(), "Attempt to limit points in non-existent data.");
    // Restores the pairing of a zero count with a null buffer.
    a.numPoints = 0;
}

TEST(CKCIArrayTD, MovesTheTime)
{
    CKCIArrayTD a;
    a.sampleRate = 8.0;
    Fill(a, 6);
    // At 8 samples per second, skipping 4 moves the first sample 4/8 = 0.5 s later.
    a.SkipNumPoints(4);
    EXPECT_EQ(a.timeOfFirstSample, 0.5);
    a.PrependZeroData(2);
    EXPECT_EQ(a.timeOfFirstSample, 0.25);
    // Only 4 points remain after the prepend, so skipping 4 is refused and the time stays 0.25.
    const CKError e = CatchError([&] { a.SkipNumPoints(4); });
    EXPECT_EQ(e.GetCallStack(), "CKCIArray::SkipNumPoints\nCKCIArrayTD::SkipNumPoints\n");
    EXPECT_EQ(a.timeOfFirstSample, 0.25);
}

} // namespace
