#include "app/gui/CWRovanApp.h"

#include <QTimer>

#include <cstdio>
#include <thread>

#include "app/CWRovanPauses.h"
#include "app/CWRovanUIMgrThread.h"
#include "app/gui/CWRovanMainWndw.h"
#include "app/gui/CWRovanUIMgrViews.h"
#include "core/CKAppType.h"
#include "dsp/CKFFTPlanCache.h"
#include "core/CKErrorBoundary.h"
#include "core/CKErrorDlg.h"
#include "core/CKHeapPolicy.h"
#include "core/CKUtf8.h"
#include "core/CWAppDirectories.h"
#include "core/CWAppSettings.h"
#include "core/CWThreadQueue.h"
#include "core/gui/CWQtMainWindowSink.h"
#include "plotting/gui/CWImagePlotDialogs.h"
#include "plotting/gui/CWSpectrumDialogs.h"

namespace {

constexpr int kNumXmtrs = 4;
constexpr int kNumRcvrs = 4;

} // namespace

CWRovanApp::CWRovanApp(CWRovanThreadFactory factory)
    : factory(std::move(factory))
{
}

CWRovanApp::~CWRovanApp()
{
    ExitThreads();
}

bool CWRovanApp::InitInstance()
{
    try {
        CKHeapPolicy::MapLargeBlocks();
        // The transform kit's one-time set-up: the process-wide plan cache.
        CKFFTPlanCache::Instance();
        CKAppType::Initialize();
        CWAppDirectories::Initialize();
        CWAppSettings::Initialize();
    } catch (...) {
        CKError e = CKErrorBoundary::CurrentError();
        e.AddTrace("CWRovanApp::InitInstance");
        CKErrorDlg::ShowError(std::move(e));
        return false;
    }
    CWThreadQueue::SetGUIThread(std::this_thread::get_id());
    CreateMainWindow();
    CreateThreads();
    return true;
}

// The main window exists before any worker, so every ready report finds it;
// so do the plot views, before their threads.
void CWRovanApp::CreateMainWindow()
{
    mainWindow = std::make_unique<CWRovanMainWndw>(registry);
    CWRovanMainWndw* window = mainWindow.get();
    IMainWindowSink::Install(std::make_shared<CWQtMainWindowSink>(
        window, [window](const CWMainWindowMessage& message) { window->OnMainWindowMessage(message); }));
    // The plot windows' own settings dialogs, which their views open by kind.
    CWSpectrumDialogs::Register();
    CWImagePlotDialogs::Register();
    for (int kind = 0; kind < kRovanNumPlotKinds; ++kind)
        for (int set = 0; set < kRovanNumPlotSets; ++set)
            plotViews[kind][set] = factory.makePlotView(static_cast<CWRovanPlotKind>(kind), set + 1,
                window->PlotArea());
    window->show();
}

// Every thread object is made before the first one starts, so that the
// engine is handed all its peers and the user-interface manager's windows
// are built (hidden) before the event loop; the start chain then only starts
// them. A thread enters the registry when it starts.
void CWRovanApp::CreateThreads()
{
    const auto add = [this](CWUIThread*& slot, CWUIThread*& createdSlot, std::unique_ptr<CWUIThread> thread,
                         const std::string& name) {
        createdSlot = thread.get();
        unstarted.push_back({ &slot, std::move(thread), name });
    };
    add(registry.dataMgrThread, created.dataMgrThread, factory.makeDataMgr(), "datamgr");
    add(registry.multiDataMgrThread, created.multiDataMgrThread, factory.makeMultiDataMgr(), "multidatamgr");
    auto uiMgr = std::make_unique<CWRovanUIMgrThread>(kNumXmtrs, kNumRcvrs);
    CWRovanUIMgrViews::Create(*uiMgr, registry, mainWindow.get(), factory.makeSettingsFileView());
    add(registry.uiMgrThread, created.uiMgrThread, std::move(uiMgr), "uimgr");
    add(registry.instrMgrThread, created.instrMgrThread, factory.makeInstrMgr(), "instrmgr");
    const size_t engineEntry = unstarted.size();
    add(registry.engineThread, created.engineThread, nullptr, "engine");
    for (int set = 0; set < kRovanNumPlotSets; ++set)
        for (CWRovanPlotKind kind : CWRovanPlotKinds::kStartOrder)
            add(registry.PlotThread(kind, set), created.PlotThread(kind, set),
                factory.makePlot(kind, set + 1, PlotView(kind, set)), PlotThreadName(kind, set + 1));
    unstarted[engineEntry].thread = factory.makeEngine(created);
    created.engineThread = unstarted[engineEntry].thread.get();
    QTimer::singleShot(0, mainWindow.get(), [this] { StartThread(0); });
}

// Starts one thread, then the next after the pause; the chain stops when
// shutdown has begun.
void CWRovanApp::StartThread(size_t step)
{
    if (step >= unstarted.size() || mainWindow->ShuttingDown())
        return;
    Unstarted& next = unstarted[step];
    next.thread->SetThreadName(next.name);
    next.thread->Start();
    *next.slot = next.thread.get();
    threads.push_back(std::move(next.thread));
    ++threadsStarted;
    QTimer::singleShot(CWRovanPauses::Scaled(std::chrono::milliseconds(250)), mainWindow.get(),
        [this, step] { StartThread(step + 1); });
}

// The plot window's settings prefix without its colon ("PlotSpectrum3"),
// which names its kind and set within the 15 characters a thread name keeps.
std::string CWRovanApp::PlotThreadName(CWRovanPlotKind kind, int plotSet)
{
    std::string prefix = CKUtf8::Encode(CWRovanPlotKinds::SettingsPrefix(kind, plotSet));
    prefix.pop_back();
    return prefix;
}

std::vector<CWUIThread**> CWRovanApp::DeletionOrder()
{
    std::vector<CWUIThread**> order { &registry.dataMgrThread, &registry.multiDataMgrThread, &registry.uiMgrThread,
        &registry.instrMgrThread, &registry.engineThread };
    for (CWRovanPlotKind kind : CWRovanPlotKinds::kChainOrder)
        for (int set = 0; set < kRovanNumPlotSets; ++set)
            order.push_back(&registry.PlotThread(kind, set));
    return order;
}

int CWRovanApp::ExitThreads(std::chrono::milliseconds limit)
{
    for (const auto& thread : threads)
        thread->AnnounceShutdown();
    for (const auto& thread : threads)
        thread->PutMessage(TQMSG_QUIT);
    // Every thread ends before any thread object goes: a thread still in a
    // step may post to or ask any thread it serves with (the engine's
    // disconnect after a failed step, the user-interface manager's
    // requests), which fails at once on an ended thread's object and would
    // write into a deleted one.
    const int left = JoinThreads(limit);
    if (left > 0) {
        // A thread left running may still reach every other one: no thread
        // object is deleted, all are left to the end of the process.
        for (auto& thread : threads)
            (void)thread.release();
        for (Unstarted& entry : unstarted)
            (void)entry.thread.release();
    }
    for (CWUIThread** slot : DeletionOrder()) {
        std::erase_if(threads, [&](const auto& thread) { return thread.get() == *slot; });
        *slot = nullptr;
    }
    threads.clear();
    IMainWindowSink::Install(nullptr);
    // Threads never started have nothing to end.
    unstarted.clear();
    created = {};
    mainWindow.reset();
    return left;
}

// Joins the threads in deletion order, each within limit; returns how many
// are still running.
int CWRovanApp::JoinThreads(std::chrono::milliseconds limit)
{
    int left = 0;
    for (CWUIThread** slot : DeletionOrder()) {
        if (*slot == nullptr || (*slot)->Join(limit))
            continue;
        std::fprintf(stderr, "A worker thread did not end within %lld ms and was left running.\n",
            static_cast<long long>(limit.count()));
        ++left;
    }
    return left;
}
