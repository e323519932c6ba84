/*
 * Keeps an optional installed provider in a function-local static; Get falls back to one Qt dialog
 * provider made on first use.
 */
#include "core/gui/CWFileDialogProvider.h"

#include "core/gui/CWQtFileDialogProvider.h"

namespace {

std::shared_ptr<CWFileDialogProvider>& Installed()
{
    static std::shared_ptr<CWFileDialogProvider> provider;
    return provider;
}

} // namespace

CWFileDialogProvider& CWFileDialogProvider::Get()
{
    static CWQtFileDialogProvider qtDialog;
    if (Installed())
        return *Installed();
    return qtDialog;
}

void CWFileDialogProvider::Install(std::shared_ptr<CWFileDialogProvider> provider)
{
    // Passing nullptr empties the slot, so Get returns the Qt dialog again.
    Installed() = std::move(provider);
}
