#pragma once

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <vector>

#include "resources/CKDialogTemplate.h"

class QDialog;

// Builds a dialog's widgets from its template. Places and sizes are dialog
// units, converted to pixels with the base units of the dialog's font as
// Windows computes them (average character width and character height), so
// layouts keep the proportions they were designed with. A label, check box,
// radio button or push button narrower than its text in the dialog's font is
// widened to hold it. Every control's objectName is its numeric id, and an
// edit field's accessibleName its label (CKDialogTemplate::LabelOf).
class CWDialogBuilder
{
public:
    // Returns the widgets made, one per template control, in template order.
    static std::vector<QWidget*> Build(const CKDialogTemplate& dialogTemplate, QDialog* dialog);

    // The font a template names: fixed-pitch "Consolas" maps to DejaVu Sans
    // Mono, every other face to DejaVu Sans; sized in pixels as at 96 dpi.
    static QFont MapFont(const std::wstring& faceName, int pointSize);
    // Horizontal and vertical dialog base units of a font.
    static QSize BaseUnits(const QFont& font);
    static QRect ToPixels(const QSize& baseUnits, int x, int y, int cx, int cy);

    // The control of a built dialog with the given id, or null.
    template <class Widget>
    static Widget* Control(const QWidget* dialog, int id)
    {
        return dialog->findChild<Widget*>(QString::number(id));
    }

private:
    static QWidget* MakeControl(const CKDialogControl& control, QDialog* dialog);
};
