#include "app/CWRovanBlockHandOver.h"

#include <optional>

#include "core/CKCArrayTD.h"
#include "core/CKError.h"
#include "core/CWUIThread.h"

void CWRovanBlockHandOver::Give(CWUIThread& plot, int paramId, std::shared_ptr<const CKCArrayTD> block)
{
    CWPostedSet& last = PendingOf(plot);
    last.Wait();
    last = plot.PostSetParam(paramId, 0, std::move(block));
}

void CWRovanBlockHandOver::CollectAll()
{
    std::optional<CKError> first;
    for (auto& [plot, set] : pending) {
        try {
            set.Wait();
        } catch (CKError& e) {
            if (!first)
                first = std::move(e);
        }
    }
    if (first)
        throw *first;
}

void CWRovanBlockHandOver::DropAll()
{
    pending.clear();
}

CWPostedSet& CWRovanBlockHandOver::PendingOf(CWUIThread& plot)
{
    for (auto& [thread, set] : pending) {
        if (thread == &plot)
            return set;
    }
    return pending.emplace_back(&plot, CWPostedSet()).second;
}
