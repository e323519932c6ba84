#pragma once

#include <QFontMetrics>
#include <QHash>
#include <QString>

class QFont;

// A font's metrics that keep the width of each text measured: a plot lays
// out and draws the same labels frame after frame, and measuring a text
// shapes it anew each time, which costs as much as drawing it. At most
// kMaxKept widths are kept, then the record starts afresh, so that texts
// which change every frame (a peak's value) cannot make it grow. Like the
// painter that owns it, it serves one thread at a time.
class CWTextMetrics : public QFontMetrics
{
public:
    explicit CWTextMetrics(const QFont& font);

    // horizontalAdvance(text), measured once.
    int Advance(const QString& text) const;

private:
    static constexpr qsizetype kMaxKept = 256;
    mutable QHash<QString, int> widths;
};
