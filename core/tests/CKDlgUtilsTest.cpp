/*
 * Checks the dialog helpers that turn a frequency, sample rate or time into a number text and a
 * unit chosen by size, with the number scaled to that unit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/CKDlgUtils.h"

namespace {

TEST(CKDlgUtils, ValueTexts)
{
    const struct {
        CKDlgValueText (*show)(double);
        double value;
        CKDlgValueText text;
    } cases[] = {
        { CKDlgUtils::FrequencyValueText, 1.5e6, { L"1.5", L"MHz" } },
        { CKDlgUtils::FrequencyValueText, -2.4e9, { L"-2.4", L"GHz" } },
        { CKDlgUtils::FrequencyValueText, 0, { L"0", L"Hz" } },
        { CKDlgUtils::SampleRateValueText, 30.72e6, { L"30.72", L"Msps" } },
        { CKDlgUtils::SampleRateValueText, 999, { L"999", L"sps" } },
        { CKDlgUtils::SampleRateValueText, 1e3, { L"1", L"ksps" } },
        { CKDlgUtils::TimeValueText, 2.5e-6, { L"2.5", L"\u00B5sec" } },
        { CKDlgUtils::TimeValueText, 0, { L"0", L"psec" } },
        { CKDlgUtils::TimeValueText, -0.001, { L"-1", L"msec" } },
        { CKDlgUtils::TimeValueText, 3.14159265, { L"3.1416", L"sec" } },
        // Up to 15 characters in fixed notation, beyond that "%.6g".
        { CKDlgUtils::FrequencyValueText, 1e23, { L"100000000000000", L"GHz" } },
        { CKDlgUtils::FrequencyValueText, 1e25, { L"1e+16", L"GHz" } },
        { CKDlgUtils::FrequencyValueText, -1.234567e30, { L"-1.23457e+21", L"GHz" } },
        { CKDlgUtils::FrequencyValueText, std::numeric_limits<double>::infinity(), { L"inf", L"GHz" } },
        // NaN: "0" and the unit control keeps what it shows.
        { CKDlgUtils::FrequencyValueText, std::nan(""), { L"0", std::nullopt } },
        { CKDlgUtils::TimeValueText, std::nan(""), { L"0", std::nullopt } },
    };
    // 1e23 Hz is 1e14 GHz, 15 digits in fixed notation; 1e25 Hz is 1e16 GHz, past 15, so "%.6g"
    // gives 1e+16. Zero picks Hz for a frequency but psec for a time.
    for (const auto& c : cases)
        EXPECT_EQ(c.show(c.value), c.text) << c.value;
}

} // namespace
