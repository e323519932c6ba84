#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "app/CWRovanBlockHandOver.h"
#include "app/CWRovanEnginePeers.h"
#include "core/CKCArrayTD.h"
#include "instrument/CKInstrIIOPolydyneSettings.h"
#include "iqfiles/CKIQFileInfo.h"

class CKAppSettings;
class CKCorrRcvrMgr;
class CKIQDataRecord;
class CKSampleRateMgr;
class CKSampleRateMgrSettings;
class CWGetSetData;

// Run states of the engine.
enum : int {
    ENGINE_STATE_START = 1,    // prepares the run and counts the enabled channels
    ENGINE_STATE_SETUP = 2,    // file information, board model, connect, plot clears, reference
    ENGINE_STATE_RUN = 3,      // transmit once, then acquire, process, correlate and plot, cycle after cycle
    ENGINE_STATE_STOP = 4,     // disconnects
    ENGINE_STATE_STOPPED = 5,  // idle
};

// The run loop of the instrument. Each call of Execute does one step of the
// state machine; the engine thread calls it once per continue message, so
// that requests to the engine are served between steps. The engine owns the
// processing chain of every transmitter and receiver and the find-signal
// correlators; the board and the files belong to the threads it asks (the
// peers). Used by the engine thread only.
class CWRovanEngine
{
public:
    CWRovanEngine(int numXmtrs, int numRcvrs, const CWRovanEnginePeers& peers);
    ~CWRovanEngine();
    CWRovanEngine(const CWRovanEngine&) = delete;
    CWRovanEngine& operator=(const CWRovanEngine&) = delete;

    // One step; false when stepping must stop (paused at the end of a cycle,
    // or stopped). An error disconnects the board, clears the status bar,
    // ends the run and goes on to the caller.
    bool Execute();

    // The ENGINE_PARAM_ requests. Errors leave with "CWRovanEngine::GetParam"
    // or "CWRovanEngine::SetParam".
    void GetParam(CWGetSetData* request);
    void SetParam(CWGetSetData* request);

    // "Processing:Find signal", then "Xmtr:%d:" and "Rcvr:%d:" before each
    // chain's "SampleRateMgr:" keys. A recall passes one working record from
    // channel to channel, so that a key missing for one channel takes the
    // previous channel's value.
    void SaveSettings(CKAppSettings* settings);
    void RecallSettings(CKAppSettings* settings);

    void PostClearStatusText();
    // A null or empty text posts nothing. Pane 0: the board model; 1: the connection.
    void PostStatusText(const wchar_t* text, int pane);

    // What the engine thread's queue messages do.
    void BeginRun();                              // state 1, from any state
    void RequestStop() { stopRequest = true; }    // acted on at the end of the cycle
    void SetPaused(bool value) { paused = value; }

    int GetState() const { return state; }
    // Waits for the plots to answer the blocks still handed to them (before
    // the engine goes; errors no longer matter then).
    void LetGoOfPlots() { plotHandOver.DropAll(); }

private:
    void StepStart();
    void StepSetup();
    // The step of the current state; false when the engine rests.
    bool Step();
    bool StepRun();
    bool StepEndOfCycle();
    void StepStop();
    void EndRun();

    void GetXmtrFileInfo();
    void SetFreqShiftFirst(std::vector<std::unique_ptr<CKSampleRateMgr>>& chains, bool value);
    void ShowModelConnectAndClearPlots();
    void ReadFindSignalFile();
    void ReadXmtrFiles();
    void ProcessXmtrWaveforms();
    void SendXmtrWaveforms();
    void AcquireBlocks();
    void ProcessRcvrBlocks();
    void CorrelateRcvrBlocks();
    void ShowConnectionOnce();
    void PlotBlock(int k);
    bool HasBlock(int k) const;
    bool AnyXmtrOn() const { return numActiveXmtrs > 0; }

    CKSampleRateMgr& Chain(int paramId, int index);
    CWUIThread& Peer(CWUIThread* thread) const;

    bool findSignalOn = false;
    bool connectionShown = false;
    std::vector<bool> xmtrOn;
    std::vector<bool> rcvrOn;
    std::vector<bool> xmtrDataNew;
    int numXmtrs;
    int numRcvrs;
    int numActiveXmtrs = 0;
    int numActiveRcvrs = 0;
    bool reSetup = false;
    bool paused = false;
    bool stopRequest = false;
    int state = ENGINE_STATE_STOPPED;
    int step = 0;
    std::array<wchar_t, 260> statusText {};
    std::vector<std::optional<CKIQFileInfo>> xmtrFileInfo;
    std::optional<CKIQFileInfo> findFileInfo;
    std::vector<std::unique_ptr<CKIQDataRecord>> xmtrData;
    std::unique_ptr<CKIQDataRecord> findData;
    std::vector<std::unique_ptr<CKCArrayTD>> xmtrArray;
    // The receiver's block of this cycle: the one the instrument manager
    // shared, or the receive chain's output; null when none came. Shared
    // with the plots, so never changed.
    std::vector<std::shared_ptr<const CKCArrayTD>> rcvrArray;
    CWRovanBlockHandOver plotHandOver;
    std::vector<std::unique_ptr<CKCorrRcvrMgr>> corrMgr;
    std::vector<std::unique_ptr<CKSampleRateMgr>> xmtrProc;
    std::vector<std::unique_ptr<CKSampleRateMgr>> rcvrProc;
    std::optional<CKInstrIIOPolydyneSettings> instrSettings;
    CWRovanEnginePeers peers;
};
