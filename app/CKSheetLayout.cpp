#include "app/CKSheetLayout.h"

#include <algorithm>

#include "resources/CKDialogTemplates.h"

void CKSheetLayout::Locate(std::vector<CKDlgPageState>& states) const
{
    for (size_t i = 0; i < std::min(states.size(), pages.size()); ++i) {
        const CKSheetPageLayout& page = pages[i];
        const CKDialogTemplate* form = CKDialogTemplates::SheetPage(page.dialogId);
        // A page without a tab text of its own shows its template's caption.
        const std::wstring tab = page.tabText.empty() && form != nullptr ? form->caption : page.tabText;
        states[i].place = { page.dialogId, caption, tab };
    }
}
