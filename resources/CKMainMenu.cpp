#include "resources/CKMainMenu.h"

const std::vector<CKMenuPopup>& CKMainMenu::Menu()
{
    static const std::vector<CKMenuPopup> menu {
        { L"File",
            { { L"Save Settings...", ID_FILE_SAVE_SETTINGS },
                { L"Save Startup Settings", ID_FILE_SAVE_STARTUP_SETTINGS }, { L"", 0 },
                { L"Recall Settings...", ID_FILE_RECALL_SETTINGS },
                { L"Recall StartupSettings...", ID_FILE_RECALL_STARTUP_SETTINGS }, { L"", 0 },
                { L"Exit", ID_FILE_EXIT } } },
        { L"Processing",
            { { L"Transmitter Processing...", ID_PROCESSING_XMTR_PROC },
                { L"Receiver Processing...", ID_PROCESSING_RCVR_PROC }, { L"", 0 },
                { L"Find Signal...", ID_PROCESSING_FIND_SIGNAL } } },
        { L"Instrument", { { L"Connect...", ID_INSTRUMENT_CONNECT }, { L"", 0 } } },
        { L"Windows",
            { { L"Active Windows...", ID_WINDOWS_ACTIVE_WINDOWS }, { L"", 0 },
                { L"Show Plot Toolbars", ID_WINDOWS_SHOW_PLOT_TOOLBARS },
                { L"Hide Plot Toolbars", ID_WINDOWS_HIDE_PLOT_TOOLBARS } } },
        { L"Help", { { L"About...", ID_HELP_ABOUT } } },
    };
    return menu;
}

const std::vector<CKMenuItem>& CKMainMenu::DeviceItems()
{
    static const std::vector<CKMenuItem> items {
        { L"AD9361 (and PLUTO) Control...", ID_INSTRUMENT_AD9361 },
        { L"AD9371 Control...", ID_INSTRUMENT_AD9371 },
        { L"ADRV9009 Control...", ID_INSTRUMENT_ADRV9009 },
        { L"FMCDAQ2 Control...", ID_INSTRUMENT_FMCDAQ2 },
        { L"AD9081 Control...", ID_INSTRUMENT_AD9081 },
        { L"AD9082 Control...", ID_INSTRUMENT_AD9082 },
        { L"AD9172 Control...", ID_INSTRUMENT_AD9172 },
    };
    return items;
}

const std::vector<CKToolbarButton>& CKMainMenu::Toolbar()
{
    static const std::vector<CKToolbarButton> buttons {
        { ID_TOOLBAR_START, L"Start" },
        { ID_TOOLBAR_PAUSE, L"Pause" },
        { ID_TOOLBAR_STOP, L"Stop" },
        { 0, L"" },
        { ID_TOOLBAR_ARRANGE_WINDOWS, L"Arrange windows" },
    };
    return buttons;
}
