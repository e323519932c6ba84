/*
 * Holds the main window's menu, the device items for its Instrument popup, and its toolbar buttons
 * as static tables. Each table is built on first call and returned by reference, so callers can
 * keep the reference until the program exits.
 */
#include "resources/CKMainMenu.h"

const std::vector<CKMenuPopup>& CKMainMenu::Menu()
{
    // Entries with id 0 and empty text are separators. The Instrument popup ends with one, so the
    // device items appended after Connect stand apart from it.
    static const std::vector<CKMenuPopup> menu {
        { L"File",
            { { ID_FILE_SAVE_SETTINGS, L"Save Settings..." },
                { ID_FILE_SAVE_STARTUP_SETTINGS, L"Save Startup Settings" }, { 0, L"" },
                { ID_FILE_RECALL_SETTINGS, L"Recall Settings..." },
                { ID_FILE_RECALL_STARTUP_SETTINGS, L"Recall StartupSettings..." }, { 0, L"" },
                { ID_FILE_EXIT, L"Exit" } } },
        { L"Processing",
            { { ID_PROCESSING_XMTR_PROC, L"Transmitter Processing..." },
                { ID_PROCESSING_RCVR_PROC, L"Receiver Processing..." }, { 0, L"" },
                { ID_PROCESSING_FIND_SIGNAL, L"Find Signal..." } } },
        { L"Instrument", { { ID_INSTRUMENT_CONNECT, L"Connect..." }, { 0, L"" } } },
        { L"Windows",
            { { ID_WINDOWS_ACTIVE_WINDOWS, L"Active Windows..." }, { 0, L"" },
                { ID_WINDOWS_SHOW_PLOT_TOOLBARS, L"Show Plot Toolbars" },
                { ID_WINDOWS_HIDE_PLOT_TOOLBARS, L"Hide Plot Toolbars" } } },
        { L"Help", { { ID_HELP_ABOUT, L"About..." } } },
    };
    return menu;
}

const std::vector<CKMenuItem>& CKMainMenu::DeviceItems()
{
    // The ids here do not rise with position (32813, 32816, 32801, ...), so the list's order, not
    // id order, fixes the sequence of items.
    static const std::vector<CKMenuItem> items {
        { ID_INSTRUMENT_AD9361, L"AD9361 (and PLUTO) Control..." },
        { ID_INSTRUMENT_AD9371, L"AD9371 Control..." },
        { ID_INSTRUMENT_ADRV9009, L"ADRV9009 Control..." },
        { ID_INSTRUMENT_FMCDAQ2, L"FMCDAQ2 Control..." },
        { ID_INSTRUMENT_AD9081, L"AD9081 Control..." },
        { ID_INSTRUMENT_AD9082, L"AD9082 Control..." },
        { ID_INSTRUMENT_AD9172, L"AD9172 Control..." },
    };
    return items;
}

const std::vector<CKToolbarButton>& CKMainMenu::Toolbar()
{
    // The zero-id entry separates the three run controls from Arrange windows, and the texts serve
    // as tool tips.
    static const std::vector<CKToolbarButton> buttons {
        { ID_TOOLBAR_START, L"Start" },
        { ID_TOOLBAR_PAUSE, L"Pause" },
        { ID_TOOLBAR_STOP, L"Stop" },
        { 0, L"" },
        { ID_TOOLBAR_ARRANGE_WINDOWS, L"Arrange windows" },
    };
    return buttons;
}
