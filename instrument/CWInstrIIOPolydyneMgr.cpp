/*
 * Posts each non-empty progress text to the main window as a status-text message for pane 2.
 */
#include "instrument/CWInstrIIOPolydyneMgr.h"

#include "core/IMainWindowSink.h"

void CWInstrIIOPolydyneMgr::SetStatusText(const wchar_t* text)
{
    if (text == nullptr || *text == L'\0')
        return;
    CWMainWindowMessage message;
    message.message = WMU_STATUS_TEXT;
    message.pane = 2;
    message.text = text;
    IMainWindowSink::Post(std::move(message));
}
