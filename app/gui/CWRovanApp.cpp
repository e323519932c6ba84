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
#include "core/CKUtf8.h"
#include "core/CWAppDirectories.h"
#include "core/CWAppSettings.h"
#include "core/CWThreadQueue.h"
#include "core/gui/CWQtMainWindowSink.h"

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
    ScheduleThreadStarts();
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
    for (int kind = 0; kind < kRovanNumPlotKinds; ++kind)
        for (int set = 0; set < kRovanNumPlotSets; ++set)
            plotViews[kind][set] = factory.makePlotView(static_cast<CWRovanPlotKind>(kind), set + 1,
                window->PlotArea());
    // The user-interface manager's windows are built here, hidden, so that
    // the start chain only starts threads.
    uiMgrThread = std::make_unique<CWRovanUIMgrThread>(kNumXmtrs, kNumRcvrs);
    CWRovanUIMgrViews::Create(*uiMgrThread, registry, window, factory.makeSettingsFileView());
    window->show();
}

void CWRovanApp::ScheduleThreadStarts()
{
    startSteps.push_back([this] { Start(registry.dataMgrThread, factory.makeDataMgr()); });
    startSteps.push_back([this] { Start(registry.multiDataMgrThread, factory.makeMultiDataMgr()); });
    startSteps.push_back([this] { Start(registry.uiMgrThread, std::move(uiMgrThread)); });
    startSteps.push_back([this] { Start(registry.instrMgrThread, factory.makeInstrMgr()); });
    startSteps.push_back([this] { Start(registry.engineThread, factory.makeEngine(registry)); });
    for (int set = 0; set < kRovanNumPlotSets; ++set) {
        for (CWRovanPlotKind kind : CWRovanPlotKinds::kStartOrder) {
            startSteps.push_back([this, kind, set] {
                Start(registry.PlotThread(kind, set), factory.makePlot(kind, set + 1, PlotView(kind, set)));
            });
        }
    }
    QTimer::singleShot(0, mainWindow.get(), [this] { StartThread(0); });
}

// One step of the chain, then the next after the pause; the chain stops when
// shutdown has begun.
void CWRovanApp::StartThread(size_t step)
{
    if (step >= startSteps.size() || mainWindow->ShuttingDown())
        return;
    startSteps[step]();
    QTimer::singleShot(CWRovanPauses::Scaled(std::chrono::milliseconds(250)), mainWindow.get(),
        [this, step] { StartThread(step + 1); });
}

void CWRovanApp::Start(CWUIThread*& slot, std::unique_ptr<CWUIThread> thread)
{
    thread->Start();
    slot = thread.get();
    threads.push_back(std::move(thread));
    ++threadsStarted;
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
        thread->PutMessage(TQMSG_QUIT);
    int left = 0;
    for (CWUIThread** slot : DeletionOrder()) {
        CWUIThread* thread = *slot;
        if (thread == nullptr)
            continue;
        auto owned = std::find_if(threads.begin(), threads.end(), [&](const auto& t) { return t.get() == thread; });
        if (thread->Join(limit)) {
            threads.erase(owned);
        } else {
            // Deleting a running thread's object would pull it from under the
            // thread: it is left to the end of the process.
            std::fprintf(stderr, "A worker thread did not end within %lld ms and was left running.\n",
                static_cast<long long>(limit.count()));
            owned->release();
            threads.erase(owned);
            ++left;
        }
        *slot = nullptr;
    }
    IMainWindowSink::Install(nullptr);
    mainWindow.reset();
    return left;
}
