#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/gui/CWDialogBuilder.h"
#include "core/gui/CWUnitsButton.h"

// What a user does to the spectrum window's dialogs, by control id.
namespace CKSpectrumDlgActions {

inline QLineEdit* Edit(const QDialog& dialog, int id)
{
    return CWDialogBuilder::Control<QLineEdit>(&dialog, id);
}

inline QString Text(const QDialog& dialog, int id)
{
    return Edit(dialog, id)->text();
}

inline bool Checked(const QDialog& dialog, int id)
{
    return CWDialogBuilder::Control<QCheckBox>(&dialog, id)->isChecked();
}

// Replaces the field's text by typing.
inline void Type(const QDialog& dialog, int id, const QString& text)
{
    Edit(dialog, id)->selectAll();
    QTest::keyClick(Edit(dialog, id), Qt::Key_Delete);
    QTest::keyClicks(Edit(dialog, id), text);
}

inline void ClickCheck(const QDialog& dialog, int id)
{
    CWDialogBuilder::Control<QCheckBox>(&dialog, id)->click();
}

// A click on a units button as its owner sees it (the unit stays).
inline void ClickUnits(const QDialog& dialog, int id)
{
    CWDialogBuilder::Control<CWUnitsButton>(&dialog, id)->click();
}

inline QString Units(const QDialog& dialog, int id)
{
    return CWDialogBuilder::Control<CWUnitsButton>(&dialog, id)->text();
}

inline void Press(const QDialog& dialog, int id)
{
    QTest::mouseClick(CWDialogBuilder::Control<QPushButton>(&dialog, id), Qt::LeftButton);
}

} // namespace CKSpectrumDlgActions
