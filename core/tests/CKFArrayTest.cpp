/*
 * Exercises the float and double sample arrays and their time-domain, frequency-domain and list
 * forms through public calls, checking values, sizes and the errors they throw. CatchError runs a
 * call and returns the CKError it throws. Each failure is then checked by its message and by the
 * call stack that the methods add as the error passes outward. Several cases also check the state
 * an array is left in after a failed call: some failures empty the array, while others leave it as
 * it was.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/CKDArray.h"
#include "core/CKFArrayFD.h"
#include "core/CKFArrayFDList.h"
#include "core/CKFArrayTD.h"
#include "tests/support/CKCatchError.h"

namespace {

// Copies an array's points into a vector whose element type comes from the pointer GetData
// returns, so one helper serves both float and double arrays.
template <class Array>
auto Values(const Array& a)
{
    using T = std::remove_const_t<std::remove_pointer_t<decltype(a.GetData())>>;
    return std::vector<T>(a.GetData(), a.GetData() + a.GetNumPoints());
}

TEST(CKFArray, RefusesToAddZerosToNothing)
{
    const struct {
        std::function<void()> call;
        const char* message;
        const char* trace;
    } cases[] = {
        { [] { CKFArray().PrependZeroData(2); }, "Attempt to prepend zeros to non-existent data.",
            "CKFArray::PrependZeroData\n" },
        { [] { CKFArray().AppendZeroData(2); }, "Attempt to append zeros to non-existent data.",
            "CKFArray::AppendZeroData\n" },
        { [] { CKFArray().PrependZeroData(0); }, "Invalid number of points.", "CKFArray::PrependZeroData\n" },
        { [] { CKDArray().AppendZeroData(1); }, "Attempt to append zeros to non-existent data.",
            "CKDArray::AppendZeroData\n" },
        { [] { CKFArrayTD().PrependZeroData(1); }, "Attempt to prepend zeros to non-existent data.",
            "CKFArray::PrependZeroData\nCKFArrayTD::PrependZeroData\n" },
    };
    // Adding zeros to an array with no data fails. A count of zero fails first, with its own
    // message, even on an empty array, and derived types append their name after the base one in
    // the stack.
    for (const auto& c : cases) {
        const CKError e = CatchError(c.call);
        EXPECT_EQ(e.GetMessageUTF8(), c.message);
        EXPECT_EQ(e.GetCallStack(), c.trace);
    }
}

TEST(CKFArray, SetFailuresLeaveItEmpty)
{
    const float v[] = { 1, 2, 3 };
    CKFArray a;
    a.Set(v, 3);
    // A Set that fails on a null pointer, a zero count or a negative size empties the array rather
    // than keeping the old points; the double array behaves the same way on a negative count.
    CKError e = CatchError([&] { a.Set(nullptr, 3); });
    EXPECT_EQ(e.GetMessageUTF8(), "Null pointer to data.");
    EXPECT_EQ(e.GetCallStack(), "CKFArray::Set\n");
    EXPECT_EQ(a.GetNumPoints(), 0);
    a.Set(v, 3);
    e = CatchError([&] { a.Set(v, 0); });
    EXPECT_EQ(e.GetMessageUTF8(), "Invalid number of input points.");
    EXPECT_EQ(a.GetData(), nullptr);
    a.Set(v, 3);
    EXPECT_EQ(CatchError([&] { a.SetSize(-1); }).GetMessageUTF8(), "Invalid number of input points.");
    EXPECT_EQ(a.GetNumPoints(), 0);

    CKDArray d;
    const double dv[] = { 1, 2 };
    d.Set(dv, 2);
    EXPECT_EQ(CatchError([&] { d.Set(dv, -1); }).GetCallStack(), "CKDArray::Set\n");
    EXPECT_EQ(d.GetNumPoints(), 0);
}

TEST(CKFArray, EditsAndSelfSet)
{
    const float v[] = { 1, 2, 3, 4 };
    CKFArray a;
    a.Set(v, 4);
    // Setting from a pointer inside the array's own buffer still gives the right values: old
    // points 2 and 3 become the whole array.
    a.Set(a.GetData() + 1, 2);
    EXPECT_EQ(Values(a), (std::vector<float> { 2, 3 }));
    a.PrependZeroData(1);
    a.AppendZeroData(2);
    EXPECT_EQ(Values(a), (std::vector<float> { 0, 2, 3, 0, 0 }));
    // Trace: dropping one leading point from {0,2,3,0,0} gives {2,3,0,0}, and limiting to three
    // gives {2,3,0}. A later limit larger than the count leaves all three points.
    a.SkipNumPoints(1);
    a.LimitToNumPoints(3);
    EXPECT_EQ(Values(a), (std::vector<float> { 2, 3, 0 }));
    a.LimitToNumPoints(7);
    EXPECT_EQ(a.GetNumPoints(), 3);
    a.Clear();
    EXPECT_EQ(a.GetData(), nullptr);
}

TEST(CKDArray, KeepsItsBufferAndLimits)
{
    const double v[] = { 1, 2, 3 };
    CKDArray d;
    d.Set(v, 3);
    const double* buffer = d.GetData();
    const double w[] = { 4, 5, 6 };
    d.Set(w, 3);
    // Setting the same count again reuses the buffer, so the pointer taken before the second Set
    // still equals the data pointer.
    EXPECT_EQ(d.GetData(), buffer);
    d.LimitToNumPoints(5);
    EXPECT_EQ(Values(d), (std::vector<double> { 4, 5, 6 }));
    // Skipping all three points is refused and leaves the count at 3. After one leading zero the
    // array is {0,4,5,6}, and skipping two leaves {5,6}.
    const CKError e = CatchError([&] { d.SkipNumPoints(3); });
    EXPECT_EQ(e.GetMessageUTF8(), "Invalid number of points.");
    EXPECT_EQ(e.GetCallStack(), "CKDArray::SkipNumPoints\n");
    EXPECT_EQ(d.GetNumPoints(), 3);
    d.PrependZeroData(1);
    d.SkipNumPoints(2);
    EXPECT_EQ(Values(d), (std::vector<double> { 5, 6 }));
}

TEST(CKFArrayTD, SetAndTime)
{
    const float v[] = { 1, 2, 3, 4 };
    CKFArrayTD t;
    t.Set(v, 4, 8.0, 1.0);
    t.PrependZeroData(2);
    // The time of the first sample moves with each edit. At 8 samples per second, prepending two
    // zeros moves it from 1.0 to 1.0 - 2/8 = 0.75, and skipping four then gives 0.75 + 4/8 = 1.25.
    EXPECT_EQ(t.GetTimeOfFirstSample(), 0.75);
    t.SkipNumPoints(4);
    EXPECT_EQ(t.GetTimeOfFirstSample(), 1.25);
    EXPECT_EQ(Values(t), (std::vector<float> { 3, 4 }));

    // The tests of the time-domain form change nothing.
    CKError e = CatchError([&] { t.Set(v, 4, 0.0, 0.0); });
    EXPECT_EQ(e.GetMessageUTF8(), "Invalid sample rate.");
    EXPECT_EQ(e.GetCallStack(), "CKFArrayTD::Set\n");
    EXPECT_EQ(t.GetNumPoints(), 2);

    // An empty source array reaches CKFArray::Set, which empties this one.
    CKFArray empty;
    e = CatchError([&] { t.Set(&empty, 8.0, 0.0); });
    EXPECT_EQ(e.GetMessageUTF8(), "Null pointer to data.");
    EXPECT_EQ(e.GetCallStack(), "CKFArray::Set\nCKFArrayTD::Set\n");
    EXPECT_EQ(t.GetNumPoints(), 0);
    CKFArray source;
    source.Set(v, 2);
    // Setting from another array copies its points and takes the rate passed here, 2.0, rather
    // than anything from the source.
    t.Set(&source, 2.0, 3.0);
    EXPECT_EQ(Values(t), (std::vector<float> { 1, 2 }));
    EXPECT_EQ(t.GetSampleRate(), 2.0);
}

TEST(CKFArrayFD, AxisAndFrequencies)
{
    const float v[] = { 1, 2, 3, 4, 5 };
    CKFArrayFD s;
    s.SetRBW(10.0);
    s.Set(v, 5, -2.0, 1.0, 0.5);
    // With start -2, step 1 and five points, the axis ends at -2 + 4*1 = 2.
    EXPECT_EQ(s.GetStopFreq(), 2.0);
    EXPECT_EQ(s.GetTime(), 0.5);
    EXPECT_EQ(s.GetRBW(), 10.0);
    s.SetCenterFreq(100.0);
    const auto f = s.MakeCopyOfFreq();
    // Each entry of the frequency copy is the center plus the point's axis offset: 100 +
    // {-2,-1,0,1,2}.
    EXPECT_EQ(Values(*f), (std::vector<double> { 98, 99, 100, 101, 102 }));

    // Editing the values leaves the axis.
    s.AppendZeroData(1);
    EXPECT_EQ(s.GetStopFreq(), 2.0);

    CKFArrayFD copy;
    // Copying from another frequency-domain array brings its points together with its axis start,
    // center and RBW.
    copy.Set(&s);
    EXPECT_EQ(copy.GetNumPoints(), 6);
    EXPECT_EQ(copy.GetCenterFreq(), 100.0);
    EXPECT_EQ(copy.GetRBW(), 10.0);
    EXPECT_EQ(copy.GetStartFreq(), -2.0);

    CKFArrayFD empty;
    empty.SetFreqAxis(0.0, 10.0);
    // With no points, the stop works out as start + (0 - 1) * step = -10. Building the frequency
    // copy then fails in the allocator, which is reported under MakeCopyOfFreq.
    EXPECT_EQ(empty.GetStopFreq(), -10.0);
    const CKError e = CatchError([&] { empty.MakeCopyOfFreq(); });
    EXPECT_EQ(e.GetCode(), CKERR_ALLOC_MEMORY);
    EXPECT_EQ(e.GetCallStack(), "CKArrayMath::AllocDouble\nCKFArrayFD::MakeCopyOfFreq\n");
    EXPECT_EQ(CatchError([&] { copy.Set(&empty); }).GetCallStack(), "CKFArray::Set\nCKFArrayFD::Set\n");
}

TEST(CKFArrayFDList, ItemsAndIndices)
{
    const float v[] = { 1, 2 };
    CKFArrayFD item;
    item.Set(v, 2, 0.0, 1.0, 0.0);
    CKFArrayFDList list(3);
    EXPECT_EQ(list.GetNumItems(), 3);
    // SetItem copies the given item into slot 1; valid indices for a list of three run from 0 to
    // 2.
    list.SetItem(1, &item);
    EXPECT_EQ(list.GetItem(1)->GetNumPoints(), 2);

    CKError e = CatchError([&] { list.SetItem(3, &item); });
    EXPECT_EQ(e.GetMessageUTF8(), "Invalid item index.");
    EXPECT_EQ(e.GetCallStack(), "CKFArrayFDList::SetItem\n");
    e = CatchError([&] { list.SetItem(0, nullptr); });
    EXPECT_EQ(e.GetMessageUTF8(), "NULL pointer to item to set in list.");

    // A copy that fails leaves the item as it was.
    CKFArrayFD empty;
    CatchError([&] { list.SetItem(1, &empty); });
    EXPECT_EQ(list.GetItem(1)->GetNumPoints(), 2);

    // Resizing to the same count keeps the items. Shrinking to zero and growing back to two gives
    // fresh items with no points.
    list.SetNumItems(3);
    EXPECT_EQ(list.GetItem(1)->GetNumPoints(), 2);
    list.SetNumItems(0);
    e = CatchError([&] { list.GetItem(0); });
    EXPECT_EQ(e.GetMessageUTF8(), "Invalid item index.");
    EXPECT_EQ(e.GetCallStack(), "CKFArrayFDList::GetItem\n");
    list.SetNumItems(2);
    EXPECT_EQ(list.GetItem(1)->GetNumPoints(), 0);

    // A negative count fails as an allocation error and leaves zero items; the constructor reports
    // the same failure under its own name.
    e = CatchError([&] { list.SetNumItems(-1); });
    EXPECT_EQ(e.GetCode(), CKERR_ALLOC_MEMORY);
    EXPECT_EQ(e.GetCallStack(), "CKFArrayFDList::SetNumItems\n");
    EXPECT_EQ(list.GetNumItems(), 0);
    e = CatchError([] { CKFArrayFDList bad(-2); });
    EXPECT_EQ(e.GetCallStack(), "CKFArrayFDList::CKFArrayFDList\n");
}

} // namespace
