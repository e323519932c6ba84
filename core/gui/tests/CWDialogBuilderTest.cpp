#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>

#include "core/gui/CWDialogBuilder.h"
#include "resources/CKDialogTemplates.h"

// Every dialog template of the program, built as the dialogs build it: each
// text is wholly shown in its control, and no control covers another.
namespace {

struct BuiltControl {
    const CKDialogControl* control;
    QWidget* widget;
};

struct BuiltDialog {
    QDialog dialog;
    std::vector<BuiltControl> controls;

    explicit BuiltDialog(const CKDialogTemplate& dialogTemplate)
    {
        const std::vector<QWidget*> widgets = CWDialogBuilder::Build(dialogTemplate, &dialog);
        for (size_t i = 0; i < widgets.size(); ++i)
            controls.push_back({&dialogTemplate.controls[i], widgets[i]});
    }
};

std::string Describe(const CKDialogTemplate& dialogTemplate, const BuiltControl& built)
{
    const QRect r = built.widget->geometry();
    return dialogTemplate.name + " control " + std::to_string(built.control->id) + " \""
        + QString::fromStdWString(built.control->text).toStdString() + "\" at (" + std::to_string(r.x()) + ","
        + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" + std::to_string(r.height()) + ")";
}

// The width a text takes on one line in the widget's font.
int TextWidth(const QWidget* widget, const QString& text)
{
    return widget->fontMetrics().size(Qt::TextShowMnemonic, text).width();
}

// Where a button draws its text: the style's contents area of its rectangle,
// which for a check box or a radio button lies right of the indicator and
// its spacing, and for a push button inside its frame.
QRect ButtonTextArea(const QAbstractButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(button) != nullptr)
        contents = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(button) != nullptr)
        contents = QStyle::SE_RadioButtonContents;
    return button->style()->subElementRect(contents, &option, button);
}

// Whether the label shows all its text: on one line, or for a label that
// wraps its words, in the lines its height holds.
bool LabelHoldsText(const QLabel* label)
{
    const QRect area = label->contentsRect();
    if (!label->wordWrap())
        return TextWidth(label, label->text()) <= area.width();
    const QRect needed
        = label->fontMetrics().boundingRect(QRect(0, 0, area.width(), 1 << 20), Qt::TextWordWrap, label->text());
    return needed.width() <= area.width() && needed.height() <= area.height();
}

bool HoldsText(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return LabelHoldsText(label);
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return TextWidth(button, button->text()) <= ButtonTextArea(button).width();
    return true;
}

// Controls the template stacks in one place are alternatives: a dialog shows
// one of them at a time.
bool SharePlace(const CKDialogControl& a, const CKDialogControl& b)
{
    return a.x == b.x && a.y == b.y && a.cx == b.cx && a.cy == b.cy;
}

// Where the style draws a group box's title, in the dialog's coordinates.
QRect GroupTitle(const QGroupBox* group)
{
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.textAlignment = group->alignment();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect title = group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
    return title.translated(group->pos());
}

// A control meets a group box well when it lies wholly inside the frame,
// clear of the title, or wholly outside.
bool MeetsGroupWell(const QRect& control, const QGroupBox* group)
{
    const QRect frame = group->geometry();
    if (!frame.intersects(control))
        return true;
    return frame.contains(control) && !GroupTitle(group).intersects(control);
}

// Controls placed narrower than their texts grow to hold them, away from the
// side their text is aligned to.
TEST(CWDialogBuilder, ControlsGrowToTheirTexts)
{
    const CKDialogTemplate narrow {"Narrow", L"Narrow", 200, 100, L"MS Shell Dlg", 8, CKDLG_NONE,
        {
            {CKControlKind::Static, 1, L"Number of averages", 60, 6, 10, 8, CKSTYLE_RIGHT},
            {CKControlKind::Static, 2, L"Frequency", 100, 6, 10, 8},
            {CKControlKind::CheckBox, 3, L"Automatically", 6, 24, 10, 10},
            {CKControlKind::RadioButton, 4, L"Manual Scale", 6, 40, 10, 10},
            {CKControlKind::PushButton, 5, L"Write to File", 6, 56, 10, 14},
            {CKControlKind::DefPushButton, 6, L"Accept", 60, 56, 10, 14},
        }};
    BuiltDialog built(narrow);
    const QSize base = CWDialogBuilder::BaseUnits(built.dialog.font());
    for (const BuiltControl& control : built.controls) {
        const CKDialogControl& c = *control.control;
        const QRect place = CWDialogBuilder::ToPixels(base, c.x, c.y, c.cx, c.cy);
        const QRect grown = control.widget->geometry();
        EXPECT_TRUE(HoldsText(control.widget)) << Describe(narrow, control) << " cuts its text";
        EXPECT_GT(grown.width(), place.width()) << Describe(narrow, control);
        EXPECT_EQ(grown.top(), place.top());
        EXPECT_EQ(grown.height(), place.height());
        if (c.style & CKSTYLE_RIGHT)
            EXPECT_EQ(grown.right(), place.right()) << Describe(narrow, control);
        else
            EXPECT_EQ(grown.left(), place.left()) << Describe(narrow, control);
    }
}

TEST(CWDialogBuilder, EveryTextFitsItsControl)
{
    for (const CKDialogTemplate* dialogTemplate : CKDialogTemplates::All()) {
        BuiltDialog built(*dialogTemplate);
        for (const BuiltControl& control : built.controls)
            EXPECT_TRUE(HoldsText(control.widget)) << Describe(*dialogTemplate, control) << " cuts its text";
    }
}

TEST(CWDialogBuilder, NoControlCoversAnother)
{
    for (const CKDialogTemplate* dialogTemplate : CKDialogTemplates::All()) {
        BuiltDialog built(*dialogTemplate);
        const QRect client(QPoint(0, 0), built.dialog.size());
        for (size_t i = 0; i < built.controls.size(); ++i) {
            const BuiltControl& a = built.controls[i];
            const QRect place = a.widget->geometry();
            EXPECT_TRUE(client.contains(place)) << Describe(*dialogTemplate, a) << " leaves the dialog";
            for (size_t j = i + 1; j < built.controls.size(); ++j) {
                const BuiltControl& b = built.controls[j];
                const QRect other = b.widget->geometry();
                bool apart = true;
                if (const auto* group = qobject_cast<const QGroupBox*>(a.widget))
                    apart = MeetsGroupWell(other, group);
                else if (const auto* group = qobject_cast<const QGroupBox*>(b.widget))
                    apart = MeetsGroupWell(place, group);
                else
                    apart = !place.intersects(other) || SharePlace(*a.control, *b.control);
                EXPECT_TRUE(apart) << Describe(*dialogTemplate, a) << " and " << Describe(*dialogTemplate, b)
                                   << " cover each other";
            }
        }
    }
}

// No group box draws its frame or its title through a control or its
// text. The group boxes are drawn alone (every other control hidden): a
// pixel of the dialog that is neither the dialog's background nor the group's
// own fill is the group's drawing, and none lies on a control.
TEST(CWDialogBuilder, NoGroupBoxDrawsThroughAControl)
{
    for (const CKDialogTemplate* dialogTemplate : CKDialogTemplates::All()) {
        BuiltDialog built(*dialogTemplate);
        std::vector<const BuiltControl*> shown;
        for (const BuiltControl& c : built.controls) {
            if (qobject_cast<const QGroupBox*>(c.widget) != nullptr)
                continue;
            if (!(c.control->style & CKSTYLE_HIDDEN))
                shown.push_back(&c);
            c.widget->hide();
        }
        built.dialog.show();
        const QImage image = built.dialog.grab().toImage();
        const QRgb background = image.pixel(0, 0);
        for (const BuiltControl& g : built.controls) {
            if (qobject_cast<const QGroupBox*>(g.widget) == nullptr)
                continue;
            const QRect area = g.widget->geometry() & image.rect();
            const QRgb fill = image.pixel(area.center());
            for (const BuiltControl* c : shown) {
                const QRect place = c->widget->geometry() & area;
                bool crossed = false;
                for (int y = place.top(); y <= place.bottom() && !crossed; ++y) {
                    for (int x = place.left(); x <= place.right() && !crossed; ++x) {
                        const QRgb pixel = image.pixel(x, y);
                        crossed = pixel != background && pixel != fill;
                        EXPECT_FALSE(crossed) << Describe(*dialogTemplate, g) << " draws at (" << x << "," << y
                                              << ") on " << Describe(*dialogTemplate, *c);
                    }
                }
            }
        }
    }
}

} // namespace
