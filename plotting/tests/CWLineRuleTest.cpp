#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <utility>

#include "plotting/CWLineRule.h"

// A segment's pixels a column at a time are exactly its pixels one by one:
// every end pair in a small grid around a clip rectangle (steep and shallow,
// both directions, halves, ends outside), and long segments out to the
// coordinate limits.

namespace {

using Columns = std::map<int, std::pair<int, int>>;

// Column -> (top, bottom) of the pixels ForEachPixel gives; a column whose
// pixels are not one run of rows gets an impossible span.
Columns FromPixels(int x0, int y0, int x1, int y1, const QRect& clip)
{
    Columns columns;
    std::map<int, int> counts;
    CWLineRule::ForEachPixel(x0, y0, x1, y1, clip, [&](int x, int y) {
        auto [it, added] = columns.try_emplace(x, y, y);
        it->second.first = std::min(it->second.first, y);
        it->second.second = std::max(it->second.second, y);
        ++counts[x];
    });
    for (auto& [x, span] : columns)
        if (span.second - span.first + 1 != counts[x])
            span = { 1, 0 };
    return columns;
}

Columns FromSpans(int x0, int y0, int x1, int y1, const QRect& clip)
{
    Columns columns;
    CWLineRule::ForEachColumnSpan(x0, y0, x1, y1, clip, [&](int x, int top, int bottom) {
        EXPECT_TRUE(columns.try_emplace(x, top, bottom).second) << "column " << x << " given twice";
    });
    return columns;
}

std::string Name(int x0, int y0, int x1, int y1)
{
    return "(" + std::to_string(x0) + ", " + std::to_string(y0) + ") - (" + std::to_string(x1) + ", "
        + std::to_string(y1) + ")";
}

} // namespace

TEST(CWLineRuleTest, ColumnSpansAreThePixelsOfTheSegment)
{
    const QRect clip(QPoint(2, 1), QPoint(7, 8));
    for (int x0 = -2; x0 <= 11; ++x0)
        for (int y0 = -3; y0 <= 12; ++y0)
            for (int x1 = -2; x1 <= 11; ++x1)
                for (int y1 = -3; y1 <= 12; ++y1)
                    ASSERT_EQ(FromSpans(x0, y0, x1, y1, clip), FromPixels(x0, y0, x1, y1, clip))
                        << Name(x0, y0, x1, y1);
}

TEST(CWLineRuleTest, ColumnSpansOfLongSegments)
{
    const QRect clip(QPoint(60, 40), QPoint(1819, 1039));
    std::mt19937 random(3);
    const int far = CWLineRule::kLimit + 1000;
    std::uniform_int_distribution<int> anywhere(-far, far);
    std::uniform_int_distribution<int> near(-3000, 5000);
    for (int k = 0; k < 4000; ++k) {
        auto& pick = k % 2 == 0 ? near : anywhere;
        const int x0 = pick(random);
        const int y0 = pick(random);
        const int x1 = k % 4 < 2 ? pick(random) : x0 + near(random) % 3;
        const int y1 = pick(random);
        ASSERT_EQ(FromSpans(x0, y0, x1, y1, clip), FromPixels(x0, y0, x1, y1, clip)) << Name(x0, y0, x1, y1);
    }
}
