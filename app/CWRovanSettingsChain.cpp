#include "app/CWRovanSettingsChain.h"

#include <cstdint>

#include "app/CKShowErrors.h"
#include "app/CWRovanThreadRegistry.h"
#include "core/CKAppSettings.h"
#include "core/CKError.h"
#include "core/CKErrorDlg.h"
#include "core/CWUIThread.h"
#include "core/IGuiDispatcher.h"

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
    std::function<void(Kind)> mainWindowStep, std::shared_ptr<IGuiDispatcher> gui, std::function<void()> onEnded)
    : registry(registry)
    , mainWindowStep(std::move(mainWindowStep))
    , gui(std::move(gui))
    , onEnded(std::move(onEnded))
{
}

CWRovanSettingsChain::~CWRovanSettingsChain()
{
    if (placing.joinable())
        placing.join();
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
        queued.push_back(std::move(request));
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

// Posts the chain's message to the member at position; one whose queue
// refuses it is missing.
void CWRovanSettingsChain::PostFrom(size_t position)
{
    const int message = *running == Kind::Save ? TQMSG_SAVE_SETTINGS : TQMSG_RECALL_SETTINGS;
    const auto settings = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(g_pAppSettings));
    current = position;
    if (current == members.size()) {
        End();
        return;
    }
    CWUIThread* member = members[current];
    if (member == nullptr || !member->PutMessage(message, settings))
        MemberMissing(current);
}

void CWRovanSettingsChain::MemberMissing(size_t position)
{
    if (*running == Kind::Recall) {
        PostFrom(position + 1);
        return;
    }
    FailSave("A part of the program was not running to save its settings, so the file was left as it was.");
    End();
}

void CWRovanSettingsChain::FailSave(const char* cause)
{
    if (std::optional<CKError> error = g_pAppSettings->FailSave(cause)) {
        error->AddTrace("CWRovanSettingsChain::FailSave");
        CKErrorDlg::ShowError(std::move(*error));
    }
}

// A save is put in place when its last member has written its part.
void CWRovanSettingsChain::End()
{
    current = members.size();
    if (*running == Kind::Save)
        if (std::function<void()> place = g_pAppSettings->EndSave()) {
            PlaceOffGui(std::move(place));
            return;
        }
    Ended();
}

// The chain ends when the file is in place: the next save waits for it,
// and whoever waits for this one finds the file whole. A failure is shown
// from the placing thread.
void CWRovanSettingsChain::PlaceOffGui(std::function<void()> place)
{
    if (placing.joinable())
        placing.join();   // the previous placement, over before its chain ended
    placing = std::thread([this, place = std::move(place), gui = gui] {
        CKShowErrors("CWRovanSettingsChain::End", place);
        gui->Post([this] { Ended(); });
    });
}

void CWRovanSettingsChain::Ended()
{
    running.reset();
    ++chainsEnded;
    StartQueued();
    if (onEnded)
        onEnded();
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
        MemberMissing(current);
}

void CWRovanSettingsChain::Abandon()
{
    queued.clear();
    if (!running || current >= members.size())
        return;
    if (*running == Kind::Save)
        FailSave("A part of the program did not save its settings before the program ended, so the file was left as "
                 "it was.");
    End();
}

// Requests that cannot begin (a recall of a file that is gone) make way for
// the next one.
void CWRovanSettingsChain::StartQueued()
{
    while (!running && !queued.empty()) {
        const Request next = std::move(queued.front());
        queued.pop_front();
        CKShowErrors("CWRovanSettingsChain::StartQueued", [&] { Start(next); });
    }
}
