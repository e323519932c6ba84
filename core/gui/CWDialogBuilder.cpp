#include "core/gui/CWDialogBuilder.h"

#include "core/gui/CWGroupBox.h"
#include "core/gui/CWIPAddressCtrl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include <algorithm>

namespace {

// Windows' MulDiv: a * b / c rounded to the nearest integer.
int MulDiv(int a, int b, int c)
{
    const long long product = static_cast<long long>(a) * b;
    const long long half = c / 2;
    return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

QString ToQString(const std::wstring& text)
{
    return QString::fromStdWString(text);
}

Qt::ScrollBarPolicy ScrollPolicy(unsigned style, unsigned flag)
{
    return (style & flag) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
}

QWidget* MakeListBox(const CKDialogControl& control, QWidget* parent)
{
    auto* list = new QListWidget(parent);
    list->setVerticalScrollBarPolicy(ScrollPolicy(control.style, CKSTYLE_VSCROLL));
    list->setHorizontalScrollBarPolicy(ScrollPolicy(control.style, CKSTYLE_HSCROLL));
    if (control.style & CKSTYLE_NO_SELECTION)
        list->setSelectionMode(QAbstractItemView::NoSelection);
    if (!(control.style & CKSTYLE_BORDER))
        list->setFrameShape(QFrame::NoFrame);
    return list;
}

QWidget* MakeButton(const CKDialogControl& control, QWidget* parent)
{
    auto* button = new QPushButton(ToQString(control.text), parent);
    button->setAutoDefault(false);
    button->setDefault(control.kind == CKControlKind::DefPushButton);
    return button;
}

QWidget* MakeStatic(const CKDialogControl& control, QWidget* parent)
{
    auto* label = new QLabel(ToQString(control.text), parent);
    // A static of two lines or more wraps its words, as a Windows static does.
    label->setWordWrap(control.cy >= 16);
    if (control.style & CKSTYLE_RIGHT)
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    return label;
}

QWidget* MakeEdit(const CKDialogControl& control, QWidget* parent)
{
    auto* edit = new QLineEdit(ToQString(control.text), parent);
    edit->setReadOnly(control.style & CKSTYLE_READ_ONLY);
    if (control.style & CKSTYLE_CENTER)
        edit->setAlignment(Qt::AlignCenter);
    return edit;
}

// The width a control needs to show its whole text on one line in its font,
// with what the style draws beside the text: a check box's or radio
// button's indicator and spacing, a push button's frame and margins. Zero
// for a control that shows no text of its own, or wraps it.
int TextFitWidth(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->wordWrap() || label->text().isEmpty() ? 0 : label->sizeHint().width();
    if (qobject_cast<const QCheckBox*>(widget) != nullptr || qobject_cast<const QRadioButton*>(widget) != nullptr)
        return widget->sizeHint().width();
    if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
        const QStyle* style = button->style();
        const int textWidth = button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width();
        return textWidth + style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button)
            + 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    }
    return 0;
}

// A place widened, where its text needs it, away from the side the text is
// aligned to: a right-aligned label grows to the left, any other control to
// the right.
QRect FitToText(const QRect& place, const QWidget* widget, const CKDialogControl& control)
{
    const int width = TextFitWidth(widget);
    if (width <= place.width())
        return place;
    QRect fitted = place;
    if (control.kind == CKControlKind::Static && (control.style & CKSTYLE_RIGHT))
        fitted.setLeft(place.right() + 1 - width);
    else
        fitted.setWidth(width);
    return fitted;
}

} // namespace

QFont CWDialogBuilder::MapFont(const std::wstring& faceName, int pointSize)
{
    QFont font(faceName == L"Consolas" ? QStringLiteral("DejaVu Sans Mono") : QStringLiteral("DejaVu Sans"));
    font.setPixelSize(MulDiv(pointSize, 96, 72));
    return font;
}

QSize CWDialogBuilder::BaseUnits(const QFont& font)
{
    const QFontMetrics metrics(font);
    const int alphabetWidth
        = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return QSize((alphabetWidth / 26 + 1) / 2, metrics.height());
}

QRect CWDialogBuilder::ToPixels(const QSize& baseUnits, int x, int y, int cx, int cy)
{
    return QRect(MulDiv(x, baseUnits.width(), 4), MulDiv(y, baseUnits.height(), 8),
        MulDiv(cx, baseUnits.width(), 4), MulDiv(cy, baseUnits.height(), 8));
}

QWidget* CWDialogBuilder::MakeControl(const CKDialogControl& control, QDialog* dialog)
{
    switch (control.kind) {
    case CKControlKind::PushButton:
    case CKControlKind::DefPushButton:
        return MakeButton(control, dialog);
    case CKControlKind::ListBox:
        return MakeListBox(control, dialog);
    case CKControlKind::Edit:
        return MakeEdit(control, dialog);
    case CKControlKind::Static:
        return MakeStatic(control, dialog);
    case CKControlKind::CheckBox:
        return new QCheckBox(ToQString(control.text), dialog);
    case CKControlKind::RadioButton:
        return new QRadioButton(ToQString(control.text), dialog);
    case CKControlKind::GroupBox:
        return new CWGroupBox(ToQString(control.text), dialog);
    case CKControlKind::ComboBox:
        return new QComboBox(dialog);
    case CKControlKind::IPAddress:
        return new CWIPAddressCtrl(dialog);
    }
    return nullptr;
}

std::vector<QWidget*> CWDialogBuilder::Build(const CKDialogTemplate& dialogTemplate, QDialog* dialog)
{
    const QFont font = MapFont(dialogTemplate.fontName, dialogTemplate.pointSize);
    dialog->setFont(font);
    dialog->setWindowTitle(ToQString(dialogTemplate.caption));
    const QSize base = BaseUnits(font);
    dialog->setFixedSize(ToPixels(base, 0, 0, dialogTemplate.cx, dialogTemplate.cy).size());

    Qt::WindowFlags flags = Qt::Dialog;
    if (dialogTemplate.style & CKDLG_TOPMOST)
        flags |= Qt::WindowStaysOnTopHint;
    if (dialogTemplate.style & CKDLG_NO_SYSTEM_MENU)
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    dialog->setWindowFlags(flags);

    std::vector<QWidget*> widgets;
    for (const CKDialogControl& control : dialogTemplate.controls) {
        QWidget* widget = MakeControl(control, dialog);
        widgets.push_back(widget);
        if (control.id != -1)
            widget->setObjectName(QString::number(control.id));
        // An edit field is known by its label, also in the messages about its text.
        if (control.kind == CKControlKind::Edit && control.id != -1)
            widget->setAccessibleName(ToQString(dialogTemplate.LabelOf(control.id)));
        QRect place = ToPixels(base, control.x, control.y, control.cx, control.cy);
        // A drop-down list's height in the template includes its dropped list.
        if (control.kind == CKControlKind::ComboBox)
            place.setHeight(std::min(place.height(), widget->sizeHint().height()));
        widget->setGeometry(FitToText(place, widget, control));
        widget->setEnabled(!(control.style & CKSTYLE_DISABLED));
        widget->setVisible(!(control.style & CKSTYLE_HIDDEN));
        if (control.kind == CKControlKind::GroupBox)
            widget->lower();
    }
    return widgets;
}
