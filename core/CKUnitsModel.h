#pragma once

#include <string>
#include <vector>

// Unit codes of the numeric fields of dialogs and pages.
enum : int {
    UNITS_SEC = 1,
    UNITS_MSEC = 2,
    UNITS_USEC = 3,
    UNITS_NSEC = 4,
    UNITS_PSEC = 5,
    UNITS_HZ = 6,
    UNITS_KHZ = 7,
    UNITS_MHZ = 8,
    UNITS_GHZ = 9,
    UNITS_SPS = 10,
    UNITS_KSPS = 11,
    UNITS_MSPS = 12,
    UNITS_GSPS = 13,
    UNITS_ALT_SPS = 14,
    UNITS_ALT_KSPS = 15,
    UNITS_ALT_MSPS = 16,
    UNITS_ALT_GSPS = 17,
    UNITS_POINTS = 18,
    UNITS_KPOINTS = 19,
    UNITS_MPOINTS = 20,
    UNITS_GPOINTS = 21,
};

// The popup-menu commands of the units, one per unit code.
enum : int {
    UNITS_COMMAND_FIRST = 36200,
    UNITS_COMMAND_LAST = 36220,
};

enum class CKUnitsFamily { None, Time, Frequency, SampleRate, AltSampleRate, Points };

// One item of a units popup menu; a separator has command 0 and units 0.
struct CKUnitsMenuItem {
    int command;
    int units;
    std::wstring text;

    bool IsSeparator() const { return command == 0; }
    bool operator==(const CKUnitsMenuItem&) const = default;
};

// The state and rules of a units button without any widget: the current unit,
// its text, its factor, the choice of unit for a value and the items of the
// popup menu. The second sample-rate family repeats the texts and factors of
// the first with commands of its own. Codes outside 1 .. 21 have factor 1 and
// no text.
class CKUnitsModel
{
public:
    explicit CKUnitsModel(int units);

    // When true, a time unit's menu also offers the points units and a points
    // unit's menu the time units.
    bool timeOrPoints = false;

    int GetUnits() const { return units; }
    // The current unit's text ("usec" with a plain u); kept as it was for a
    // code outside 1 .. 21.
    const std::wstring& GetUnitsText() const { return unitsText; }
    // The factor of the current unit.
    double GetMultiplier() const { return GetFactor(units); }

    // Keeps the family and picks the unit that suits |value|: factor 1, 1e3,
    // 1e6 or 1e9 below 1e3, 1e6, 1e9 and beyond; in the time family psec,
    // nsec, usec, msec below 1e-9, 1e-6, 1e-3, 1, and sec beyond.
    void SetUnitsForValue(double value);
    // The menu items of the current family, largest unit first.
    std::vector<CKUnitsMenuItem> BuildMenu() const;
    // Sets the unit of a menu command; false, changing nothing, for any other id.
    bool OnUnitsCommand(int command);

    static const wchar_t* GetText(int units);       // nullptr outside 1 .. 21
    static double GetFactor(int units);             // 1 outside 1 .. 21
    static CKUnitsFamily GetFamily(int units);      // None outside 1 .. 21
    static int GetCommand(int units);               // 0 outside 1 .. 21
    static int UnitsFromCommand(int command);       // 0 for an id that is no units command

private:
    void UpdateUnitsText();

    int units;
    std::wstring unitsText;
};
