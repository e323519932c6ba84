#pragma once

#include <string>

class QDialog;
class CWUnitsButton;

// The controls the spectrogram and persistence settings dialogs handle alike,
// found by their ids in a dialog built from its template.
class CWImagePlotDlgControls
{
public:
    CWImagePlotDlgControls() = delete;

    // The button takes the unit that suits the value; the field (an edit, or
    // a combo box's edit) shows value / factor with the decimals given, or
    // when decimals < 0 with those the value needs.
    static void ShowValue(QDialog* dialog, int fieldId, CWUnitsButton* button, double value, int decimals);
    // The text of an edit or of a combo box's edit, UTF-8.
    static std::string Text(const QDialog* dialog, int id);
    static bool IsChecked(const QDialog* dialog, int id);
    static void SetChecked(QDialog* dialog, int id, bool checked);
    // Typing into the field (an edit or an editable combo box, including a
    // choice from its list) or choosing a unit on the button unchecks the box.
    static void UncheckWhenEdited(QDialog* dialog, int fieldId, CWUnitsButton* button, int checkId);
};
