/*
 * Checks that CWTextMetrics gives the same text widths as QFontMetrics for its font, and that
 * CWPlotText drawn through its layouts gives the same pixels as QPainter::drawText. The first test
 * measures many distinct texts twice, then replaces the metrics object with one built on a larger
 * font. The second test draws each text across and upwards into one image, and draws the expected
 * text with drawText into another. It then compares the two images pixel for pixel.
 */
#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>

#include "plotting/CWPlotText.h"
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
    // Both rounds measure the same 600 texts, so the second round asks again for widths the first
    // round already measured.
    for (int round = 0; round < 2; ++round)
        for (int k = 0; k < 600; ++k) {
            // Each k gives a distinct text with two decimals, e.g. k = 3 gives "3.75".
            const QString text = QString::number(k * 1.25, 'f', 2);
            ASSERT_EQ(metrics.Advance(text), plain.horizontalAdvance(text)) << text.toStdString();
        }
    const QString label = QStringLiteral("Time (us)");
    EXPECT_EQ(metrics.Advance(label), plain.horizontalAdvance(label));
    metrics = CWTextMetrics(large);
    EXPECT_EQ(metrics.Advance(label), QFontMetrics(large).horizontalAdvance(label));
    // This proves the two fonts differ in width, so the check above would fail if the new object
    // still gave the small font's widths.
    EXPECT_GT(metrics.Advance(label), plain.horizontalAdvance(label));
}

// Texts drawn from their kept layouts are the pixels drawText gives at the
// same baseline, across and upwards, also when drawn again.
TEST(CWTextMetrics, KeptLayoutsDrawAsDrawTextDoes)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    // Without antialiasing the glyph pixels are only on or off, so the two images can be compared
    // for exact equality.
    font.setStyleStrategy(QFont::NoAntialias);
    const CWTextMetrics metrics(font);
    const auto blank = [] {
        QImage image(160, 160, QImage::Format_RGB32);
        image.fill(Qt::black);
        return image;
    };
    for (const wchar_t* text : { L"-12.50", L"Time (usec)", L"1e-3", L"Q" }) {
        for (bool vertical : { false, true }) {
            SCOPED_TRACE(QString::fromWCharArray(text).toStdString() + (vertical ? " upwards" : ""));
            const CWPlotText item { text, 80, 90, CWPlotText::kCenter, CWPlotText::kTop, 0, vertical };
            QImage drawn = blank();
            {
                QPainter painter(&drawn);
                painter.setPen(Qt::white);
                item.Draw(painter, font, metrics);
                // Drawing a second time checks that reusing the kept layout changes nothing; white
                // over the same white pixels leaves the image as it was.
                item.Draw(painter, font, metrics);
            }
            QImage expected = blank();
            {
                QPainter painter(&expected);
                painter.setPen(Qt::white);
                painter.setFont(font);
                const QString string = QString::fromWCharArray(text);
                // Centring moves the start left by half the advance, and drawText takes a
                // baseline, so the ascent puts the text's top at the anchor. For example, an
                // advance of 40 gives the start (-20, ascent).
                const QPoint start(-metrics.horizontalAdvance(string) / 2, metrics.ascent());
                // Translating first makes the rotation below turn about the anchor (80, 90) and
                // not about the image's origin.
                painter.translate(item.x, item.y);
                if (vertical)
                    painter.rotate(-90.0);
                painter.drawText(start, string);
            }
            EXPECT_TRUE(drawn == expected);
        }
    }
}
