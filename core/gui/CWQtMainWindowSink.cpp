/*
 * Wraps each message with the shared handler and posts it through a dispatcher on the main window.
 */
#include "core/gui/CWQtMainWindowSink.h"

CWQtMainWindowSink::CWQtMainWindowSink(QObject* mainWindow, Handler handler)
    : dispatcher(mainWindow)
    , handler(std::make_shared<const Handler>(std::move(handler)))
{
}

void CWQtMainWindowSink::PostMessage(CWMainWindowMessage message)
{
    // Each queued closure copies only the pointer to the handler, not the handler itself.
    dispatcher.Post([handler = handler, message = std::move(message)] { (*handler)(message); });
}
