#pragma once

#include <functional>
#include <memory>

#include "core/IMainWindowSink.h"
#include "core/gui/CWQtGuiDispatcher.h"

class QObject;

// Delivers main-window messages posted from any thread to the main window's
// handler on the GUI thread, in the order each thread posted them. Posting
// never waits; messages that arrive once the window is gone are dropped.
//
//     IMainWindowSink::Install(std::make_shared<CWQtMainWindowSink>(
//         this, [this](const CWMainWindowMessage& m) { OnMainWindowMessage(m); }));
//
// Create it on the GUI thread.
class CWQtMainWindowSink : public IMainWindowSink
{
public:
    using Handler = std::function<void(const CWMainWindowMessage&)>;

    CWQtMainWindowSink(QObject* mainWindow, Handler handler);

    void PostMessage(CWMainWindowMessage message) override;

private:
    CWQtGuiDispatcher dispatcher;
    std::shared_ptr<const Handler> handler;
};
