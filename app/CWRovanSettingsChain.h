#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

class CWUIThread;
class IGuiDispatcher;
struct CWRovanThreadRegistry;

// The settings save and recall chain: the one settings object (g_pAppSettings)
// goes from thread to thread as TQMSG_SAVE_SETTINGS or TQMSG_RECALL_SETTINGS,
// each member posting WMU_SAVE_SETTINGS_DONE or WMU_RECALL_SETTINGS_DONE when
// it has finished (also after an error). The order: the main window's own
// step (MainWindow:Rect), then the data manager, the multi-file data manager,
// the engine, the instrument manager, then the plot threads kind by kind
// (time domain, persistence, spectrum, spectrogram, find signal), sets 1 to 4
// within each kind. The user-interface manager is not a member.
//
// A save is one whole (CKAppSettings::BeginSave, EndSave): the file is put
// in place after the last member has written its part, on a thread of its
// own, since putting the data on a busy disk may take long and the
// user-interface thread never waits for it; the chain ends when the file is
// in place. The file stays as it was when a part could not be written (that
// failure is shown once, by the member it befell) and when a member cannot
// write its part at all (its thread has ended, or not started yet): a file
// missing a member's part would lose that part's settings at the next
// recall, so the save fails and says so. A recall passes such a member over.
//
// One chain runs at a time. Saves and recalls asked for while one runs wait
// their turn, in the order they were asked for, so that every save the user
// confirmed is written. The settings file is named (and for a save emptied)
// only when its chain begins, so a running chain never has its file changed
// under it.
class CWRovanSettingsChain
{
public:
    enum class Kind { Save, Recall };

    // mainWindowStep: the main window's own part, run when a chain begins,
    // after the file is named; an error there stops that chain from starting.
    // gui: where the end of a save comes back to from the thread that put its
    // file in place. onEnded: called on the user-interface thread whenever a
    // chain has ended (after a waiting request, if any, has begun).
    CWRovanSettingsChain(const CWRovanThreadRegistry& registry, std::function<void(Kind)> mainWindowStep,
        std::shared_ptr<IGuiDispatcher> gui, std::function<void()> onEnded = {});
    // Waits for a file still being put in place.
    ~CWRovanSettingsChain();
    CWRovanSettingsChain(const CWRovanSettingsChain&) = delete;
    CWRovanSettingsChain& operator=(const CWRovanSettingsChain&) = delete;

    // Begins a chain, or queues it while one runs. nameFile names the
    // settings file (CWAppSettings::SetFileName ...). A recall whose file
    // cannot be opened does nothing; one whose file is not a settings file
    // is refused (CKAppSettings::RequireSettingsFile). Errors of naming,
    // emptying, that refusal and the main window's step are thrown when the
    // chain is asked to begin at once, and shown when it begins later; the
    // chain then does not start.
    void Begin(Kind kind, std::function<void()> nameFile);
    // A member has finished: the chain goes on with the next member; after
    // the last one it ends and a queued request begins. Reports of a thread
    // other than the one the chain waits for are ignored.
    void OnDone(Kind kind, CWUIThread* thread);

    // Goes on when the member the chain waits for has ended without
    // answering (it ended after the post reached its queue). The main window
    // calls it now and then while a chain runs.
    void PassOverEndedMember();
    // Gives up the chain whose member has not answered and every waiting
    // request (the program is ending and cannot wait longer): a save fails
    // and the file stays as it was. A file already being put in place is
    // not given up: the chain ends when it is in place.
    void Abandon();

    // A chain runs (or its file is being put in place).
    bool IsRunning() const { return running.has_value(); }
    // How many chains have run to their end, so that whoever asked for one
    // can tell when it is over.
    int ChainsEnded() const { return chainsEnded; }

    // The members in chain order.
    std::vector<CWUIThread*> Members() const;

private:
    struct Request {
        Kind kind;
        std::function<void()> nameFile;
    };

    void Start(const Request& request);
    void PostFrom(size_t position);
    // A member that cannot take its part: passed over in a recall, the end
    // of a save.
    void MemberMissing(size_t position);
    void FailSave(const char* cause);
    void End();
    void PlaceOffGui(std::function<void()> place);
    void Ended();
    void StartQueued();

    const CWRovanThreadRegistry& registry;
    std::function<void(Kind)> mainWindowStep;
    std::shared_ptr<IGuiDispatcher> gui;
    std::function<void()> onEnded;
    std::optional<Kind> running;
    std::vector<CWUIThread*> members;
    size_t current = 0;
    std::deque<Request> queued;
    int chainsEnded = 0;
    // Puts a save's file in place.
    std::thread placing;
};
