/*
 * Reads and writes the plain maps of a dialog page's state. Each lookup falls back to a fixed
 * default for a control id that is not present: empty text, unticked, selection -1, factor 1. The
 * three number readers share one template that cuts the text to maxChars, encodes it as UTF-8 and
 * passes it to a parser for its type. SetUnitsValue writes a scaled text and a unit code, which a
 * later read turns back into the value through Multiplier.
 */
#include "app/CKDlgPageState.h"

#include <optional>

#include "core/CKCFormat.h"
#include "core/CKDlgInteger.h"
#include "core/CKError.h"
#include "core/CKUnitsModel.h"
#include "core/CKUtf8.h"
#include "iqfiles/CKTextScan.h"
#include "resources/CKDialogTemplates.h"

namespace {

// Parses into a local first, so value changes only when the parser accepts the text. pos starts at
// 0 and is not looked at again here.
template <class Number, class Read>
bool ReadNumber(const CKDlgPageState& state, int id, size_t maxChars, Number& value, Read read)
{
    const std::string text = CKUtf8::Encode(state.Text(id, maxChars));
    size_t pos = 0;
    Number number {};
    if (!read(text, pos, number))
        return false;
    value = number;
    return true;
}

} // namespace

std::wstring CKDlgPageState::Text(int id, size_t maxChars) const
{
    const auto it = texts.find(id);
    if (it == texts.end())
        return {};
    // The cut counts wide characters, not UTF-8 bytes; a maxChars past the end keeps the whole
    // text. For example, L"12345" with maxChars 3 gives L"123".
    return it->second.substr(0, maxChars);
}

bool CKDlgPageState::ReadInt(int id, size_t maxChars, int& value) const
{
    try {
        // The pos argument is ignored; CKDlgInteger::Read takes the whole text and can throw for
        // an out-of-range number.
        return ReadNumber(*this, id, maxChars, value, [](std::string_view text, size_t&, int& out) {
            const std::optional<int> number = CKDlgInteger::Read(text);
            if (number)
                out = *number;
            return number.has_value();
        });
    } catch (CKError& e) {
        // The field line is added only when a template is found for place.dialogId; otherwise the
        // error goes on as it was thrown.
        if (const CKDialogTemplate* form = CKDialogTemplates::SheetPage(place.dialogId))
            e.AddMessageLine(CKDlgInteger::FieldLine(place.sheet, place.page, form->LabelOf(id)));
        throw;
    }
}

bool CKDlgPageState::ReadDouble(int id, size_t maxChars, double& value) const
{
    return ReadNumber(*this, id, maxChars, value,
        [](std::string_view text, size_t& pos, double& out) { return CKTextScan::ReadDouble(text, pos, out); });
}

bool CKDlgPageState::ReadFloat(int id, size_t maxChars, float& value) const
{
    return ReadNumber(*this, id, maxChars, value,
        [](std::string_view text, size_t& pos, float& out) { return CKTextScan::ReadFloat(text, pos, out); });
}

bool CKDlgPageState::Checked(int id) const
{
    const auto it = checks.find(id);
    return it != checks.end() && it->second;
}

int CKDlgPageState::Selection(int id) const
{
    const auto it = selections.find(id);
    return it == selections.end() ? -1 : it->second;
}

double CKDlgPageState::Multiplier(int id) const
{
    const auto it = units.find(id);
    return it == units.end() ? 1.0 : CKUnitsModel::GetFactor(it->second);
}

void CKDlgPageState::SetUnitsValue(int valueId, int unitsId, int initialUnits, double value, const char* format)
{
    // The model starts from initialUnits and picks the unit for value. The text is value divided
    // by that unit's multiplier, and the unit code goes into units[unitsId], where
    // Multiplier(unitsId) later reads its factor to scale the typed number back.
    CKUnitsModel model(initialUnits);
    model.SetUnitsForValue(value);
    units[unitsId] = model.GetUnits();
    texts[valueId] = CKCFormat::FormatW(format, value / model.GetMultiplier());
}
