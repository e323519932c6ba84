#pragma once

#include <gtest/gtest.h>

#include <QRect>

#include <string>
#include <vector>

#include "core/CKRect.h"
#include "plotting/CWPlotText.h"
#include "plotting/CWTextFit.h"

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

// No two texts' boxes intersect and every box lies inside the canvas.
inline ::testing::AssertionResult ClearAndInside(
    const std::vector<CWPlotText>& texts, const CWTextMetrics& metrics, const CKRect& canvas)
{
    const QRect area(canvas.left, canvas.top, canvas.right - canvas.left, canvas.bottom - canvas.top);
    std::vector<QRect> boxes;
    for (const CWPlotText& text : texts)
        boxes.push_back(CWTextFit::Box(text, metrics));
    for (size_t i = 0; i < boxes.size(); ++i) {
        if (!area.contains(boxes[i]))
            return ::testing::AssertionFailure() << "\"" << std::string(texts[i].text.begin(), texts[i].text.end())
                                                 << "\" leaves the canvas";
        for (size_t j = i + 1; j < boxes.size(); ++j)
            if (boxes[i].intersects(boxes[j]))
                return ::testing::AssertionFailure()
                    << "\"" << std::string(texts[i].text.begin(), texts[i].text.end()) << "\" covers \""
                    << std::string(texts[j].text.begin(), texts[j].text.end()) << "\"";
    }
    return ::testing::AssertionSuccess();
}
