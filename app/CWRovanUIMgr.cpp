/*
 * Routes dialog requests on the user-interface manager thread. ShowDialog checks the type against
 * the known table, then finds the first adopted window with that type and either raises it or
 * calls its show function. The two settings-file types ask the file view for a name instead.
 * AnswerOnThisThread wraps the answer so that the GUI thread's callback is reposted to this
 * thread's UI inbox. There the chosen path, with ".config" ensured for saves, is posted to the
 * main window as a begin message.
 */
#include "app/CWRovanUIMgr.h"

#include "app/CWRovanUIMgrDialogs.h"
#include "core/CKError.h"
#include "core/CKUtf8.h"
#include "core/CWThreadQueue.h"
#include "core/IMainWindowSink.h"

namespace {

void PostBegin(int message, const std::string& path)
{
    CWMainWindowMessage begin;
    begin.message = message;
    begin.text = CKUtf8::Decode(path);
    IMainWindowSink::Post(std::move(begin));
}

} // namespace

CWRovanUIMgr::CWRovanUIMgr(int numXmtrs, int numRcvrs, CWThreadQueue* thread)
    : numXmtrs(numXmtrs)
    , numRcvrs(numRcvrs)
    , thread(thread)
{
}

// The owners go in their order of creation.
CWRovanUIMgr::~CWRovanUIMgr()
{
    // Only the owners are reset here, front to back in vector order; each window's state and show
    // function go later, with the vector.
    for (CWRovanUIMgrWindow& window : windows)
        window.owner.reset();
}

void CWRovanUIMgr::Create(std::vector<CWRovanUIMgrWindow> newWindows,
    std::shared_ptr<IRovanSettingsFileView> newFileView)
{
    windows = std::move(newWindows);
    fileView = std::move(newFileView);
}

void CWRovanUIMgr::ShowDialog(int type, void*)
{
    try {
        switch (type) {
        case UIMGR_DLG_SAVE_SETTINGS:
            DoSaveSettingsDialog();
            return;
        case UIMGR_DLG_RECALL_SETTINGS:
            DoRecallSettingsDialog();
            return;
        case UIMGR_DLG_FIND_SIGNAL:
        case UIMGR_DLG_XMTR_PROC:
        case UIMGR_DLG_RCVR_PROC:
        case UIMGR_DLG_ACTIVE_PLOTS:
        case UIMGR_DLG_INSTR_CONNECT:
        case UIMGR_DLG_AD9081:
        case UIMGR_DLG_AD9082:
        case UIMGR_DLG_AD9172:
        case UIMGR_DLG_AD9361:
        case UIMGR_DLG_ADRV9009:
        case UIMGR_DLG_AD9371:
        case UIMGR_DLG_FMCDAQ2:
            // Known types fall through to the search below; a known type with no matching window
            // returns without showing anything.
            break;
        default:
            throw CKError("Unknown dialog type.");
        }
        for (CWRovanUIMgrWindow& window : windows) {
            if (window.dialogType != type)
                continue;
            // A window without a state, or whose state reports it hidden, goes through show, which
            // reads its values first; an empty show does nothing.
            if (window.state && window.state->IsShown())
                window.state->Raise();
            else if (window.show)
                window.show();
            return;
        }
    } catch (CKError& e) {
        e.AddTrace("CWRovanUIMgr::ShowDialog");
        throw;
    }
}

void CWRovanUIMgr::GetParam(CWGetSetData* request)
{
    if (request == nullptr)
        throw CKError("Null pointer to input data.", "CWRovanUIMgr::GetParam");
}

void CWRovanUIMgr::SetParam(CWGetSetData* request)
{
    if (request == nullptr)
        throw CKError("Null pointer to input data.", "CWRovanUIMgr::SetParam");
}

IRovanSettingsFileView::Answer CWRovanUIMgr::AnswerOnThisThread(
    void (CWRovanUIMgr::*handler)(const std::optional<std::string>&))
{
    // The GUI thread calls this answer; the path is copied into the posted job so that the handler
    // runs later on this manager's thread, not on the GUI thread.
    return [this, handler, target = thread](std::optional<std::string> path) {
        target->PostToUIInbox([this, handler, path] { (this->*handler)(path); });
    };
}

void CWRovanUIMgr::DoSaveSettingsDialog()
{
    if (fileView)
        fileView->AskSaveFileName(kDefaultFileName, AnswerOnThisThread(&CWRovanUIMgr::OnSaveFileChosen));
}

void CWRovanUIMgr::DoRecallSettingsDialog()
{
    if (fileView)
        fileView->AskRecallFileName(kDefaultFileName, AnswerOnThisThread(&CWRovanUIMgr::OnRecallFileChosen));
}

void CWRovanUIMgr::OnSaveFileChosen(const std::optional<std::string>& path)
{
    if (path)
        PostBegin(WMU_BEGIN_SAVE_SETTINGS, SaveFileName(*path));
}

void CWRovanUIMgr::OnRecallFileChosen(const std::optional<std::string>& path)
{
    if (path)
        PostBegin(WMU_BEGIN_RECALL_SETTINGS, *path);
}

std::string CWRovanUIMgr::SaveFileName(const std::string& path)
{
    static const std::string kExtension = ".config";
    // Example: "a.config" (8 characters) gives tail 1 and substr ".config", so the name is kept.
    // "x" gives tail 0, and "x" is not ".config", so the result is "x.config". A name that is
    // exactly ".config" is kept as it is.
    const size_t tail = path.size() > kExtension.size() ? path.size() - kExtension.size() : 0;
    return path.substr(tail) == kExtension ? path : path + kExtension;
}
