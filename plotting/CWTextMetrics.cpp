#include "plotting/CWTextMetrics.h"

CWTextMetrics::CWTextMetrics(const QFont& font)
    : QFontMetrics(font)
{
}

int CWTextMetrics::Advance(const QString& text) const
{
    const auto kept = widths.constFind(text);
    if (kept != widths.constEnd())
        return *kept;
    if (widths.size() >= kMaxKept)
        widths.clear();
    const int width = horizontalAdvance(text);
    widths.insert(text, width);
    return width;
}
