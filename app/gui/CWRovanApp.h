#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/CWRovanThreadRegistry.h"
#include "app/gui/CWRovanThreadFactory.h"

class CWRovanMainWndw;
class CWRovanUIMgrThread;
class CWUIThread;
class QMdiSubWindow;

// The application object: starts the program and, at exit, ends its threads.
//
// InitInstance (on the GUI thread, with the QApplication existing) sets up
// the edition identity, the user's folder and the settings file name,
// creates the main window and the plot views (hidden), makes the twenty-five
// worker thread objects (and the user-interface manager's windows, hidden),
// and then, once the event loop runs, starts the threads one at a time,
// 250 ms apart, on a timer chain: the data manager, the multi-file
// data manager, the user-interface manager, the instrument manager, the
// engine, then for plot sets 1 to 4 the time-domain, persistence,
// spectrogram, spectrum and find-signal threads. The GUI never sleeps.
//
// The destructor (after the event loop has ended) asks every thread to quit
// and ends them in the order data manager, multi-file data manager,
// user-interface manager, instrument manager, engine, then the time-domain
// threads 1-4, persistence 1-4, spectrum 1-4, spectrogram 1-4 and
// find-signal 1-4: each is joined within the time limit, and once all have
// ended their objects are deleted in the same order. A thread that does not
// end is reported; then no thread object is deleted, since the thread left
// running may still reach any of them.
class CWRovanApp
{
public:
    explicit CWRovanApp(CWRovanThreadFactory factory = CWRovanThreadFactory::Program());
    ~CWRovanApp();
    CWRovanApp(const CWRovanApp&) = delete;
    CWRovanApp& operator=(const CWRovanApp&) = delete;

    // False when start-up cannot go on (the error has been shown).
    bool InitInstance();

    // Ends every thread as the destructor does; returns how many did not end
    // within limit each. The main window is deleted after the threads.
    int ExitThreads(std::chrono::milliseconds limit = kJoinLimit);

    CWRovanMainWndw* MainWindow() const { return mainWindow.get(); }
    const CWRovanThreadRegistry& Registry() const { return registry; }
    int ThreadsStarted() const { return threadsStarted; }
    QMdiSubWindow* PlotView(CWRovanPlotKind kind, int setIndex) const
    {
        return plotViews[static_cast<int>(kind)][setIndex];
    }

    static constexpr std::chrono::milliseconds kJoinLimit { 5000 };

private:
    // A thread made and not yet started, with its registry slot.
    struct Unstarted {
        CWUIThread** slot;
        std::unique_ptr<CWUIThread> thread;
        std::string name;
    };

    void CreateMainWindow();
    void CreateThreads();
    void StartThread(size_t step);
    std::vector<CWUIThread**> DeletionOrder();
    int JoinThreads(std::chrono::milliseconds limit);
    static std::string PlotThreadName(CWRovanPlotKind kind, int plotSet);

    CWRovanThreadFactory factory;
    // The threads that have started; read by the main window and the
    // user-interface manager.
    CWRovanThreadRegistry registry;
    // Every thread made, started or not: the engine's peers.
    CWRovanThreadRegistry created;
    std::vector<std::unique_ptr<CWUIThread>> threads;  // started, in start order
    std::unique_ptr<CWRovanMainWndw> mainWindow;
    std::array<std::array<QMdiSubWindow*, kRovanNumPlotSets>, kRovanNumPlotKinds> plotViews {};
    std::vector<Unstarted> unstarted;  // in start order; emptied entries have started
    int threadsStarted = 0;
};
