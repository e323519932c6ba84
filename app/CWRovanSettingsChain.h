#pragma once

#include <functional>
#include <optional>
#include <vector>

class CWUIThread;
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
// in place after the last member has written its part, and stays as it was
// when a part could not be written (that failure is shown once, by the
// member it befell). A failure to put it in place is shown when the chain
// ends.
//
// One chain runs at a time. A save or recall asked for while one runs waits
// until it ends; a later request replaces a waiting one. The settings file is
// named (and for a save emptied) only when its chain begins, so a running
// chain never has its file changed under it. A member whose thread has ended
// (its queue refuses the post, or it ends before answering) is passed over.
class CWRovanSettingsChain
{
public:
    enum class Kind { Save, Recall };

    // mainWindowStep: the main window's own part, run when a chain begins,
    // after the file is named; an error there stops that chain from starting.
    CWRovanSettingsChain(const CWRovanThreadRegistry& registry, std::function<void(Kind)> mainWindowStep);

    // Begins a chain, or queues it while one runs. nameFile names the
    // settings file (CWAppSettings::SetFileName ...). A recall whose file
    // cannot be opened does nothing; one whose file is not a settings file
    // is refused (CKAppSettings::RequireSettingsFile). Errors of naming,
    // emptying, that refusal and the main window's step are thrown; the chain
    // then does not start.
    void Begin(Kind kind, std::function<void()> nameFile);
    // A member has finished: the chain goes on with the next member; after
    // the last one it ends and a queued request begins. Reports of a thread
    // other than the one the chain waits for are ignored. Errors as for Begin.
    void OnDone(Kind kind, CWUIThread* thread);

    // Goes on with the next member when the one the chain waits for has
    // ended without answering (it ended after the post reached its queue).
    // The main window calls it now and then while a chain runs. Errors as
    // for Begin.
    void PassOverEndedMember();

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
    void End();
    void StartQueued();

    const CWRovanThreadRegistry& registry;
    std::function<void(Kind)> mainWindowStep;
    std::optional<Kind> running;
    std::vector<CWUIThread*> members;
    size_t current = 0;
    std::optional<Request> queued;
    int chainsEnded = 0;
};
