/*
 * Checks that the dialog helpers split a number into a scaled value and a unit caption (1.5e6
 * becomes "1.5" with "MHz"), that NaN writes "0" and leaves the unit label as it was, and that
 * either control may be null.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>

#include <cmath>

#include "core/gui/CWDlgUtils.h"

namespace {

TEST(CWDlgUtils, WritesValueAndUnit)
{
    QLineEdit value;
    QLabel units;
    CWDlgUtils::ShowFrequencyValue(1.5e6, &value, &units);
    EXPECT_EQ(value.text(), "1.5");
    EXPECT_EQ(units.text(), "MHz");
    CWDlgUtils::ShowSampleRateValue(30.72e6, &value, &units);
    EXPECT_EQ(value.text(), "30.72");
    EXPECT_EQ(units.text(), "Msps");
    CWDlgUtils::ShowTimeValue(2.5e-6, &value, &units);
    EXPECT_EQ(value.text(), "2.5");
    EXPECT_EQ(units.text(), QString::fromUtf8("\u00B5sec"));

    // NaN: "0", and the unit stays.
    CWDlgUtils::ShowFrequencyValue(std::nan(""), &value, &units);
    EXPECT_EQ(value.text(), "0");
    EXPECT_EQ(units.text(), QString::fromUtf8("\u00B5sec"));

    // A missing control is skipped.
    CWDlgUtils::ShowFrequencyValue(2e3, nullptr, &units);
    EXPECT_EQ(units.text(), "kHz");
    CWDlgUtils::ShowFrequencyValue(3e3, &value, nullptr);
    EXPECT_EQ(value.text(), "3");
}

} // namespace
