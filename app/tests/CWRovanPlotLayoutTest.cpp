/*
 * Checks that CWRovanPlotLayout::Arrange turns a per-set, per-kind visibility table and a client
 * rectangle into the expected list of window placements. Visible and AllVisible build that table,
 * and AllPlaced computes the placements expected when every window is shown. The list is compared
 * exactly, so it must be ordered by set and then by kind. Each window sits one pixel inside its
 * grid cell, and nothing is placed when nothing is visible.
 */
#include <gtest/gtest.h>

#include "app/CWRovanPlotLayout.h"

namespace {

using Kind = CWRovanPlotKind;
using Placement = CWRovanPlotLayout::Placement;

// Sets are 0-based here, so the comment's sets 1 and 3 are indices 0 and 2; each kind is indexed
// by its integer value.
CWRovanPlotLayout::Visibility Visible(std::initializer_list<std::pair<int, Kind>> windows)
{
    // The empty braces zero-initialise the table, so every window not listed stays hidden.
    CWRovanPlotLayout::Visibility visible {};
    for (auto [set, kind] : windows)
        visible[set][static_cast<int>(kind)] = true;
    return visible;
}

struct LayoutCase {
    const char* name;
    CWRovanPlotLayout::Visibility visible;
    CKRect area;
    std::vector<Placement> expected;
};

class CWRovanPlotLayoutTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(CWRovanPlotLayoutTest, PlacesTheVisibleWindows)
{
    EXPECT_EQ(CWRovanPlotLayout::Arrange(GetParam().visible, GetParam().area), GetParam().expected);
}

CWRovanPlotLayout::Visibility AllVisible()
{
    CWRovanPlotLayout::Visibility visible {};
    for (auto& set : visible)
        set.fill(true);
    return visible;
}

std::vector<Placement> AllPlaced()
{
    // 800 / 4 = 200 wide, (530 - 30) / 5 = 100 high.
    std::vector<Placement> placements;
    for (int set = 0; set < 4; ++set) {
        int row = 0;
        // This kind order sets the row order within a set and the order the placements must appear
        // in the result.
        for (Kind kind : { Kind::TimeDomain, Kind::Spectrum, Kind::PersSpec, Kind::Spgm, Kind::Find }) {
            const int x = set * 200;
            const int y = 30 + row++ * 100;
            // Each placement is one pixel inside its 200x100 cell: set index 1's second row covers
            // x 200..400 and y 130..230, so it is placed at {201, 131, 399, 229}.
            placements.push_back({ set, kind, { x + 1, y + 1, x + 199, y + 99 } });
        }
    }
    return placements;
}

// In the first case the area is 692 wide and 501 high (26 to 527), giving columns 346 wide and
// rows 167 high. The spectrum row, y 193..360, is therefore placed at 194..359, and the single
// window only loses its one-pixel border.
INSTANTIATE_TEST_SUITE_P(Cases, CWRovanPlotLayoutTest,
    testing::Values(
        // Sets 1 and 3: two columns of half the width, three rows (time
        // domain, spectrum, spectrogram visible somewhere); each set's
        // windows stacked from the top, the third row left empty.
        LayoutCase { "SetsOneAndThree",
            Visible({ { 0, Kind::TimeDomain }, { 0, Kind::Spectrum }, { 2, Kind::Spectrum }, { 2, Kind::Spgm } }),
            { 0, 26, 692, 527 },
            { { 0, Kind::TimeDomain, { 1, 27, 345, 192 } }, { 0, Kind::Spectrum, { 1, 194, 345, 359 } },
                { 2, Kind::Spectrum, { 347, 27, 691, 192 } }, { 2, Kind::Spgm, { 347, 194, 691, 359 } } } },
        LayoutCase { "NoneVisible", {}, { 0, 26, 692, 527 }, {} },
        LayoutCase { "AllVisible", AllVisible(), { 0, 30, 800, 530 }, AllPlaced() },
        LayoutCase { "SingleWindow", Visible({ { 3, Kind::Find } }), { 0, 26, 692, 527 },
            { { 3, Kind::Find, { 1, 27, 691, 526 } } } }),
    [](const testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

} // namespace
