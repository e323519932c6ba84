/*
 * Tests CKUnitsModel, which maps each unit code to its text, multiplier, family and menu command,
 * picks a unit of the same family to fit a value, and builds the unit menu. The helpers flatten a
 * built menu into its texts or its command ids for comparison. Codes outside the table give empty
 * text, multiplier 1 and family None, and commands outside the range map back to 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/CKUnitsModel.h"

namespace {

using Family = CKUnitsFamily;

// Separators are shown as "-" so that a whole menu compares as one vector of strings.
std::vector<std::wstring> Texts(const std::vector<CKUnitsMenuItem>& items)
{
    std::vector<std::wstring> texts;
    for (const auto& item : items)
        texts.push_back(item.IsSeparator() ? L"-" : item.text);
    return texts;
}

// Separators contribute their own command value, which the combined points menu expects to be 0.
std::vector<int> Commands(const std::vector<CKUnitsMenuItem>& items)
{
    std::vector<int> commands;
    for (const auto& item : items)
        commands.push_back(item.command);
    return commands;
}

TEST(CKUnitsModel, UnitTable)
{
    // Each row is checked in both directions, unit to command and command back to unit, so the two
    // lookups must stay inverse. In every family but Time the command ids run from the largest
    // unit down, while Time runs upward from sec.
    const struct {
        int units;
        const wchar_t* text;
        Family family;
        double factor;
        int command;
    } rows[] = {
        { UNITS_SEC, L"sec", Family::Time, 1, 36200 },
        { UNITS_MSEC, L"msec", Family::Time, 1e-3, 36201 },
        { UNITS_USEC, L"usec", Family::Time, 1e-6, 36202 },
        { UNITS_NSEC, L"nsec", Family::Time, 1e-9, 36203 },
        { UNITS_PSEC, L"psec", Family::Time, 1e-12, 36204 },
        { UNITS_HZ, L"Hz", Family::Frequency, 1, 36208 },
        { UNITS_KHZ, L"kHz", Family::Frequency, 1e3, 36207 },
        { UNITS_MHZ, L"MHz", Family::Frequency, 1e6, 36206 },
        { UNITS_GHZ, L"GHz", Family::Frequency, 1e9, 36205 },
        { UNITS_SPS, L"sps", Family::SampleRate, 1, 36212 },
        { UNITS_KSPS, L"ksps", Family::SampleRate, 1e3, 36211 },
        { UNITS_MSPS, L"Msps", Family::SampleRate, 1e6, 36210 },
        { UNITS_GSPS, L"Gsps", Family::SampleRate, 1e9, 36209 },
        { UNITS_ALT_SPS, L"sps", Family::AltSampleRate, 1, 36216 },
        { UNITS_ALT_KSPS, L"ksps", Family::AltSampleRate, 1e3, 36215 },
        { UNITS_ALT_MSPS, L"Msps", Family::AltSampleRate, 1e6, 36214 },
        { UNITS_ALT_GSPS, L"Gsps", Family::AltSampleRate, 1e9, 36213 },
        { UNITS_POINTS, L"Points", Family::Points, 1, 36220 },
        { UNITS_KPOINTS, L"kPoints", Family::Points, 1e3, 36219 },
        { UNITS_MPOINTS, L"MPoints", Family::Points, 1e6, 36218 },
        { UNITS_GPOINTS, L"GPoints", Family::Points, 1e9, 36217 },
    };
    for (const auto& r : rows) {
        const CKUnitsModel model(r.units);
        EXPECT_EQ(model.GetUnitsText(), r.text) << r.units;
        EXPECT_EQ(model.GetMultiplier(), r.factor) << r.units;
        EXPECT_EQ(CKUnitsModel::GetFamily(r.units), r.family) << r.units;
        EXPECT_EQ(CKUnitsModel::GetCommand(r.units), r.command) << r.units;
        EXPECT_EQ(CKUnitsModel::UnitsFromCommand(r.command), r.units) << r.units;
    }
    // 0, 22 and -1 fall outside the unit codes. GetText gives null for them, while GetUnitsText
    // gives an empty string.
    for (const int outside : { 0, 22, -1 }) {
        const CKUnitsModel model(outside);
        EXPECT_EQ(model.GetUnitsText(), L"");
        EXPECT_EQ(model.GetMultiplier(), 1.0);
        EXPECT_EQ(CKUnitsModel::GetText(outside), nullptr);
        EXPECT_EQ(CKUnitsModel::GetFamily(outside), Family::None);
    }
    // These ids sit just below and just above the command range 36200 to 36220.
    EXPECT_EQ(CKUnitsModel::UnitsFromCommand(36199), 0);
    EXPECT_EQ(CKUnitsModel::UnitsFromCommand(36221), 0);
}

TEST(CKUnitsModel, SetUnitsForValueKeepsTheFamily)
{
    // The chosen unit is the largest one in the start unit's family whose multiplier does not
    // exceed the value's magnitude. So 2.4e9 Hz gives GHz, -2.5e3 gives kHz, 999.999 stays Hz and
    // exactly 1e3 moves to kHz. Zero picks the smallest unit (psec), and NaN picks the largest
    // (GHz).
    const struct {
        int start;
        double value;
        int units;
    } cases[] = {
        { UNITS_MHZ, 2.4e9, UNITS_GHZ }, { UNITS_GHZ, 500, UNITS_HZ }, { UNITS_HZ, -2.5e3, UNITS_KHZ },
        { UNITS_HZ, 999.999, UNITS_HZ }, { UNITS_HZ, 1e3, UNITS_KHZ },
        { UNITS_NSEC, 2e-5, UNITS_USEC }, { UNITS_USEC, 0, UNITS_PSEC }, { UNITS_SEC, 1e-9, UNITS_NSEC },
        { UNITS_PSEC, 1, UNITS_SEC }, { UNITS_SEC, 0.5, UNITS_MSEC },
        { UNITS_SPS, 30.72e6, UNITS_MSPS }, { UNITS_ALT_SPS, 30.72e6, UNITS_ALT_MSPS },
        { UNITS_POINTS, 5e6, UNITS_MPOINTS }, { UNITS_POINTS, 2e10, UNITS_GPOINTS },
        { UNITS_HZ, std::nan(""), UNITS_GHZ },
    };
    for (const auto& c : cases) {
        CKUnitsModel model(c.start);
        model.SetUnitsForValue(c.value);
        EXPECT_EQ(model.GetUnits(), c.units) << c.start << " " << c.value;
        EXPECT_EQ(model.GetUnitsText(), CKUnitsModel::GetText(c.units));
    }
    // A model with no unit has no family to search, so it stays without a unit.
    CKUnitsModel unknown(0);
    unknown.SetUnitsForValue(2.4e9);
    EXPECT_EQ(unknown.GetUnits(), 0);
    EXPECT_EQ(unknown.GetUnitsText(), L"");
}

TEST(CKUnitsModel, MenuOfEachFamily)
{
    using Texts_ = std::vector<std::wstring>;
    // Each menu lists its family from the largest unit down, carrying the command ids of the
    // UnitTable rows.
    EXPECT_EQ(Texts(CKUnitsModel(UNITS_KHZ).BuildMenu()), Texts_({ L"GHz", L"MHz", L"kHz", L"Hz" }));
    EXPECT_EQ(Commands(CKUnitsModel(UNITS_KHZ).BuildMenu()), std::vector<int>({ 36205, 36206, 36207, 36208 }));
    EXPECT_EQ(Commands(CKUnitsModel(UNITS_SPS).BuildMenu()), std::vector<int>({ 36209, 36210, 36211, 36212 }));
    EXPECT_EQ(Texts(CKUnitsModel(UNITS_ALT_SPS).BuildMenu()), Texts_({ L"Gsps", L"Msps", L"ksps", L"sps" }));
    EXPECT_EQ(Commands(CKUnitsModel(UNITS_ALT_SPS).BuildMenu()), std::vector<int>({ 36213, 36214, 36215, 36216 }));
    EXPECT_TRUE(CKUnitsModel(0).BuildMenu().empty());

    // With timeOrPoints set, a time or points model offers both families, points first, split by a
    // separator, whichever family it starts in.
    CKUnitsModel time(UNITS_USEC);
    EXPECT_EQ(Texts(time.BuildMenu()), Texts_({ L"sec", L"msec", L"usec", L"nsec", L"psec" }));
    time.timeOrPoints = true;
    EXPECT_EQ(Texts(time.BuildMenu()),
        Texts_({ L"GPoints", L"MPoints", L"kPoints", L"Points", L"-", L"sec", L"msec", L"usec", L"nsec", L"psec" }));

    CKUnitsModel points(UNITS_POINTS);
    EXPECT_EQ(Texts(points.BuildMenu()), Texts_({ L"GPoints", L"MPoints", L"kPoints", L"Points" }));
    points.timeOrPoints = true;
    EXPECT_EQ(Commands(points.BuildMenu()),
        std::vector<int>({ 36217, 36218, 36219, 36220, 0, 36200, 36201, 36202, 36203, 36204 }));
}

TEST(CKUnitsModel, MenuCommands)
{
    CKUnitsModel model(UNITS_MHZ);
    // A command in the table updates unit, multiplier and text together. 36221 is refused and
    // leaves the unit unchanged.
    EXPECT_TRUE(model.OnUnitsCommand(36207));
    EXPECT_EQ(model.GetUnits(), UNITS_KHZ);
    EXPECT_EQ(model.GetMultiplier(), 1e3);
    EXPECT_EQ(model.GetUnitsText(), L"kHz");
    EXPECT_FALSE(model.OnUnitsCommand(36221));
    EXPECT_EQ(model.GetUnits(), UNITS_KHZ);

    // A time unit picked in a points button moves it into the time family.
    CKUnitsModel points(UNITS_KPOINTS);
    points.timeOrPoints = true;
    EXPECT_TRUE(points.OnUnitsCommand(36203));
    EXPECT_EQ(points.GetUnits(), UNITS_NSEC);
    // After the move to nsec, fitting searches the Time family, so 0.25 s picks msec.
    points.SetUnitsForValue(0.25);
    EXPECT_EQ(points.GetUnits(), UNITS_MSEC);
}

} // namespace
