#pragma once

#include <functional>
#include <memory>

#include "app/CWRovanPlotKinds.h"
#include "app/CWRovanUIMgrWindow.h"

class CWUIThread;
class QMdiArea;
class QMdiSubWindow;
struct CWRovanThreadRegistry;

// How the application makes each kind of worker thread and plot view. The
// application calls these in its start-up order; Program() gives the
// program's own classes, and tests replace what they stand in for.
struct CWRovanThreadFactory {
    // The two data managers and the instrument manager (4 transmitters, 4 receivers).
    std::function<std::unique_ptr<CWUIThread>()> makeDataMgr;
    std::function<std::unique_ptr<CWUIThread>()> makeMultiDataMgr;
    std::function<std::unique_ptr<CWUIThread>()> makeInstrMgr;
    // The engine, made last and handed every other thread (made, not yet
    // started) as its peers.
    std::function<std::unique_ptr<CWUIThread>(const CWRovanThreadRegistry&)> makeEngine;
    // A plot set's window of one kind, created hidden in the plot area
    // before any plot thread starts (plotSet is 1-based), and the thread
    // that owns it.
    std::function<QMdiSubWindow*(CWRovanPlotKind, int plotSet, QMdiArea*)> makePlotView;
    std::function<std::unique_ptr<CWUIThread>(CWRovanPlotKind, int plotSet, QMdiSubWindow* view)> makePlot;
    // The Save Settings and Recall Settings file dialogs (made on the GUI thread).
    std::function<std::shared_ptr<IRovanSettingsFileView>()> makeSettingsFileView;

    static CWRovanThreadFactory Program();
};
