/*
 * Fills a CWRovanThreadFactory with the program's concrete threads. These are the data managers,
 * an instrument manager and an engine sized for four transmitters and four receivers, and one plot
 * window and thread per plot kind and set. The engine is built last from the registry, taking the
 * other threads as peers, and the settings file chooser is added too. Each plot view is created
 * hidden in the MDI area, and its plot thread is wired to it both ways.
 */
#include "app/gui/CWRovanThreadFactory.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/CWRovanEngineThread.h"
#include "app/CWRovanThreadRegistry.h"
#include "app/gui/CWRovanIcons.h"
#include "app/gui/CWRovanSettingsFileChooser.h"
#include "instrument/CWInstrIIOPolydyneMgrThread.h"
#include "iqfiles/CWDataMgrThread.h"
#include "iqfiles/CWMultiDataMgrThread.h"
#include "plotting/CWUIPlotCorrThread.h"
#include "plotting/CWUIPlotIQThread.h"
#include "plotting/CWUIPlotPersSpecThread.h"
#include "plotting/CWUIPlotSpectrumThread.h"
#include "plotting/CWUIPlotSpgmThread.h"
#include "plotting/gui/CWPlotHost.h"

namespace {

// The same counts go to both the instrument manager and the engine.
constexpr int kNumXmtrs = 4;
constexpr int kNumRcvrs = 4;

// A plot set's window of one kind in the plot area, hidden, with its title
// and the program's icon.
QMdiSubWindow* MakePlotView(CWRovanPlotKind kind, int plotSet, QMdiArea* area)
{
    auto* view = new CWPlotHost(QString::fromStdWString(CWRovanPlotKinds::Title(kind, plotSet)),
        CWRovanIcons::AppIcon());
    area->addSubWindow(view);
    // The window is hidden right after being added to the area, so no plot window appears until it
    // is shown.
    view->hide();
    return view;
}

// The thread that owns a plot set's window of one kind, wired to its view:
// the thread publishes through the view's channel and the view posts the
// user's input to the thread's inbox.
std::unique_ptr<CWUIPlotThread> MakePlotThread(CWRovanPlotKind kind, int plotSet, QMdiSubWindow* view)
{
    // The static_cast assumes view is a CWPlotHost, which is what MakePlotView creates.
    auto* host = static_cast<CWPlotHost*>(view);
    std::wstring title = CWRovanPlotKinds::Title(kind, plotSet);
    std::unique_ptr<CWUIPlotThread> thread;
    // Each plot kind gets its own thread class, and every one receives the title and the view's
    // channel to publish through.
    switch (kind) {
    case CWRovanPlotKind::TimeDomain:
        thread = std::make_unique<CWUIPlotIQThread>(std::move(title), host->Channel());
        break;
    case CWRovanPlotKind::Spectrum:
        thread = std::make_unique<CWUIPlotSpectrumThread>(std::move(title), host->Channel());
        break;
    case CWRovanPlotKind::PersSpec:
        thread = std::make_unique<CWUIPlotPersSpecThread>(std::move(title), host->Channel());
        break;
    case CWRovanPlotKind::Spgm:
        thread = std::make_unique<CWUIPlotSpgmThread>(std::move(title), host->Channel());
        break;
    case CWRovanPlotKind::Find:
        thread = std::make_unique<CWUIPlotCorrThread>(std::move(title), host->Channel());
        break;
    }
    // Setting the inbox once the thread exists completes the two-way link: user input posted by
    // the host reaches this thread.
    host->SetInbox(thread->Inbox());
    return thread;
}

// The engine's peers: every other thread, and the main window's sink.
CWRovanEnginePeers EnginePeersOf(const CWRovanThreadRegistry& threads)
{
    CWRovanEnginePeers peers;
    peers.instrMgrThread = threads.instrMgrThread;
    peers.dataMgrThread = threads.dataMgrThread;
    peers.multiDataMgrThread = threads.multiDataMgrThread;
    // Every plot set contributes one thread of each of the five kinds, looked up in the registry
    // by kind and set.
    for (int set = 0; set < kRovanNumPlotSets; ++set) {
        peers.plotIQThreads[set] = threads.PlotThread(CWRovanPlotKind::TimeDomain, set);
        peers.plotSpectrumThreads[set] = threads.PlotThread(CWRovanPlotKind::Spectrum, set);
        peers.plotPersSpecThreads[set] = threads.PlotThread(CWRovanPlotKind::PersSpec, set);
        peers.plotSpgmThreads[set] = threads.PlotThread(CWRovanPlotKind::Spgm, set);
        peers.plotCorrThreads[set] = threads.PlotThread(CWRovanPlotKind::Find, set);
    }
    // The sink is whatever is installed at the moment the engine is built.
    peers.mainWindow = IMainWindowSink::Installed();
    return peers;
}

} // namespace

CWRovanThreadFactory CWRovanThreadFactory::Program()
{
    CWRovanThreadFactory factory;
    factory.makeDataMgr = [] { return std::make_unique<CWDataMgrThread>(std::make_unique<CKDataMgr>()); };
    factory.makeMultiDataMgr = [] {
        return std::make_unique<CWMultiDataMgrThread>(std::make_unique<CKMultiDataMgr>());
    };
    factory.makeInstrMgr = [] { return std::make_unique<CWInstrIIOPolydyneMgrThread>(kNumXmtrs, kNumRcvrs); };
    // makeEngine needs the registry, so the engine's peers are read from the threads already
    // registered when it is called.
    factory.makeEngine = [](const CWRovanThreadRegistry& threads) {
        return std::make_unique<CWRovanEngineThread>(kNumXmtrs, kNumRcvrs, EnginePeersOf(threads));
    };
    factory.makePlotView = MakePlotView;
    factory.makePlot = MakePlotThread;
    // The chooser is constructed inside this lambda, and its constructor is meant for the GUI
    // thread, so makeSettingsFileView must run there.
    factory.makeSettingsFileView = [] { return std::make_shared<CWRovanSettingsFileChooser>(); };
    return factory;
}
