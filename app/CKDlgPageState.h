#pragma once

#include <cstddef>
#include <map>
#include <string>

// The contents of a dialog page's controls, by control id, without any
// widget: edit and label texts, check-box ticks, list selections and the
// units of units buttons. An owner sends one to its view as the updates to
// make (a control not named keeps what it shows); a view sends one back to
// its owner as what its controls hold.
struct CKDlgPageState {
    std::map<int, std::wstring> texts;
    std::map<int, bool> checks;
    std::map<int, int> selections;  // -1: no entry selected
    std::map<int, int> units;       // a UNITS_ code

    // Where the page is shown, so that a field that refuses its text is
    // named by its label, page and sheet: the page's template, the sheet's
    // caption and the page's tab. Its owner sets it before reading.
    struct Place {
        int dialogId = 0;
        std::wstring sheet;
        std::wstring page;
        bool operator==(const Place&) const = default;
    };
    Place place;

    // Reads a text as the C conversions "%d", "%lf" and "%f" read it: the
    // number at its start (after blanks), of at most maxChars characters.
    // False, leaving value alone, for a control not named or a text that
    // does not start with a number. A whole number beyond the range of an
    // int is refused with a CKError naming it (CKDlgInteger::Read), and
    // naming the field when the place is set.
    bool ReadInt(int id, size_t maxChars, int& value) const;
    bool ReadDouble(int id, size_t maxChars, double& value) const;
    bool ReadFloat(int id, size_t maxChars, float& value) const;

    // A text cut to maxChars characters (empty for a control not named).
    std::wstring Text(int id, size_t maxChars) const;
    bool Checked(int id) const;
    // -1 for a control not named.
    int Selection(int id) const;
    // The factor of a units button's unit (1 for a button not named).
    double Multiplier(int id) const;

    // Writes value / the factor of the unit that suits it, with format, and
    // the unit, into the value field valueId and the units button unitsId.
    void SetUnitsValue(int valueId, int unitsId, int initialUnits, double value, const char* format);

    bool operator==(const CKDlgPageState&) const = default;
};
