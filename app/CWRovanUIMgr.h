#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CWRovanUIMgrWindow.h"

class CWGetSetData;
class CWThreadQueue;

// The object the user-interface manager thread serves: every modeless window
// of the program (dialogs and property sheets), shown by dialog type, and the
// two settings-file dialogs, which only choose a file and hand over to the
// main window's settings chain.
//
// The windows are made in pairs on the GUI thread before this thread starts
// (an owner with its view) and adopted by Create; from then on the owners are
// used only on this thread. Showing a hidden window reads its values first;
// showing one already on screen only raises it.
class CWRovanUIMgr
{
public:
    // thread: the thread serving this manager, to which the settings-file
    // choosers post their answers.
    CWRovanUIMgr(int numXmtrs, int numRcvrs, CWThreadQueue* thread);
    ~CWRovanUIMgr();
    CWRovanUIMgr(const CWRovanUIMgr&) = delete;
    CWRovanUIMgr& operator=(const CWRovanUIMgr&) = delete;

    // Adopts the windows in their order of creation; slots without a window
    // show nothing.
    void Create(std::vector<CWRovanUIMgrWindow> newWindows, std::shared_ptr<IRovanSettingsFileView> fileView);

    // The table of UIMGR_DLG_ types; any other raises "Unknown dialog type.".
    void ShowDialog(int type, void* data = nullptr);

    // The manager has no parameters: a null request raises "Null pointer to
    // input data."; any other is answered with no value.
    void GetParam(CWGetSetData* request);
    void SetParam(CWGetSetData* request);

    // Ask for a file name; the answer arrives on this thread later.
    void DoSaveSettingsDialog();
    void DoRecallSettingsDialog();
    // The answers: a chosen name begins the main window's chain (a save name
    // gets ".config" when it lacks it); nothing chosen changes nothing.
    void OnSaveFileChosen(const std::optional<std::string>& path);
    void OnRecallFileChosen(const std::optional<std::string>& path);

    // The save rule: ".config" is appended unless the name's last seven
    // characters (the whole name when shorter) are exactly ".config".
    static std::string SaveFileName(const std::string& path);

    static constexpr const char* kDefaultFileName = "Velcor Halvery Settings.config";

    int numXmtrs;
    int numRcvrs;

private:
    IRovanSettingsFileView::Answer AnswerOnThisThread(void (CWRovanUIMgr::*handler)(const std::optional<std::string>&));

    CWThreadQueue* thread;
    std::vector<CWRovanUIMgrWindow> windows;
    std::shared_ptr<IRovanSettingsFileView> fileView;
};
