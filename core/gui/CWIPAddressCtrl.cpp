/*
 * Gives an IPv4 address as four digit-only line edits with three dot labels between them, inside a
 * sunken frame that places them by hand on every resize. The control filters its own fields' key
 * presses, so a typed dot jumps to the next field, and user edits are clamped to 255 and move on
 * after three digits. GetAddress packs what GetFields reads, first field highest, and SetAddress
 * unpacks the same way.
 */
#include "core/gui/CWIPAddressCtrl.h"

#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpressionValidator>

CWIPAddressCtrl::CWIPAddressCtrl(QWidget* parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // One validator serves all four fields; it lets through up to three digits, so 999 passes here
    // and is clamped in OnFieldEdited.
    auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), this);
    for (int i = 0; i < 4; ++i) {
        QLineEdit* field = new QLineEdit(this);
        field->setObjectName(QStringLiteral("field%1").arg(i));
        field->setValidator(digits);
        field->setAlignment(Qt::AlignCenter);
        field->setFrame(false);
        field->installEventFilter(this);
        // textEdited fires only on the user's edits, not on setText, so SetAddress neither clamps
        // nor moves the focus.
        connect(field, &QLineEdit::textEdited, this, [this, i] { OnFieldEdited(i); });
        fields[i] = field;
    }
    for (QWidget*& dot : dots) {
        auto* label = new QLabel(QStringLiteral("."), this);
        label->setAlignment(Qt::AlignCenter);
        dot = label;
    }
    // Frameless fields leave gaps; filling the frame with the base colour makes the whole control
    // read as a single edit box.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    LayOut();
}

void CWIPAddressCtrl::SetAddress(uint32_t address)
{
    // Field i takes bits 31-8i down to 24-8i: for 0xC0A80102, field 2 gets (0xC0A80102 >> 8) &
    // 0xFF = 1.
    for (int i = 0; i < 4; ++i)
        fields[i]->setText(QString::number((address >> (24 - 8 * i)) & 0xFF));
}

std::array<int, 4> CWIPAddressCtrl::GetFields() const
{
    std::array<int, 4> values {};
    // A blank field's text converts to 0; min keeps any stray larger value to one byte.
    for (int i = 0; i < 4; ++i)
        values[i] = std::min(fields[i]->text().toInt(), 255);
    return values;
}

uint32_t CWIPAddressCtrl::GetAddress() const
{
    uint32_t address = 0;
    // Each step shifts the earlier fields up a byte, so after four steps the first field holds the
    // top eight bits.
    for (int value : GetFields())
        address = (address << 8) | static_cast<uint32_t>(value);
    return address;
}

void CWIPAddressCtrl::ClearAddress()
{
    for (QLineEdit* field : fields)
        field->clear();
}

bool CWIPAddressCtrl::IsBlank() const
{
    for (QLineEdit* field : fields) {
        if (!field->text().isEmpty())
            return false;
    }
    return true;
}

void CWIPAddressCtrl::OnFieldEdited(int i)
{
    QLineEdit* field = fields[i];
    // Typing "300" becomes "255", which has three digits and so also moves on below.
    if (field->text().toInt() > 255)
        field->setText(QStringLiteral("255"));
    // The last field has no next field, so a third digit there keeps the focus.
    if (field->text().size() == 3 && i < 3)
        FocusField(i + 1);
}

void CWIPAddressCtrl::FocusField(int i)
{
    fields[i]->setFocus(Qt::OtherFocusReason);
    fields[i]->selectAll();
}

bool CWIPAddressCtrl::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        for (int i = 0; i < 3; ++i) {
            // A dot in the last field is not caught here and goes to the field, whose validator
            // rejects it.
            if (watched == fields[i] && key->key() == Qt::Key_Period) {
                if (!fields[i]->text().isEmpty())
                    FocusField(i + 1);
                // Consuming the dot even in an empty field keeps it out of the text and leaves the
                // focus where it is.
                return true;
            }
        }
    }
    return QFrame::eventFilter(watched, event);
}

void CWIPAddressCtrl::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    LayOut();
}

// Four equal fields with a narrow dot between each pair.
void CWIPAddressCtrl::LayOut()
{
    const QRect inside = contentsRect();
    // For a content width of 200: dots are 10 wide, fields (200 - 30) / 4 = 42, and the rounding
    // leaves 2 pixels free at the right.
    const int dotWidth = std::max(4, inside.width() / 20);
    const int fieldWidth = std::max(1, (inside.width() - 3 * dotWidth) / 4);
    int x = inside.left();
    for (int i = 0; i < 4; ++i) {
        fields[i]->setGeometry(x, inside.top(), fieldWidth, inside.height());
        x += fieldWidth;
        if (i < 3) {
            dots[i]->setGeometry(x, inside.top(), dotWidth, inside.height());
            x += dotWidth;
        }
    }
}
