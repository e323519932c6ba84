#include <gtest/gtest.h>

#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "core/gui/CWUnitsButton.h"

namespace {

TEST(CWUnitsButton, CaptionFollowsTheUnit)
{
    CWUnitsButton button(UNITS_MHZ);
    EXPECT_EQ(button.text(), "MHz");
    button.SetUnitsForValue(2.4e9);
    EXPECT_EQ(button.text(), "GHz");
    EXPECT_EQ(button.GetMultiplier(), 1e9);
    button.SetUnitsForValue(500);
    EXPECT_EQ(button.text(), "Hz");

    CWUnitsButton time(UNITS_NSEC);
    time.SetUnitsForValue(2e-5);
    EXPECT_EQ(time.text(), "usec");
    time.SetUnitsForValue(0);
    EXPECT_EQ(time.text(), "psec");
}

// A unit set by the owning dialog changes the caption without the
// notifications of a pick; a code outside the table is ignored.
TEST(CWUnitsButton, SetUnitsIsSilent)
{
    CWUnitsButton button(UNITS_MHZ);
    QSignalSpy clicks(&button, &QPushButton::clicked);
    QSignalSpy units(&button, &CWUnitsButton::unitsChanged);
    button.SetUnits(UNITS_KHZ);
    EXPECT_EQ(button.text(), "kHz");
    EXPECT_EQ(button.GetMultiplier(), 1e3);
    button.SetUnits(0);
    EXPECT_EQ(button.GetUnits(), UNITS_KHZ);
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(units.count(), 0);
}

// A release on the button pops the menu with the current unit checked;
// picking "kHz" changes the caption and notifies the owner like a click.
TEST(CWUnitsButton, MenuPickNotifiesLikeAClick)
{
    QWidget dialog;
    auto* button = new CWUnitsButton(UNITS_MHZ, &dialog);
    button->setGeometry(10, 10, 60, 24);
    button->BuildMenu();
    dialog.show();
    QSignalSpy clicks(button, &QPushButton::clicked);
    QSignalSpy units(button, &CWUnitsButton::unitsChanged);

    QStringList items;
    QStringList checked;
    bool menuShown = false;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        menuShown = true;
        for (QAction* action : menu->actions()) {
            items << action->text();
            if (action->isChecked())
                checked << action->text();
        }
        // The release on the button itself has already been a click.
        EXPECT_EQ(clicks.count(), 1);
        const QAction* kHz = menu->actions().at(2);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(const_cast<QAction*>(kHz)).center());
    });
    // Whatever happens above, the menu's loop ends.
    QTimer::singleShot(5000, [] {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    });
    QTest::mouseClick(button, Qt::LeftButton);

    ASSERT_TRUE(menuShown);
    EXPECT_EQ(items, QStringList({ "GHz", "MHz", "kHz", "Hz" }));
    EXPECT_EQ(checked, QStringList({ "MHz" }));
    EXPECT_EQ(button->text(), "kHz");
    EXPECT_EQ(button->GetMultiplier(), 1e3);
    ASSERT_EQ(units.count(), 1);
    EXPECT_EQ(units.at(0).at(0).toInt(), UNITS_KHZ);
    EXPECT_EQ(clicks.count(), 2);
}

TEST(CWUnitsButton, CheckMarkMovesWithTheUnitAcrossTimeAndPoints)
{
    CWUnitsButton button(UNITS_KPOINTS);
    button.SetTimeOrPoints(true);
    button.BuildMenu();
    auto* menu = button.findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 10);
    EXPECT_TRUE(menu->actions().at(4)->isSeparator());

    const auto checkedItems = [&] {
        QStringList checked;
        for (QAction* action : menu->actions()) {
            if (action->isChecked())
                checked << action->text();
        }
        return checked;
    };
    button.CheckCurrentItem();
    EXPECT_EQ(checkedItems(), QStringList({ "kPoints" }));

    menu->actions().at(7)->trigger();   // usec
    EXPECT_EQ(button.text(), "usec");
    button.CheckCurrentItem();
    EXPECT_EQ(checkedItems(), QStringList({ "usec" }));
}

} // namespace
