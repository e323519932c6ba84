/*
 * Measures text widths and builds Qt static-text layouts once, then reuses them for later calls
 * with the same text. Widths are kept per metrics object and layouts per thread, and each record
 * is emptied all at once when it gets full.
 */
#include "plotting/CWTextMetrics.h"

#include <QStaticText>

CWTextMetrics::CWTextMetrics(const QFont& textFont)
    : QFontMetrics(textFont)
    , font(textFont)
    , fontKey(textFont.key() + QChar(0))
    , fontAscent(QFontMetrics::ascent())
    , fontDescent(QFontMetrics::descent())
    , fontHeight(QFontMetrics::height())
{
}

int CWTextMetrics::Advance(const QString& text) const
{
    const auto kept = widths.constFind(text);
    if (kept != widths.constEnd())
        return *kept;
    // A full record is cleared whole rather than losing single entries.
    if (widths.size() >= kMaxKept)
        widths.clear();
    const int width = horizontalAdvance(text);
    widths.insert(text, width);
    return width;
}

const QStaticText& CWTextMetrics::Layout(const QString& text) const
{
    // The layouts this thread drew, of every font, by font and text.
    thread_local QHash<QString, QStaticText> layouts;
    // The null character ending fontKey keeps the font's part of the key apart from the text.
    const QString key = fontKey + text;
    const auto kept = layouts.constFind(key);
    if (kept != layouts.constEnd())
        return *kept;
    if (layouts.size() >= 4 * kMaxKept)
        layouts.clear();
    QStaticText laid(text);
    laid.setTextFormat(Qt::PlainText);
    laid.prepare(QTransform(), font);
    // The returned reference lasts only until this thread's next Layout call that inserts or
    // clears.
    return *layouts.insert(key, laid);
}
