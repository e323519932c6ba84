#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QString>

class QStaticText;

// A font's metrics that keep the width and the layout of each text: a plot
// lays out and draws the same labels frame after frame, and measuring or
// drawing a text shapes it anew each time. At most kMaxKept widths are
// kept, then the record starts afresh, so that texts which change every
// frame (a peak's value) cannot make it grow. Like the painter that owns
// it, it serves one thread at a time. Layouts hold the font's glyphs,
// which belong to the thread that drew them: they are kept per thread.
class CWTextMetrics : public QFontMetrics
{
public:
    explicit CWTextMetrics(const QFont& font);

    // The font's vertical metrics, read once: each read through QFontMetrics
    // takes Qt's font database lock, which every plot thread shares.
    int ascent() const { return fontAscent; }
    int descent() const { return fontDescent; }
    int height() const { return fontHeight; }

    // horizontalAdvance(text), measured once.
    int Advance(const QString& text) const;
    // The text laid out once in this font on this thread, for
    // QPainter::drawStaticText.
    const QStaticText& Layout(const QString& text) const;

private:
    static constexpr qsizetype kMaxKept = 256;
    QFont font;
    QString fontKey;  // names the font in the thread's record of layouts
    int fontAscent;
    int fontDescent;
    int fontHeight;
    mutable QHash<QString, int> widths;
};
