/*
 * Finds the text label of a control from the template's control order.
 */
#include "resources/CKDialogTemplate.h"

#include <algorithm>

std::wstring CKDialogTemplate::LabelOf(int id) const
{
    const auto control
        = std::find_if(controls.begin(), controls.end(), [id](const CKDialogControl& c) { return c.id == id; });
    if (control == controls.end())
        return {};
    const auto isLabel = [](const CKDialogControl& c) {
        return c.kind == CKControlKind::Static && !c.text.empty() && (c.style & CKSTYLE_HIDDEN) == 0;
    };
    // The walk starts at the element before the match and runs backwards, so a control is never
    // its own label.
    const auto label = std::find_if(std::make_reverse_iterator(control), controls.rend(), isLabel);
    return label == controls.rend() ? std::wstring() : label->text;
}
