#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "instrument/IInstrMultiConnView.h"

class CKInstrIIOPolydyneSettings;
class CWUIThread;

// The instrument connection dialog's logic: which board model and which
// connection the instrument manager uses. It lives on the thread that hosts
// it (the user-interface manager's), where it makes its blocking requests to
// the instrument manager thread; its window (IInstrMultiConnView) lives on
// the GUI thread and posts the user's Apply to the host thread.
class CWUIInstrMultiConnDlg
{
public:
    struct ListEntry {
        const wchar_t* text;
        int code;
    };
    // The two lists in their order: model name and model code; connection
    // name and connection type.
    static constexpr int kNumModels = 9;
    static const std::array<ListEntry, kNumModels> kModels;
    static const std::array<ListEntry, 2> kConnections;

    // What the user has in the controls when pressing Apply: list entries
    // (-1: none selected) and the four address fields.
    struct ApplyValues {
        int modelEntry = -1;
        int connectionEntry = -1;
        std::array<int, 4> address {};
    };

    explicit CWUIInstrMultiConnDlg(int numRcvrs);

    // Set before the dialog is first shown; both are borrowed.
    void SetInstrMgrThread(CWUIThread* thread) { instrMgrThread = thread; }
    void SetView(std::shared_ptr<IInstrMultiConnView> newView) { view = std::move(newView); }

    // The dialog is being shown: reads the instrument settings and shows them.
    void OnShowWindow();
    // Sends the chosen model and connection to the instrument manager, then
    // hides the dialog; after an error the dialog stays open.
    void OnApplyButton(const ApplyValues& values);

    // The display rules: the list entries shown for a record's model and
    // connection type, and the address of a dotted text.
    static int ModelEntryOf(int model);
    static int ConnectionEntryOf(int model, int connectionType);
    static uint32_t PackAddress(const std::wstring& text);
    static CKInstrMultiConnForm FormOf(const CKInstrIIOPolydyneSettings& settings);

private:
    int numXmtrs = 0;
    int numRcvrs;
    CWUIThread* instrMgrThread = nullptr;
    std::shared_ptr<IInstrMultiConnView> view;
};
