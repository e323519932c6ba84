/*
 * Maps integer unit codes to a fixed table of unit texts, families, factors and menu commands, and
 * keeps one current unit with its text. The static getters index the table by code - 1 and return
 * a neutral value for codes outside 1 .. kNumUnits. The current unit changes only through the
 * constructor, SetUnitsForValue and OnUnitsCommand, and each of them refreshes unitsText through
 * UpdateUnitsText. BuildMenu lists the current unit's family, and the points or time family too
 * when timeOrPoints is set; a command picked from that menu comes back through OnUnitsCommand.
 */
#include "core/CKUnitsModel.h"

#include <iterator>
#include <span>

#include "core/CKFormatUtils.h"

namespace {

// One table row: the text shown for the unit, its family, its size relative to the family's unit
// of factor 1, and its menu command. The two sample-rate families share their texts, so a text
// alone does not identify a code.
struct UnitsInfo {
    const wchar_t* text;
    CKUnitsFamily family;
    double factor;
    int command;
};

// Indexed by unit code - 1.
constexpr UnitsInfo kUnits[] = {
    { L"sec", CKUnitsFamily::Time, 1, 36200 },
    { L"msec", CKUnitsFamily::Time, 1e-3, 36201 },
    { L"usec", CKUnitsFamily::Time, 1e-6, 36202 },
    { L"nsec", CKUnitsFamily::Time, 1e-9, 36203 },
    { L"psec", CKUnitsFamily::Time, 1e-12, 36204 },
    { L"Hz", CKUnitsFamily::Frequency, 1, 36208 },
    { L"kHz", CKUnitsFamily::Frequency, 1e3, 36207 },
    { L"MHz", CKUnitsFamily::Frequency, 1e6, 36206 },
    { L"GHz", CKUnitsFamily::Frequency, 1e9, 36205 },
    { L"sps", CKUnitsFamily::SampleRate, 1, 36212 },
    { L"ksps", CKUnitsFamily::SampleRate, 1e3, 36211 },
    { L"Msps", CKUnitsFamily::SampleRate, 1e6, 36210 },
    { L"Gsps", CKUnitsFamily::SampleRate, 1e9, 36209 },
    { L"sps", CKUnitsFamily::AltSampleRate, 1, 36216 },
    { L"ksps", CKUnitsFamily::AltSampleRate, 1e3, 36215 },
    { L"Msps", CKUnitsFamily::AltSampleRate, 1e6, 36214 },
    { L"Gsps", CKUnitsFamily::AltSampleRate, 1e9, 36213 },
    { L"Points", CKUnitsFamily::Points, 1, 36220 },
    { L"kPoints", CKUnitsFamily::Points, 1e3, 36219 },
    { L"MPoints", CKUnitsFamily::Points, 1e6, 36218 },
    { L"GPoints", CKUnitsFamily::Points, 1e9, 36217 },
};
constexpr int kNumUnits = static_cast<int>(std::size(kUnits));

// Each family's units in menu order, largest first.
constexpr int kTimeGroup[] = { UNITS_SEC, UNITS_MSEC, UNITS_USEC, UNITS_NSEC, UNITS_PSEC };
constexpr int kFrequencyGroup[] = { UNITS_GHZ, UNITS_MHZ, UNITS_KHZ, UNITS_HZ };
constexpr int kSampleRateGroup[] = { UNITS_GSPS, UNITS_MSPS, UNITS_KSPS, UNITS_SPS };
constexpr int kAltSampleRateGroup[] = { UNITS_ALT_GSPS, UNITS_ALT_MSPS, UNITS_ALT_KSPS, UNITS_ALT_SPS };
constexpr int kPointsGroup[] = { UNITS_GPOINTS, UNITS_MPOINTS, UNITS_KPOINTS, UNITS_POINTS };

// An unknown family gives an empty span, so any loop over it does nothing.
std::span<const int> Group(CKUnitsFamily family)
{
    switch (family) {
    case CKUnitsFamily::Time:
        return kTimeGroup;
    case CKUnitsFamily::Frequency:
        return kFrequencyGroup;
    case CKUnitsFamily::SampleRate:
        return kSampleRateGroup;
    case CKUnitsFamily::AltSampleRate:
        return kAltSampleRateGroup;
    case CKUnitsFamily::Points:
        return kPointsGroup;
    case CKUnitsFamily::None:
        break;
    }
    return {};
}

bool IsKnown(int units)
{
    return units >= 1 && units <= kNumUnits;
}

void AppendGroup(std::vector<CKUnitsMenuItem>& items, CKUnitsFamily family)
{
    for (const int units : Group(family))
        items.push_back({ CKUnitsModel::GetCommand(units), units, CKUnitsModel::GetText(units) });
}

} // namespace

CKUnitsModel::CKUnitsModel(int initialUnits)
    : units(initialUnits)
{
    UpdateUnitsText();
}

const wchar_t* CKUnitsModel::GetText(int code)
{
    return IsKnown(code) ? kUnits[code - 1].text : nullptr;
}

double CKUnitsModel::GetFactor(int code)
{
    return IsKnown(code) ? kUnits[code - 1].factor : 1.0;
}

CKUnitsFamily CKUnitsModel::GetFamily(int code)
{
    return IsKnown(code) ? kUnits[code - 1].family : CKUnitsFamily::None;
}

int CKUnitsModel::GetCommand(int code)
{
    return IsKnown(code) ? kUnits[code - 1].command : 0;
}

int CKUnitsModel::UnitsFromCommand(int command)
{
    for (int code = 1; code <= kNumUnits; ++code) {
        if (kUnits[code - 1].command == command)
            return code;
    }
    return 0;
}

void CKUnitsModel::UpdateUnitsText()
{
    // An unknown code leaves unitsText as it was, which in the constructor is its initial value.
    if (const wchar_t* text = GetText(units))
        unitsText = text;
}

void CKUnitsModel::SetUnitsForValue(double value)
{
    // Every family other than Time, points and sample rates included, is matched against
    // FrequencyUnits' factor.
    const CKUnitsFamily family = GetFamily(units);
    // The formatters' thresholds; only the factor is taken from them.
    const double factor = family == CKUnitsFamily::Time ? CKFormatUtils::TimeUnits(value).factor
                                                        : CKFormatUtils::FrequencyUnits(value).factor;
    // Within one group the factors differ, so at most one candidate matches. When none matches, or
    // the family is None (whose group is empty), units stays as it was. For example, a factor of
    // 1e-3 on time units picks msec.
    for (const int candidate : Group(family)) {
        if (GetFactor(candidate) == factor)
            units = candidate;
    }
    UpdateUnitsText();
}

std::vector<CKUnitsMenuItem> CKUnitsModel::BuildMenu() const
{
    const CKUnitsFamily family = GetFamily(units);
    std::vector<CKUnitsMenuItem> items;
    const CKUnitsMenuItem separator { 0, 0, std::wstring() };
    // With timeOrPoints, time units list the points group first. The menu is then GPoints ..
    // Points, a separator (command 0, empty text), then sec .. psec: nine units and one separator.
    if (family == CKUnitsFamily::Time && timeOrPoints) {
        AppendGroup(items, CKUnitsFamily::Points);
        items.push_back(separator);
    }
    AppendGroup(items, family);
    if (family == CKUnitsFamily::Points && timeOrPoints) {
        items.push_back(separator);
        AppendGroup(items, CKUnitsFamily::Time);
    }
    return items;
}

bool CKUnitsModel::OnUnitsCommand(int command)
{
    const int picked = UnitsFromCommand(command);
    // A separator carries command 0, which no table row has, so picking one returns false and
    // changes nothing.
    if (picked == 0)
        return false;
    units = picked;
    UpdateUnitsText();
    return true;
}
