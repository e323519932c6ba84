/*
 * Checks CKDlgInteger::Read: it returns the leading whole number of a text, no value when there is
 * none, and throws a CKError for a number outside the int range. Each case records either the
 * value returned or the message thrown.
 */
#include "core/CKDlgInteger.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/CKError.h"

namespace {

// The leading whole number as "%d" reads it; a number beyond an int is
// refused, naming it as typed, whatever follows it.
TEST(CKDlgInteger, ReadsTheLeadingWholeNumberAndRefusesOneBeyondAnInt)
{
    const struct {
        const char* text;
        // -2147483648 is expected as -2147483647 - 1, since the literal 2147483648 does not fit an
        // int.
        std::optional<int> value;
        std::string refusal;
    } cases[] = {
        { "501", 501, "" },
        { "  -7 dB", -7, "" },
        { "+12abc", 12, "" },
        { "0000000000012", 12, "" },
        { "2147483647", 2147483647, "" },
        { "-2147483648", -2147483647 - 1, "" },
        { "", std::nullopt, "" },
        { "abc", std::nullopt, "" },
        { "- 5", std::nullopt, "" },
        { "+-5", std::nullopt, "" },
        { "2147483648", std::nullopt, "Number out of range: 2147483648 (at most 2147483647)." },
        { " +10000000000x", std::nullopt, "Number out of range: +10000000000 (at most 2147483647)." },
        { "-2147483649", std::nullopt, "Number out of range: -2147483649 (at least -2147483648)." },
        { "99999999999999999999999", std::nullopt,
            "Number out of range: 99999999999999999999999 (at most 2147483647)." },
    };
    // A sign must touch the digits, so "- 5" and "+-5" give no value; a refusal quotes only the
    // sign and digits, dropping the trailing "x".
    for (const auto& c : cases) {
        std::optional<int> value;
        std::string refusal;
        try {
            value = CKDlgInteger::Read(c.text);
        } catch (const CKError& e) {
            refusal = e.GetMessageUTF8();
        }
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(refusal, c.refusal) << c.text;
    }
}

} // namespace
