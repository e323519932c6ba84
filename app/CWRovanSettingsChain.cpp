#include "app/CWRovanSettingsChain.h"

#include <cstdint>

#include "app/CKShowErrors.h"
#include "app/CWRovanThreadRegistry.h"
#include "core/CKAppSettings.h"
#include "core/CKError.h"
#include "core/CWUIThread.h"

namespace {

bool SettingsFileOpens()
{
    try {
        return g_pAppSettings->OpenFileForReading() != nullptr;
    } catch (CKError&) {
        return false;
    }
}

} // namespace

CWRovanSettingsChain::CWRovanSettingsChain(const CWRovanThreadRegistry& registry,
    std::function<void(Kind)> mainWindowStep)
    : registry(registry)
    , mainWindowStep(std::move(mainWindowStep))
{
}

std::vector<CWUIThread*> CWRovanSettingsChain::Members() const
{
    std::vector<CWUIThread*> order { registry.dataMgrThread, registry.multiDataMgrThread, registry.engineThread,
        registry.instrMgrThread };
    registry.ForEachPlotByKind(CWRovanPlotKinds::kChainOrder,
        [&](CWRovanPlotKind, int, CWUIThread* thread) { order.push_back(thread); });
    return order;
}

void CWRovanSettingsChain::Begin(Kind kind, std::function<void()> nameFile)
{
    Request request { kind, std::move(nameFile) };
    if (running) {
        queued = std::move(request);
        return;
    }
    Start(request);
}

void CWRovanSettingsChain::Start(const Request& request)
{
    request.nameFile();
    if (request.kind == Kind::Save) {
        g_pAppSettings->BeginSave();
    } else {
        if (!SettingsFileOpens())
            return;
        // A file of another kind would read as one without any key, so that
        // some members would take their initial values: it is refused before
        // any member takes anything.
        g_pAppSettings->RequireSettingsFile();
    }
    try {
        mainWindowStep(request.kind);
    } catch (...) {
        g_pAppSettings->DiscardSave();
        throw;
    }
    running = request.kind;
    members = Members();
    PostFrom(0);
}

// Posts the chain's message to the first member at or after position whose
// queue takes it; ends the chain when none is left.
void CWRovanSettingsChain::PostFrom(size_t position)
{
    const int message = *running == Kind::Save ? TQMSG_SAVE_SETTINGS : TQMSG_RECALL_SETTINGS;
    const auto settings = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(g_pAppSettings));
    for (current = position; current < members.size(); ++current) {
        CWUIThread* member = members[current];
        if (member != nullptr && member->PutMessage(message, settings))
            return;
    }
    End();
}

// A save is put in place when its last member has written its part. A
// failure to do so is shown here, so that a queued request still begins.
void CWRovanSettingsChain::End()
{
    const Kind ended = *running;
    running.reset();
    if (ended == Kind::Save)
        CKShowErrors("CWRovanSettingsChain::End", [] { g_pAppSettings->EndSave(); });
    ++chainsEnded;
    StartQueued();
}

void CWRovanSettingsChain::OnDone(Kind kind, CWUIThread* thread)
{
    if (!running || *running != kind || current >= members.size() || members[current] != thread)
        return;
    PostFrom(current + 1);
}

void CWRovanSettingsChain::PassOverEndedMember()
{
    if (running && current < members.size() && members[current]->Join(std::chrono::milliseconds(0)))
        PostFrom(current + 1);
}

void CWRovanSettingsChain::StartQueued()
{
    if (!queued)
        return;
    const Request next = std::move(*queued);
    queued.reset();
    Start(next);
}
