/*
 * Builds and draws the one-line notice of a refused computation: the first line of the error, in
 * white on a filled band at the plot area's top left, elided to fit the area's width.
 */
#include "plotting/CWRefusalLine.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

#include "core/CKError.h"

namespace {

constexpr int kInset = 4;
constexpr int kPadding = 4;
constexpr QRgb kBandColor = 0xFF900000;

} // namespace

std::wstring CWRefusalLine::TextOf(const CKError& error)
{
    const std::wstring& message = error.GetMessage();
    // Only the text before the first newline is kept; a message without a newline is kept whole,
    // since find then returns npos.
    return L"Settings refused: " + message.substr(0, message.find(L'\n'));
}

void CWRefusalLine::Draw(QPainter& painter, const CKRect& plotArea, const std::wstring& text)
{
    const int room = plotArea.right - plotArea.left - 2 * kInset;
    // Nothing is drawn when the plot area leaves no room inside the insets and padding.
    if (text.empty() || room <= 2 * kPadding)
        return;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    const QFontMetrics metrics(font);
    const QString shown = metrics.elidedText(QString::fromStdWString(text), Qt::ElideRight, room - 2 * kPadding);
    // The band fits the text but never grows wider than the room.
    const int width = std::min(room, metrics.horizontalAdvance(shown) + 2 * kPadding);
    const QRect band(plotArea.left + kInset, plotArea.top + kInset, width, metrics.height() + kPadding);
    painter.save();
    painter.fillRect(band, QColor::fromRgb(kBandColor));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(band.adjusted(kPadding, 0, -kPadding, 0), Qt::AlignLeft | Qt::AlignVCenter, shown);
    painter.restore();
}
