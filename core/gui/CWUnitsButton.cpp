/*
 * Wraps a CKUnitsModel in a push button with a popup menu. Each menu action carries one of the
 * model's commands as data, and a triggered action goes through OnUnitsCommand to the model, the
 * caption and the signals. InPlaceOf puts the button in place of a template's placeholder control.
 */
#include "core/gui/CWUnitsButton.h"

#include <QMouseEvent>

#include "core/gui/CWDialogBuilder.h"

CWUnitsButton::CWUnitsButton(int units, QWidget* parent)
    : QPushButton(parent)
    , model(units)
    , popupMenu(this)
{
    UpdateUnitsText();
    connect(&popupMenu, &QMenu::triggered, this,
        [this](QAction* action) { OnUnitsCommand(action->data().toInt()); });
}

CWUnitsButton* CWUnitsButton::InPlaceOf(QWidget* parent, int id, int units)
{
    auto* button = new CWUnitsButton(units, parent);
    if (QWidget* placeholder = CWDialogBuilder::Control<QWidget>(parent, id)) {
        button->setGeometry(placeholder->geometry());
        // The placeholder goes once its geometry is copied; without one the button keeps its
        // default geometry.
        delete placeholder;
    }
    button->setFont(parent->font());
    button->setObjectName(QString::number(id));
    button->BuildMenu();
    button->show();
    return button;
}

void CWUnitsButton::UpdateUnitsText()
{
    // When CKUnitsModel::GetText gives nothing for the current units, the caption stays as it was.
    if (CKUnitsModel::GetText(model.GetUnits()))
        setText(QString::fromStdWString(model.GetUnitsText()));
}

void CWUnitsButton::SetUnits(int units)
{
    // Goes through the model's command path like a pick, but emits no signals.
    if (model.OnUnitsCommand(CKUnitsModel::GetCommand(units)))
        UpdateUnitsText();
}

void CWUnitsButton::SetUnitsForValue(double value)
{
    model.SetUnitsForValue(value);
    UpdateUnitsText();
}

void CWUnitsButton::BuildMenu()
{
    popupMenu.clear();
    for (const CKUnitsMenuItem& item : model.BuildMenu()) {
        if (item.IsSeparator()) {
            popupMenu.addSeparator();
            continue;
        }
        QAction* action = popupMenu.addAction(QString::fromStdWString(item.text));
        action->setData(item.command);
        action->setCheckable(true);
    }
}

void CWUnitsButton::CheckCurrentItem()
{
    const int current = CKUnitsModel::GetCommand(model.GetUnits());
    for (QAction* action : popupMenu.actions()) {
        if (!action->isSeparator())
            action->setChecked(action->data().toInt() == current);
    }
}

void CWUnitsButton::mouseReleaseEvent(QMouseEvent* event)
{
    QPushButton::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    CheckCurrentItem();
    // exec runs a nested event loop until the menu closes; a pick is handled through triggered
    // before it returns.
    popupMenu.exec(event->globalPosition().toPoint());
}

void CWUnitsButton::OnUnitsCommand(int command)
{
    // A command the model refuses changes neither the caption nor the signals.
    if (!model.OnUnitsCommand(command))
        return;
    UpdateUnitsText();
    emit unitsChanged(model.GetUnits());
    emit clicked();
}
