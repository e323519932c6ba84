#pragma once

#include <QMenu>
#include <QPushButton>

#include "core/CKUnitsModel.h"

// A push button beside a numeric field that shows the field's unit and lets
// the user pick another unit of the same family from a popup menu. A pick
// changes the caption and emits unitsChanged and then clicked, so the owner
// sees it like a click on the button; the field keeps its number, which is
// then read in the new unit (multiply by GetMultiplier).
class CWUnitsButton : public QPushButton
{
    Q_OBJECT

public:
    explicit CWUnitsButton(int units, QWidget* parent = nullptr);
    // A units button in place of the placeholder control id of parent (a
    // template's control): at its geometry, under its id, in parent's font.
    static CWUnitsButton* InPlaceOf(QWidget* parent, int id, int units);

    int GetUnits() const { return model.GetUnits(); }
    // When true, a time button's menu also offers the points units and a
    // points button's menu the time units. Call BuildMenu after changing it.
    void SetTimeOrPoints(bool on) { model.timeOrPoints = on; }

    // Shows the current unit's text as the caption (a code outside 1 .. 21 keeps the caption).
    void UpdateUnitsText();
    // The factor of the current unit.
    double GetMultiplier() const { return model.GetMultiplier(); }
    // Takes the unit (a code outside 1 .. 21 is ignored) and updates the
    // caption, without the notifications of a pick.
    void SetUnits(int units);
    // Keeps the family and picks the unit that suits |value|, then updates the caption.
    void SetUnitsForValue(double value);
    // Empties the popup menu and fills it with the family's units, largest first.
    void BuildMenu();
    // Checks the current unit's item and no other.
    void CheckCurrentItem();

signals:
    void unitsChanged(int units);

protected:
    // The release is handled as usual (a click), then the menu pops up at the
    // release point with the current unit checked.
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void OnUnitsCommand(int command);

    CKUnitsModel model;
    QMenu popupMenu;
};
