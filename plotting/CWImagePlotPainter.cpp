#include "plotting/CWImagePlotPainter.h"

#include <QPainter>
#include <QPen>

#include <cmath>

#include "core/CKCFormat.h"
#include "core/CKError.h"
#include "core/CKFormatUtils.h"
#include "plotting/CKAxisScale.h"
#include "plotting/CWColors.h"

namespace {

int Round(double value)
{
    return static_cast<int>(std::floor(value + 0.5));
}

std::wstring FrequencyText(double hz)
{
    wchar_t text[CKFormatUtils::kFrequencyTextSize] = {};
    CKFormatUtils::FormatFrequency(hz, text);
    return text;
}

} // namespace

CWImagePlotPainter::CWImagePlotPainter()
    : font(QStringLiteral("DejaVu Sans"))
    , metrics(font)
{
    // "DejaVu Sans" at 12 pixels has the 14-pixel cell of the windows' font.
    font.setPixelSize(12);
    font.setWeight(QFont::Normal);
    font.setStyleStrategy(QFont::NoAntialias);
    metrics = CWTextMetrics(font);
}

void CWImagePlotPainter::FreqAxis(CWImagePlotLayout& layout, const CKRect& plot, const CKRect& axisRect,
    double start, double stop, bool grid, int color) const
{
    std::wstring caption;
    double divisor = 1.0;
    try {
        CKAxisScale::MakeAxisLabel(AXIS_FREQ, start, stop, caption, divisor);
    } catch (CKError&) {
        return; // a failing axis is left out
    }
    layout.texts.push_back({ caption, (axisRect.left + axisRect.right) / 2,
        axisRect.bottom - metrics.height() - metrics.descent(), CWPlotText::kCenter, CWPlotText::kTop, color });
    if (std::fabs(start) > 1e12 || std::fabs(stop) > 1e12)
        return;
    const int width = plot.right - plot.left;
    const int step = width <= 100 ? 10 : width <= 300 ? 5 : width <= 500 ? 2 : 1;
    const int decimals = CKAxisScale::GetNumDecimals(start / divisor, stop / divisor, 10 / step + 1);
    for (int k = 0; k <= 10; k += step) {
        const int x = Round(plot.left + k * width / 10.0);
        if (grid)
            layout.gridLines.emplace_back(x, plot.bottom, x, plot.top);
        const double value = (start + k * (stop - start) / 10.0) / divisor;
        layout.texts.push_back({ CKCFormat::FormatShownW("%.*f", decimals, value), x, axisRect.top + 5,
            CWPlotText::kCenter, CWPlotText::kTop, color });
    }
}

void CWImagePlotPainter::VerticalAxis(CWImagePlotLayout& layout, const CKRect& plot, const CKRect& axisRect,
    const std::wstring& caption, const std::function<std::wstring(int k)>& label, bool grid, int color) const
{
    layout.texts.push_back({ caption, axisRect.left, (axisRect.top + axisRect.bottom) / 2, CWPlotText::kCenter,
        CWPlotText::kTop, color, true });
    const int height = plot.bottom - plot.top;
    const int step = height <= 80 ? 10 : height <= 130 ? 5 : height <= 230 ? 2 : 1;
    for (int k = 0; k <= 10; k += step) {
        const int y = Round(plot.bottom - k * height / 10.0);
        if (grid)
            layout.gridLines.emplace_back(plot.left, y, plot.right, y);
        layout.texts.push_back({ label(k), axisRect.right - 3, y + metrics.ascent() / 2, CWPlotText::kRight,
            CWPlotText::kBaseline, color });
    }
}

void CWImagePlotPainter::Notations(CWImagePlotLayout& layout, const CKRect& rbwRect, const CKRect& spanRect,
    double rbw, double span, int color) const
{
    const int line = metrics.height();
    layout.texts.push_back({ L"RBW", rbwRect.left, rbwRect.top, CWPlotText::kLeft, CWPlotText::kTop, color });
    layout.texts.push_back(
        { FrequencyText(rbw), rbwRect.left, rbwRect.top + line, CWPlotText::kLeft, CWPlotText::kTop, color });
    layout.texts.push_back({ L"Span", spanRect.left, spanRect.top, CWPlotText::kLeft, CWPlotText::kTop, color });
    layout.texts.push_back(
        { FrequencyText(span), spanRect.left, spanRect.top + line, CWPlotText::kLeft, CWPlotText::kTop, color });
}

void CWImagePlotPainter::Draw(QPainter& painter, const CWImagePlotLayout& layout, bool widePen) const
{
    QPen gridPen(QColor::fromRgb(gridColor), widePen ? 1 : 0);
    gridPen.setCosmetic(!widePen);
    gridPen.setCapStyle(Qt::FlatCap);
    painter.setPen(gridPen);
    for (const QLine& line : layout.gridLines)
        painter.drawLine(line);
    painter.setBackgroundMode(Qt::TransparentMode);
    for (const CWPlotText& text : layout.texts) {
        painter.setPen(QColor::fromRgb(CWColors::GetRGBColor(text.color)));
        text.Draw(painter, font, metrics);
    }
}
