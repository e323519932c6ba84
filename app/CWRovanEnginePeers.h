#pragma once

#include <array>
#include <memory>
#include <utility>

#include "core/IMainWindowSink.h"

class CWUIThread;

// The threads the engine talks to, and where it posts its main-window
// messages. The application creates every thread object first, fills this
// record and hands it to the engine thread before starting it; the threads
// named here must outlive the engine thread's loop.
//
// Index k of each plot array is plot set k+1, which shows receiver k.
struct CWRovanEnginePeers {
    static constexpr int kPlotSets = 4;
    using PlotThreads = std::array<CWUIThread*, kPlotSets>;

    CWUIThread* instrMgrThread = nullptr;      // CWInstrIIOPolydyneMgrThread
    CWUIThread* dataMgrThread = nullptr;       // CWDataMgrThread: the find-signal reference
    CWUIThread* multiDataMgrThread = nullptr;  // CWMultiDataMgrThread: the transmitters' files
    PlotThreads plotIQThreads{};               // time domain (PLOT_PARAM_)
    PlotThreads plotSpectrumThreads{};         // spectrum (SPECTRUM_PARAM_)
    PlotThreads plotPersSpecThreads{};         // persistence spectrum (PLOT_PARAM_)
    PlotThreads plotSpgmThreads{};             // spectrogram (PLOT_PARAM_)
    PlotThreads plotCorrThreads{};             // find-signal correlation (PLOT_PARAM_)
    // Status texts and the settings chain's answers; without one they are dropped.
    std::shared_ptr<IMainWindowSink> mainWindow;

    void PostToMainWindow(CWMainWindowMessage message) const
    {
        if (mainWindow)
            mainWindow->PostMessage(std::move(message));
    }
};
