/*
 * Gathers every dialog template into one list: the twelve named dialogs in a fixed order, then
 * each sheet page in the order SheetPages returns them.
 */
#include "resources/CKDialogTemplates.h"

std::vector<const CKDialogTemplate*> CKDialogTemplates::All()
{
    std::vector<const CKDialogTemplate*> templates {&SpectrumDialog(), &ACPRDialog(), &PIBDialog(), &ErrorDialog(),
        &InstrMultiConnDialog(), &AboutDialog(), &ActivePlotsDialog(), &ProcFindDialog(), &AxesLimitsDialog(),
        &AxesVertLimitsDialog(), &SpgmDialog(), &PersSpecDialog()};
    for (const CKDialogTemplate* page : SheetPages())
        templates.push_back(page);
    return templates;
}
