#include <gtest/gtest.h>

#include <QFont>
#include <QString>

#include "plotting/CWTextMetrics.h"

// Widths kept across frames are those the font gives, also for texts
// measured again after the record was started afresh, and for a metrics
// object assigned another font.
TEST(CWTextMetrics, KeptWidthsAreTheFontsWidths)
{
    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPixelSize(12);
    QFont large(QStringLiteral("DejaVu Sans"));
    large.setPixelSize(30);
    CWTextMetrics metrics(small);
    const QFontMetrics plain(small);
    for (int round = 0; round < 2; ++round)
        for (int k = 0; k < 600; ++k) {
            const QString text = QString::number(k * 1.25, 'f', 2);
            ASSERT_EQ(metrics.Advance(text), plain.horizontalAdvance(text)) << text.toStdString();
        }
    const QString label = QStringLiteral("Time (us)");
    EXPECT_EQ(metrics.Advance(label), plain.horizontalAdvance(label));
    metrics = CWTextMetrics(large);
    EXPECT_EQ(metrics.Advance(label), QFontMetrics(large).horizontalAdvance(label));
    EXPECT_GT(metrics.Advance(label), plain.horizontalAdvance(label));
}
