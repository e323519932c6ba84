#pragma once

#include <string>
#include <vector>

#include "resources/CKMenuTemplates.h"
#include "resources/CKToolbarTemplates.h"

// Menu 101 and toolbar 103 of the main window, with the tool-tip texts of the
// string table. An id of 0 is a separator.

struct CKMenuPopup {
    std::wstring text;
    std::vector<CKMenuItem> items;
};

// Command ids of menu 101 and toolbar 103.
enum : int {
    ID_FILE_SAVE_SETTINGS = 32773,
    ID_FILE_RECALL_SETTINGS = 32774,
    ID_FILE_EXIT = 32775,
    ID_HELP_ABOUT = 32777,
    ID_TOOLBAR_START = 32778,
    ID_TOOLBAR_STOP = 32779,
    ID_FILE_SAVE_STARTUP_SETTINGS = 32781,
    ID_FILE_RECALL_STARTUP_SETTINGS = 32782,
    ID_PROCESSING_FIND_SIGNAL = 32785,
    ID_TOOLBAR_PAUSE = 32786,
    ID_TOOLBAR_ARRANGE_WINDOWS = 32787,
    ID_WINDOWS_ACTIVE_WINDOWS = 32788,
    ID_INSTRUMENT_CONNECT = 32790,
    ID_INSTRUMENT_ADRV9009 = 32801,
    ID_INSTRUMENT_FMCDAQ2 = 32806,
    ID_INSTRUMENT_AD9081 = 32807,
    ID_PROCESSING_XMTR_PROC = 32808,
    ID_PROCESSING_RCVR_PROC = 32809,
    ID_WINDOWS_SHOW_PLOT_TOOLBARS = 32810,
    ID_WINDOWS_HIDE_PLOT_TOOLBARS = 32812,
    ID_INSTRUMENT_AD9361 = 32813,
    ID_INSTRUMENT_AD9172 = 32815,
    ID_INSTRUMENT_AD9371 = 32816,
    ID_INSTRUMENT_AD9082 = 32817,
};

class CKMainMenu
{
public:
    // The menu as loaded: File, Processing, Instrument (without its device
    // items), Windows, Help.
    static const std::vector<CKMenuPopup>& Menu();
    // The device items the main window appends to the Instrument popup.
    static const std::vector<CKMenuItem>& DeviceItems();
    // Start, Pause, Stop, a separator (id 0), Arrange windows.
    static const std::vector<CKToolbarButton>& Toolbar();

    static constexpr int kMenuId = 101;
    static constexpr int kToolbarId = 103;
    static constexpr int kToolbarButtonSize = 24;
};
