/*
 * Tests the four-field address control: the fields pack into a 32-bit number with the first field
 * in the highest byte, a blank field counts as 0, and typing moves focus from field to field and
 * clamps each value.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "core/gui/CWIPAddressCtrl.h"

namespace {

TEST(CWIPAddressCtrl, PacksFieldsFirstHighest)
{
    CWIPAddressCtrl control;
    EXPECT_TRUE(control.IsBlank());
    EXPECT_EQ(control.GetAddress(), 0u);

    // 0xC0A80102 splits into the bytes 192, 168, 1 and 2, with field 0 taking the top byte.
    control.SetAddress(0xC0A80102);
    EXPECT_EQ(control.Field(0)->text(), "192");
    EXPECT_EQ(control.Field(3)->text(), "2");
    EXPECT_EQ(control.GetAddress(), 0xC0A80102u);
    EXPECT_EQ(control.GetFields(), (std::array<int, 4> {192, 168, 1, 2}));

    // A blank field reads as 0.
    control.Field(1)->clear();
    // With field 1 cleared the bytes are 192, 0, 1 and 2, i.e. 0xC0000102; the control is not
    // blank while any field holds text.
    EXPECT_EQ(control.GetAddress(), 0xC0000102u);
    EXPECT_FALSE(control.IsBlank());
    control.ClearAddress();
    EXPECT_TRUE(control.IsBlank());
}

TEST(CWIPAddressCtrl, TypingMovesAlongAndLimitsEachField)
{
    CWIPAddressCtrl control;
    control.resize(200, 24);
    control.show();
    QApplication::setActiveWindow(&control);
    control.Field(0)->setFocus();

    // Three digits move on by themselves; a dot moves on after a shorter number.
    QTest::keyClicks(QApplication::focusWidget(), "127");
    EXPECT_EQ(QApplication::focusWidget(), control.Field(1));
    QTest::keyClicks(QApplication::focusWidget(), "0.");
    EXPECT_EQ(QApplication::focusWidget(), control.Field(2));
    // A dot in an empty field stays there.
    QTest::keyClicks(QApplication::focusWidget(), ".");
    EXPECT_EQ(QApplication::focusWidget(), control.Field(2));
    // 300 is above the byte range, and the field shows 255 instead.
    QTest::keyClicks(QApplication::focusWidget(), "300");
    EXPECT_EQ(control.Field(2)->text(), "255");
    // The letter is not accepted; only the 9 reaches the last field.
    QTest::keyClicks(QApplication::focusWidget(), "x9");
    EXPECT_EQ(control.GetFields(), (std::array<int, 4> {127, 0, 255, 9}));
}

} // namespace
