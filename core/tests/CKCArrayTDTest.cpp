/*
 * Tests CKCArrayTD, a complex sample array that carries a sample rate, a time of first sample and
 * a description: centre frequency, span, complex flag and date. Adding or dropping samples at the
 * front moves the time by the count divided by the rate; other edits leave it alone. Refused calls
 * must leave the array unchanged and report their trace lines. The last test runs random edits
 * against a vector-and-time model and requires exact agreement.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <complex>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "core/CKCArrayTD.h"
#include "core/tests/CKCArrayTestData.h"
#include "tests/support/CKCatchError.h"

namespace {

TEST(CKCArrayTD, PrependThenSkipRestoresTimeAndSamples)
{
    const auto s = Samples(3);
    CKCArrayTD a;
    a.Set(s.data(), 3, 1000.0, 0.5);
    a.PrependZeroData(2);
    EXPECT_EQ(RealParts(a), (std::vector<float> { 0, 0, 1, 2, 3 }));
    // Two zeros at 1000 samples per second move the start back 2/1000: 0.5 − 0.002 = 0.498.
    EXPECT_DOUBLE_EQ(a.GetTimeOfFirstSample(), 0.498);
    a.SkipNumPoints(2);
    EXPECT_DOUBLE_EQ(a.GetTimeOfFirstSample(), 0.5);
    EXPECT_EQ(RealParts(a), (std::vector<float> { 1, 2, 3 }));
    // Only prepending and skipping move the time.
    a.AppendZeroData(1);
    a.RemoveData(1, 1);
    a.LimitToNumPoints(1);
    a.SetSize(4);
    a.Clear();
    EXPECT_DOUBLE_EQ(a.GetTimeOfFirstSample(), 0.5);
}

TEST(CKCArrayTD, TimeStaysWhileTheRateIsUnknown)
{
    CKCArrayTD a;
    // With no rate set, the time is left as it is rather than shifted by n / 0.
    a.SetTimeOfFirstSample(2.0);
    a.PrependZeroData(3);
    EXPECT_EQ(a.GetNumPoints(), 3);
    a.SkipNumPoints(1);
    EXPECT_EQ(a.GetTimeOfFirstSample(), 2.0);
}

TEST(CKCArrayTD, RefusedEditsAddTheirOwnTraceLine)
{
    CKCArrayTD a;
    CKError e = CatchError([&] { a.SkipNumPoints(0); });
    EXPECT_EQ(e.GetMessageUTF8(), "Invalid number of points.");
    // The base class's line comes first, then the CKCArrayTD one.
    EXPECT_EQ(e.GetCallStack(), "CKCArray::SkipNumPoints\nCKCArrayTD::SkipNumPoints\n");
    e = CatchError([&] { a.PrependZeroData(0); });
    EXPECT_EQ(e.GetCallStack(), "CKCArray::PrependZeroData\nCKCArrayTD::PrependZeroData\n");
}

TEST(CKCArrayTD, SetTestsChangeNothing)
{
    const auto s = Samples(3);
    const float re[] = { 1, 2 };
    CKCArrayTD a;
    a.Set(s.data(), 3, 10.0, 1.0);
    const struct {
        std::function<void()> call;
        const char* message;
    } cases[] = {
        { [&] { a.Set(s.data(), 2, 0.0, 2.0); }, "Invalid sample rate." },
        { [&] { a.Set(static_cast<const CKComplex*>(nullptr), 2, 5.0, 2.0); }, "Null pointer to data." },
        { [&] { a.Set(s.data(), 0, 5.0, 2.0); }, "Invalid number of input points." },
        { [&] { a.Set(re, nullptr, 2, 5.0, 2.0); }, "Null pointer to data." },
        { [&] { a.Set(re, re, 0, 5.0, 2.0); }, "Invalid number of points." },
        { [&] { a.Set(re, re, 2, -1.0, 2.0); }, "Invalid sample rate." },
        { [&] { a.Set(static_cast<const CKCArrayTD*>(nullptr)); }, "Null pointer to data." },
        { [&] { a.Set(std::make_unique<CKCArrayTD>(2).get()); }, "Invalid sample rate." },
    };
    // Each refused Set must leave the 3 samples, rate 10 and time 1 of the first Set. A freshly
    // sized source array has rate 0 and is refused for it.
    for (const auto& c : cases) {
        const CKError e = CatchError(c.call);
        EXPECT_EQ(e.GetMessageUTF8(), c.message);
        EXPECT_EQ(e.GetCallStack(), "CKCArrayTD::Set\n");
        EXPECT_EQ(a.GetNumPoints(), 3);
        EXPECT_EQ(a.GetSampleRate(), 10.0);
        EXPECT_EQ(a.GetTimeOfFirstSample(), 1.0);
    }
}

std::unique_ptr<CKCArrayTD> Described(int n)
{
    const auto s = Samples(n);
    auto a = std::make_unique<CKCArrayTD>();
    a->Set(s.data(), n, 4.0, 1.0);
    a->SetCenterFreq(2.4e9);
    a->SetSpan(1e6);
    a->SetIsComplex(false);
    a->dateTime.date.year = 2024;
    return a;
}

TEST(CKCArrayTD, CopiesKeepTheDescriptionButNotTheTimeStamp)
{
    const auto described = Described(3);
    CKCArrayTD& a = *described;
    for (const auto& copy : { a.MakeCopy(), [&] {
             auto b = std::make_unique<CKCArrayTD>();
             b->Set(&a);
             return b;
         }() }) {
        EXPECT_EQ(RealParts(*copy), (std::vector<float> { 1, 2, 3 }));
        EXPECT_EQ(copy->GetSampleRate(), 4.0);
        EXPECT_EQ(copy->GetTimeOfFirstSample(), 1.0);
        EXPECT_EQ(copy->GetCenterFreq(), 2.4e9);
        EXPECT_EQ(copy->GetSpan(), 1e6);
        EXPECT_FALSE(copy->IsComplex());
        // Both MakeCopy and Set(&a) copy samples, rate, time, centre, span and complex flag, but
        // the date comes out as a default CKDateTime.
        EXPECT_EQ(copy->dateTime, CKDateTime {});
    }
    CKCArrayTD empty;
    empty.SetSampleRate(4.0);
    // An empty array cannot be copied: MakeCopy reports a null data pointer through Set. Yet Set
    // from the same empty source, below, just empties the target.
    const CKError e = CatchError([&] { empty.MakeCopy(); });
    EXPECT_EQ(e.GetMessageUTF8(), "Null pointer to data.");
    EXPECT_EQ(e.GetCallStack(), "CKCArrayTD::Set\nCKCArrayTD::MakeCopy\n");
    // Setting from an empty source empties this array without an error.
    a.Set(&empty);
    EXPECT_EQ(a.GetNumPoints(), 0);
}

TEST(CKCArrayTD, Subsets)
{
    const auto s = Samples(4); // a, b, c, d = 1, 2, 3, 4
    CKCArrayTD a;
    a.Set(s.data(), 4, 1.0, 10.0);
    a.SetCenterFreq(5.0);
    // Positions outside the source read as zeros, and the start time is 10 + first / 1, so first =
    // −2 gives two zeros, then 1, 2, 3, at time 8. n = 0 gives an empty copy. first = 2147483647
    // is the largest int, so first + k cannot be formed in int; three zeros are expected.
    const struct {
        int first, n;
        std::vector<float> expected;
        double time;
    } cases[] = {
        { -2, 5, { 0, 0, 1, 2, 3 }, 8.0 },
        { 3, 3, { 4, 0, 0 }, 13.0 },
        { 6, 2, { 0, 0 }, 16.0 },
        { 1, 2, { 2, 3 }, 11.0 },
        { -1, 6, { 0, 1, 2, 3, 4, 0 }, 9.0 },
        { -5, 2, { 0, 0 }, 5.0 },
        { 2, 0, {}, 12.0 },
        { 2147483647, 3, { 0, 0, 0 }, 10.0 + 2147483647.0 },
    };
    for (const auto& c : cases) {
        const auto sub = a.MakeCopyOfSubset(c.first, c.n);
        EXPECT_EQ(RealParts(*sub), c.expected) << c.first << " " << c.n;
        EXPECT_DOUBLE_EQ(sub->GetTimeOfFirstSample(), c.time) << c.first;
        EXPECT_EQ(sub->GetSampleRate(), 1.0);
        EXPECT_EQ(sub->GetCenterFreq(), 5.0);
    }
    CKCArrayTD noRate;
    noRate.SetSize(2);
    const CKError e = CatchError([&] { noRate.MakeCopyOfSubset(1, 2); });
    EXPECT_EQ(e.GetMessageUTF8(), "Invalid sample rate.");
    EXPECT_EQ(e.GetCallStack(), "CKCArrayTD::Set\nCKCArrayTD::MakeCopyOfSubset\n");
    // A subset overlapping the data goes through Set and needs a rate, but (5, 2) lies wholly past
    // the two samples and returns two zeros without one.
    EXPECT_EQ(noRate.MakeCopyOfSubset(5, 2)->GetNumPoints(), 2);
}

TEST(CKCArrayTD, TimeDomainConversions)
{
    const auto described = Described(3);
    const CKCArrayTD& a = *described;
    const auto time = a.MakeCopyOfTime();
    ASSERT_EQ(time->GetNumPoints(), 3);
    EXPECT_EQ(time->GetData()[0], 1.0);
    // MakeCopyOfTime gives t0 + i / rate: 1, 1.25 and 1.5 at 4 samples per second.
    EXPECT_EQ(time->GetData()[1], 1.25);
    EXPECT_EQ(time->GetData()[2], 1.5);
    const auto imag = a.MakeCopyOfImag();
    EXPECT_EQ(imag->GetData()[2], -3.0f);
    EXPECT_EQ(imag->GetSampleRate(), 4.0);
    EXPECT_EQ(a.MakeCopyOfReal()->GetTimeOfFirstSample(), 1.0);

    std::vector<CKComplex> tone;
    for (int i = 0; i < 20; ++i)
        tone.emplace_back(float(std::cos(i * M_PI / 5)), float(std::sin(i * M_PI / 5)));
    CKCArrayTD t;
    t.Set(tone.data(), 20, 1e6, 0.0);
    const auto f = t.MakeCopyOfDerivUWPhaseDeg();
    ASSERT_EQ(f->GetNumPoints(), 20);
    EXPECT_NEAR(f->GetData()[19], 100e3, 1.0);
    EXPECT_EQ(f->GetSampleRate(), 1e6);

    CKCArrayTD empty;
    const struct {
        std::function<void()> call;
        const char* trace;
    } failures[] = {
        { [&] { empty.MakeCopyOfTime(); }, "CKArrayMath::AllocDouble\nCKCArrayTD::MakeCopyOfTime\n" },
        { [&] { empty.MakeCopyOfReal(); },
            "CKArrayMath::AllocFloat\nCKCArray::MakeCopyOfReal\nCKCArrayTD::MakeCopyOfReal\n" },
        { [&] { empty.MakeCopyOfDerivUWPhaseDeg(); },
            "CKArrayMath::AllocFloat\nCKCArrayTD::MakeCopyOfDerivUWPhaseDeg\n" },
    };
    // Converting an empty array fails at allocating zero elements, and the allocator's line comes
    // first.
    for (const auto& c : failures) {
        const CKError e = CatchError(c.call);
        EXPECT_EQ(e.GetCode(), CKERR_ALLOC_MEMORY);
        EXPECT_EQ(e.GetCallStack(), c.trace);
    }
}

TEST(CKCArrayTD, SizedConstructor)
{
    CKCArrayTD a(3);
    EXPECT_EQ(a.GetNumPoints(), 3);
    EXPECT_EQ(a.GetData()[2].im, 0.0f);
    EXPECT_TRUE(a.IsComplex());
    EXPECT_EQ(a.GetSampleRate(), 0.0);
    // A size of 0 is refused by the complex allocator.
    const CKError e = CatchError([] { CKCArrayTD b(0); });
    EXPECT_EQ(e.GetCode(), CKERR_ALLOC_MEMORY);
    EXPECT_EQ(e.GetCallStack(), "CKArrayMath::AllocComplex\nCKCArrayTD::CKCArrayTD\n");
}

// Random edit sequences against a plain model: a vector of samples and a
// double time origin. Refused edits must change nothing; the others must give
// the model's samples and time exactly.
TEST(CKCArrayTD, RandomEditsFollowTheModel)
{
    constexpr double rate = 1000.0;
    std::mt19937 random(2024);
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    CKCArrayTD a;
    // The model keeps the samples in a std::complex vector and the time in t0, which moves by the
    // same double steps n / rate, so times compare exactly.
    std::vector<std::complex<float>> model;
    double t0 = 0.25;
    a.SetSampleRate(rate);
    a.SetTimeOfFirstSample(t0);
    float next = 1.0f;
    const auto fresh = [&](int n) {
        std::vector<CKComplex> v;
        for (int i = 0; i < n; ++i, next += 1.0f)
            v.emplace_back(next, -next);
        return v;
    };
    const auto expectModel = [&](int step) {
        ASSERT_EQ(a.GetNumPoints(), int(model.size())) << step;
        // An empty array must have a null data pointer, and a non-empty one must not.
        ASSERT_EQ(a.GetData() == nullptr, model.empty()) << step;
        for (std::size_t i = 0; i < model.size(); ++i) {
            ASSERT_EQ(a.GetData()[i].re, model[i].real()) << step << " " << i;
            ASSERT_EQ(a.GetData()[i].im, model[i].imag()) << step << " " << i;
        }
        ASSERT_EQ(a.GetTimeOfFirstSample(), t0) << step;
    };
    const auto refused = [&](auto edit) {
        bool thrown = false;
        try {
            edit();
        } catch (CKError&) {
            thrown = true;
        }
        return thrown;
    };
    for (int step = 0; step < 3000; ++step) {
        const int size = int(model.size());
        switch (pick(0, 7)) {
        case 0: {
            const int n = pick(1, 40);
            const auto v = fresh(n);
            a.Set(v.data(), n, rate, t0);
            model.resize(v.size());
            std::transform(v.begin(), v.end(), model.begin(),
                [](const CKComplex& z) { return std::complex<float>(z.re, z.im); });
            break;
        }
        case 1: {
            // From the array's own buffer.
            if (size == 0)
                break;
            const int from = pick(0, size - 1);
            const int n = pick(1, size - from);
            // The source points into the array's own buffer, so Set must cope with a source that
            // overlaps its destination.
            a.Set(a.GetData() + from, n, rate, t0);
            model = std::vector<std::complex<float>>(model.begin() + from, model.begin() + from + n);
            break;
        }
        case 2: {
            const int n = pick(-2, 10);
            if (refused([&] { a.PrependZeroData(n); })) {
                ASSERT_LT(n, 1);
            } else {
                model.insert(model.begin(), n, {});
                // Prepending n zeros moves the time back by n / rate; counts below 1 are refused.
                t0 -= n / rate;
            }
            break;
        }
        case 3: {
            const int n = pick(-2, 10);
            if (!refused([&] { a.AppendZeroData(n); }))
                model.insert(model.end(), n, {});
            else
                ASSERT_LT(n, 1);
            break;
        }
        case 4: {
            const int s = pick(-3, 8), e = pick(-3, 8);
            // RemoveData is never refused. Negative counts act as 0, s samples leave the front and
            // e the back, and if they meet everything goes: s = 3, e = 4 on 6 samples leaves none.
            a.RemoveData(s, e);
            const int from = std::max(s, 0), cut = std::max(e, 0);
            if (from + cut >= size)
                model.clear();
            else
                model = std::vector<std::complex<float>>(model.begin() + from, model.end() - cut);
            break;
        }
        case 5: {
            const int n = pick(-1, size + 1);
            if (refused([&] { a.SkipNumPoints(n); })) {
                // Skipping is refused for n < 0 and for n ≥ size, so the last sample can never be
                // skipped, and an empty array refuses even 0.
                ASSERT_TRUE(n < 0 || n >= size);
            } else {
                model.erase(model.begin(), model.begin() + n);
                t0 += n / rate;
            }
            break;
        }
        case 6: {
            const int n = pick(-1, size + 2);
            // Limiting to n < 1 is refused; n at or beyond the size changes nothing.
            if (refused([&] { a.LimitToNumPoints(n); }))
                ASSERT_LT(n, 1);
            else if (n < size)
                model.resize(n);
            break;
        }
        case 7: {
            const int first = pick(-10, size + 5), n = pick(-1, 20);
            const auto sub = a.MakeCopyOfSubset(first, n);
            // A negative count gives an empty subset, and positions outside the model read as
            // zeros.
            ASSERT_EQ(sub->GetNumPoints(), std::max(n, 0));
            for (int k = 0; k < n; ++k) {
                const int at = first + k;
                const std::complex<float> expected = at >= 0 && at < size ? model[at] : std::complex<float>();
                ASSERT_EQ(sub->GetData()[k].re, expected.real());
                ASSERT_EQ(sub->GetData()[k].im, expected.imag());
            }
            // The subset's time must equal t0 + first / rate exactly, even when first lies before
            // the data.
            ASSERT_EQ(sub->GetTimeOfFirstSample(), t0 + first / rate);
            break;
        }
        }
        expectModel(step);
    }
}

} // namespace
