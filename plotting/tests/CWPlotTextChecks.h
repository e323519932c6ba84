#pragma once

#include <gtest/gtest.h>

#include <QRect>

#include <algorithm>
#include <cstdlib>
#include <cwctype>
#include <string>
#include <vector>

#include "core/CKRect.h"
#include "plotting/CWPlotText.h"
#include "plotting/CWTextFit.h"
#include "plotting/CWTextMetrics.h"

// Labels as printed: they all have the same decimals, so with the point
// taken out they are whole numbers, which must differ by one equal step; and
// none shows a negative zero.
inline ::testing::AssertionResult StepEvenly(const std::vector<CWPlotText>& labels)
{
    std::vector<long long> values;
    for (const CWPlotText& label : labels) {
        std::wstring digits = label.text;
        std::erase(digits, L'.');
        if (label.text.rfind(L"-0", 0) == 0 && digits.find_first_not_of(L"-0") == std::wstring::npos)
            return ::testing::AssertionFailure() << "negative zero";
        values.push_back(std::stoll(digits));
    }
    if (values.size() < 2)
        return ::testing::AssertionFailure() << values.size() << " labels";
    for (size_t i = 1; i < values.size(); ++i)
        if (values[i] - values[i - 1] != values[1] - values[0] || values[i] == values[i - 1])
            return ::testing::AssertionFailure() << "uneven at label " << i;
    return ::testing::AssertionSuccess();
}

// A numeric label centred on its tick under the plot: an x-axis label.
inline bool IsXLabel(const CWPlotText& text)
{
    return text.hAlign == CWPlotText::kCenter && !text.vertical && !text.text.empty()
        && (std::iswdigit(text.text[0]) || text.text[0] == L'-');
}

// Whether two texts are neighbouring lines of one stack (a notation, a
// read-out): one above the other at the same x, one font height apart. Their
// boxes may touch, as lines of text do; they never overlap.
inline bool StackedLines(const CWPlotText& a, const CWPlotText& b, const CWTextMetrics& metrics)
{
    return !a.vertical && !b.vertical && a.x == b.x && a.hAlign == b.hAlign && a.vAlign == b.vAlign
        && std::abs(a.y - b.y) == metrics.height();
}

// No two texts' boxes meet (they keep a free pixel between them, but for
// the lines of one stack, which only never overlap) and every box keeps a
// free pixel inside the canvas, off its edges (where the toolbar docks).
inline ::testing::AssertionResult ClearAndInside(
    const std::vector<CWPlotText>& texts, const CWTextMetrics& metrics, const CKRect& canvas)
{
    const QRect area(canvas.left + 1, canvas.top + 1, canvas.right - canvas.left - 2, canvas.bottom - canvas.top - 2);
    std::vector<QRect> boxes;
    for (const CWPlotText& text : texts)
        boxes.push_back(CWTextFit::Box(text, metrics));
    const auto name = [&](size_t i) { return std::string(texts[i].text.begin(), texts[i].text.end()); };
    for (size_t i = 0; i < boxes.size(); ++i) {
        if (!area.contains(boxes[i]))
            return ::testing::AssertionFailure() << "\"" << name(i) << "\" meets the canvas edge";
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const int reach = StackedLines(texts[i], texts[j], metrics) ? 0 : 1;
            if (boxes[i].adjusted(-reach, -reach, reach, reach).intersects(boxes[j]))
                return ::testing::AssertionFailure() << "\"" << name(i) << "\" meets \"" << name(j) << "\"";
        }
    }
    return ::testing::AssertionSuccess();
}

// Two horizontal texts on one row (their boxes share a row of pixels) keep
// at least a space's width free between them, so that they never read as one.
inline ::testing::AssertionResult ASpaceApartOnEachRow(
    const std::vector<CWPlotText>& texts, const CWTextMetrics& metrics)
{
    const int space = metrics.Advance(QStringLiteral(" "));
    const auto name = [&](size_t i) { return std::string(texts[i].text.begin(), texts[i].text.end()); };
    for (size_t i = 0; i < texts.size(); ++i) {
        for (size_t j = i + 1; j < texts.size(); ++j) {
            if (texts[i].vertical || texts[j].vertical)
                continue;
            const QRect a = CWTextFit::Box(texts[i], metrics);
            const QRect b = CWTextFit::Box(texts[j], metrics);
            const bool oneRow = a.top() <= b.bottom() && b.top() <= a.bottom();
            const int between = std::max(b.left() - a.right(), a.left() - b.right()) - 1;
            if (oneRow && between < space)
                return ::testing::AssertionFailure() << "\"" << name(i) << "\" and \"" << name(j) << "\" stand "
                                                     << between << " pixels apart on one row (a space is " << space
                                                     << ")";
        }
    }
    return ::testing::AssertionSuccess();
}
