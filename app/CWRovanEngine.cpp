/*
 * Runs the transmit and receive cycle as a state machine that advances one step per Execute call.
 * START reads the instrument settings and decides which transmitters and receivers are on. SETUP
 * fetches transmitter file info, sets each chain's shift order, connects, clears the plots and may
 * load the find-signal reference. RUN reads, processes and sends waveforms, acquires blocks,
 * processes and correlates them, and hands them to the plot threads through plotHandOver; STOP
 * collects the plots and disconnects. A find-signal change sets reSetup, which sends the engine
 * back to START at the next Execute.
 */
#include "app/CWRovanEngine.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "app/CWRovanEngineParams.h"
#include "core/CKAppSettings.h"
#include "core/CKCFormat.h"
#include "core/CKError.h"
#include "core/CKErrorBoundary.h"
#include "core/CWUIThread.h"
#include "dsp/CKCorrRcvrMgr.h"
#include "dsp/CKSampleRateMgr.h"
#include "dsp/CKSampleRateMgrSettings.h"
#include "instrument/CKInstrADI.h"
#include "instrument/CWInstrIIOPolydyneMgrThread.h"
#include "iqfiles/CKDataMgr.h"
#include "iqfiles/CKIQDataRecord.h"
#include "iqfiles/CKMultiDataMgr.h"
#include "core/CKTraced.h"
#include "plotting/CWUIPlotParams.h"

namespace {

constexpr const char* kNullInput = "Null pointer to input data.";

// Steps of the set-up and run states.
enum SetupStep {
    // Values start at 1; StepStart sets setupXmtrFileInfo as the first step.
    setupXmtrFileInfo = 1,
    setupXmtrFreqShiftFirst = 2,
    setupIdle = 3,              // a step with nothing to do
    setupConnect = 4,
    setupRcvrFreqShiftFirst = 5,
    setupFindSignal = 6,
};

enum RunStep {
    // runEndOfCycle is reached through the default case of StepRun.
    runReadXmtrFiles = 1,
    runProcessXmtrs = 2,
    runTransmit = 3,
    runAcquire = 4,
    runProcessRcvrs = 5,
    runCorrelate = 6,
    runEndOfCycle = 7,
};

// Whether any of the ten processing switches of a chain is on.
bool AnyProcessingOn(const CKSampleRateMgrSettings& s)
{
    // When every switch is off, AcquireBlocks plots the received block as it came, and
    // ProcessRcvrBlocks skips that receiver.
    return s.interpolationOn || s.decimationOn || s.arbResampleOn || s.freqShiftOn || s.timeShiftOn
        || s.phaseAdjustOn || s.filterOn || s.gainAdjustOn || s.noiseOn || s.samplesLimitOn;
}

// Creates the object, or resets the one there is.
template <class T, class Reset>
void CreateOrReset(std::unique_ptr<T>& object, Reset reset)
{
    // Resets through a member-function pointer, so an existing object is reused rather than
    // replaced.
    if (object)
        (object.get()->*reset)();
    else
        object = std::make_unique<T>();
}

void AllOff(std::vector<bool>& flags)
{
    std::fill(flags.begin(), flags.end(), false);
}

} // namespace

CWRovanEngine::CWRovanEngine(int numXmtrs, int numRcvrs, const CWRovanEnginePeers& peers)
    : numXmtrs(numXmtrs)
    , numRcvrs(numRcvrs)
    , peers(peers)
{
    if (numXmtrs < 0)
        throw CKError("Invalid transmitter index.");
    // A receiver index also indexes the peers' per-set plot threads, so it is bounded by
    // kPlotSets.
    if (numRcvrs < 0 || numRcvrs > CWRovanEnginePeers::kPlotSets)
        throw CKError("Invalid receiver index.");
    // Every per-channel vector is sized here and never resized, which keeps indexes by t and k in
    // range elsewhere. Arrays, records and correlators start null and are created in StepStart.
    xmtrOn.resize(numXmtrs);
    xmtrDataNew.resize(numXmtrs);
    xmtrFileInfo.resize(numXmtrs);
    xmtrData.resize(numXmtrs);
    xmtrArray.resize(numXmtrs);
    rcvrOn.resize(numRcvrs);
    rcvrArray.resize(numRcvrs);
    corrMgr.resize(numRcvrs);
    for (int t = 0; t < numXmtrs; ++t)
        xmtrProc.push_back(std::make_unique<CKSampleRateMgr>());
    for (int k = 0; k < numRcvrs; ++k)
        rcvrProc.push_back(std::make_unique<CKSampleRateMgr>());
}

CWRovanEngine::~CWRovanEngine() = default;

void CWRovanEngine::BeginRun()
{
    state = ENGINE_STATE_START;
    step = 0;
}

bool CWRovanEngine::Execute()
{
    try {
        // reSetup counts only in SETUP or RUN. Returning true tells the caller there is more to
        // do, and the next call runs START.
        if ((state == ENGINE_STATE_SETUP || state == ENGINE_STATE_RUN) && reSetup) {
            reSetup = false;
            BeginRun();
            return true;
        }
        const bool more = Step();
        // Between the steps of a running cycle the plots may sleep on the
        // blocks they were given (AcquireBlocks wakes them); never while
        // the engine rests.
        if (!more || state != ENGINE_STATE_RUN)
            plotHandOver.Wake();
        return more;
    } catch (...) {
        CKError e = CKErrorBoundary::CurrentError();
        EndRun();
        e.AddTrace("CWRovanEngine::Execute");
        throw e;
    }
}

bool CWRovanEngine::Step()
{
    switch (state) {
    case ENGINE_STATE_START:
        StepStart();
        return true;
    case ENGINE_STATE_SETUP:
        StepSetup();
        return true;
    case ENGINE_STATE_RUN:
        return StepRun();
    case ENGINE_STATE_STOP:
        StepStop();
        return true;
    // STOPPED, or any other state, has no step, and false tells the caller to stop calling.
    default:
        return false;
    }
}

// An error ends the run at once: the board is let go and the status bar
// cleared, so that nothing claims a run that is not there.
void CWRovanEngine::EndRun()
{
    plotHandOver.DropAll();
    PostClearStatusText();
    // Tests the pointer directly instead of calling Peer, so ending a run never throws on a
    // missing peer.
    if (peers.instrMgrThread)
        peers.instrMgrThread->PutMessage(TQMSG_INSTR_DISCONNECT);
    for (auto& block : rcvrArray)
        block.reset();
    state = ENGINE_STATE_STOPPED;
}

void CWRovanEngine::StepStart()
{
    for (auto& block : rcvrArray)
        block.reset();
    for (int t = 0; t < numXmtrs; ++t) {
        CreateOrReset(xmtrArray[t], &CKCArrayTD::Clear);
        CreateOrReset(xmtrData[t], &CKIQDataRecord::Reset);
    }
    // The find-signal record is kept across runs. Correlators are created only while find signal
    // is on; otherwise existing ones are only reset.
    if (findSignalOn) {
        if (!findData)
            findData = std::make_unique<CKIQDataRecord>();
        for (auto& correlator : corrMgr)
            CreateOrReset(correlator, &CKCorrRcvrMgr::Reset);
    } else {
        for (auto& correlator : corrMgr) {
            if (correlator)
                correlator->Reset();
        }
    }

    instrSettings = Peer(peers.instrMgrThread)
        .GetParamRecord<CKInstrIIOPolydyneSettings>(INSTRMGR_PARAM_SETTINGS, 0, GSD_TYPE_VOID_PTR);
    const auto& xmtrs = instrSettings->xmtrs;
    const auto& rcvrs = instrSettings->rcvrs;
    numActiveXmtrs = 0;
    for (int t = 0; t < numXmtrs; ++t) {
        // A transmitter beyond the settings' list counts as off. For example, with 4 transmitters
        // and 2 listed, transmitters 2 and 3 are off.
        xmtrOn[t] = t < static_cast<int>(xmtrs.size()) && xmtrs[t].on;
        numActiveXmtrs += xmtrOn[t] ? 1 : 0;
    }
    numActiveRcvrs = 0;
    for (int k = 0; k < numRcvrs; ++k) {
        rcvrOn[k] = k < static_cast<int>(rcvrs.size()) && rcvrs[k].on;
        numActiveRcvrs += rcvrOn[k] ? 1 : 0;
    }
    // Throwing here goes through Execute's handler, which ends the run.
    if (numActiveXmtrs + numActiveRcvrs == 0)
        throw CKError("No transmitters or receivers are active. At least one must be active.");

    PostClearStatusText();
    reSetup = false;
    paused = false;
    connectionShown = false;
    stopRequest = false;
    state = ENGINE_STATE_SETUP;
    step = setupXmtrFileInfo;
}

void CWRovanEngine::StepSetup()
{
    switch (step) {
    case setupXmtrFileInfo:
        // With every transmitter off, the file and transmit-shift steps are skipped.
        if (!AnyXmtrOn()) {
            step = setupConnect;
            return;
        }
        GetXmtrFileInfo();
        step = setupXmtrFreqShiftFirst;
        return;
    case setupXmtrFreqShiftFirst:
        SetFreqShiftFirst(xmtrProc, false);
        step = setupIdle;
        return;
    case setupIdle:
        step = setupConnect;
        return;
    case setupConnect:
        ShowModelConnectAndClearPlots();
        step = setupRcvrFreqShiftFirst;
        return;
    case setupRcvrFreqShiftFirst:
        SetFreqShiftFirst(rcvrProc, true);
        // Without find signal, the switch falls through to RUN in this same call.
        if (findSignalOn) {
            step = setupFindSignal;
            return;
        }
        break;
    case setupFindSignal:
        ReadFindSignalFile();
        break;
    }
    // Reached after the receiver shift step or after the find-signal file is read.
    state = ENGINE_STATE_RUN;
    step = runReadXmtrFiles;
}

bool CWRovanEngine::StepRun()
{
    // The transmitters' steps wait for other threads or compute: the plots
    // compute meanwhile.
    if (step < runAcquire && AnyXmtrOn())
        plotHandOver.Wake();
    switch (step) {
    case runReadXmtrFiles:
        // With no transmitter on, the cycle goes straight to acquisition.
        if (!AnyXmtrOn()) {
            step = runAcquire;
            return true;
        }
        ReadXmtrFiles();
        step = runProcessXmtrs;
        return true;
    case runProcessXmtrs:
        if (AnyXmtrOn())
            ProcessXmtrWaveforms();
        step = AnyXmtrOn() ? runTransmit : runAcquire;
        return true;
    case runTransmit:
        if (AnyXmtrOn())
            SendXmtrWaveforms();
        step = runAcquire;
        return true;
    case runAcquire:
        AcquireBlocks();
        step = runProcessRcvrs;
        return true;
    case runProcessRcvrs:
        ProcessRcvrBlocks();
        step = findSignalOn ? runCorrelate : runEndOfCycle;
        return true;
    case runCorrelate:
        CorrelateRcvrBlocks();
        step = runEndOfCycle;
        return true;
    default:
        return StepEndOfCycle();
    }
}

bool CWRovanEngine::StepEndOfCycle()
{
    // Returns false with the step unchanged, so a later Execute checks again. Execute's Wake then
    // lets the plots finish the blocks they hold.
    if (paused)
        return false;
    // A stop request counts only at the end of a full cycle.
    if (stopRequest) {
        stopRequest = false;
        state = ENGINE_STATE_STOP;
    } else {
        // The next cycle starts at processing, not reading, so files are read once per run. Their
        // waveforms are recomputed only when their settings change.
        step = runProcessXmtrs;
    }
    return true;
}

void CWRovanEngine::StepStop()
{
    // A run ends once every plot has taken its last block.
    plotHandOver.CollectAll();
    Peer(peers.instrMgrThread).PutMessage(TQMSG_INSTR_DISCONNECT);
    PostClearStatusText();
    for (auto& block : rcvrArray)
        block.reset();
    state = ENGINE_STATE_STOPPED;
}

void CWRovanEngine::GetXmtrFileInfo()
{
    // Clears the flags and infos first, so a transmitter that is off has no file info left from an
    // earlier run.
    AllOff(xmtrDataNew);
    for (auto& info : xmtrFileInfo)
        info.reset();
    for (int t = 0; t < numXmtrs; ++t) {
        if (xmtrOn[t]) {
            xmtrFileInfo[t] = Peer(peers.multiDataMgrThread)
                .GetParamRecord<CKIQFileInfo>(MULTIDATAMGR_PARAM_IQ_FILE_INFO, t, GSD_TYPE_FILE_INFO_PTR);
        }
    }
}

// Transmitters shift after their rate changes, receivers before them; a
// chain whose setting changes here runs again.
void CWRovanEngine::SetFreqShiftFirst(std::vector<std::unique_ptr<CKSampleRateMgr>>& chains, bool value)
{
    for (auto& chain : chains) {
        // Works on a copy; the chain gets new settings only when the order differs.
        CKSampleRateMgrSettings settings = *chain->GetSettings();
        if (settings.doFreqShiftFirst == value)
            continue;
        settings.doFreqShiftFirst = value;
        chain->SetSettings(&settings);
        // changed makes ProcessXmtrWaveforms run that transmitter again even without newly read
        // samples.
        chain->changed = true;
    }
}

void CWRovanEngine::ShowModelConnectAndClearPlots()
{
    CWUIThread& instrMgr = Peer(peers.instrMgrThread);
    int model = 0;
    instrMgr.GetParam(INSTRMGR_PARAM_MODEL, 0, model);
    // The model name goes into the statusText buffer, bounded by its size, and is shown in pane 0.
    CKInstrADI::GetModelName(model, statusText.data(), static_cast<int>(statusText.size()));
    PostStatusText(statusText.data(), 0);
    instrMgr.PutMessage(TQMSG_INSTR_CONNECT);
    for (int k = 0; k < numRcvrs; ++k) {
        // All five plot kinds of every receiver are cleared, whether that receiver is on or off,
        // the correlation plot included.
        for (CWUIThread* plot : {peers.plotIQThreads[k], peers.plotSpectrumThreads[k], peers.plotPersSpecThreads[k],
                 peers.plotSpgmThreads[k], peers.plotCorrThreads[k]})
            Peer(plot).PutMessage(TQMSG_PLOT_CLEAR);
    }
}

void CWRovanEngine::ReadFindSignalFile()
{
    CWUIThread& dataMgr = Peer(peers.dataMgrThread);
    findFileInfo.reset();
    findFileInfo = dataMgr.GetParamRecord<CKIQFileInfo>(DATAMGR_PARAM_FILE_INFO, 0, GSD_TYPE_FILE_INFO_PTR);
    findData->blockRead = false;
    dataMgr.SetParam(DATAMGR_PARAM_READ_FILE_DATA, 0, findData.get());
    for (int k = 0; k < numRcvrs; ++k) {
        if (!rcvrOn[k])
            continue;
        if (!corrMgr[k])
            corrMgr[k] = std::make_unique<CKCorrRcvrMgr>();
        // Each receiver that is on gets the file's samples as its reference. A correlator is
        // created here if StepStart did not create one.
        corrMgr[k]->GetReference()->Set(findData->data.get());
    }
}

void CWRovanEngine::ReadXmtrFiles()
{
    for (int t = 0; t < numXmtrs; ++t) {
        if (!xmtrOn[t])
            continue;
        CKIQDataRecord& record = *xmtrData[t];
        record.blockRead = false;
        record.firstSample = 0;
        // A whole-file read takes every sample whatever the count says.
        record.numSamples = static_cast<int32_t>(
            std::min<int64_t>(xmtrFileInfo[t]->numSamples, std::numeric_limits<int32_t>::max()));
        Peer(peers.multiDataMgrThread).SetParam(MULTIDATAMGR_PARAM_READ_FILE_DATA, t, &record);
        // The array holds the raw samples until processing replaces them, and the new flag makes
        // them be sent.
        xmtrArray[t]->Set(record.data.get());
        xmtrDataNew[t] = true;
    }
}

// Each run starts from the samples read, so that changed settings never
// act on an already processed waveform.
void CWRovanEngine::ProcessXmtrWaveforms()
{
    for (int t = 0; t < numXmtrs; ++t) {
        CKSampleRateMgr& chain = *xmtrProc[t];
        // Skipped when there are neither newly read samples nor changed settings.
        if (!xmtrOn[t] || !(xmtrDataNew[t] || chain.changed))
            continue;
        // Input is always the read samples, never an earlier output.
        chain.input = xmtrData[t]->data.get();
        chain.ComputeAll();
        xmtrArray[t]->Set(chain.GetOutput());
        xmtrDataNew[t] = true;
    }
}

void CWRovanEngine::SendXmtrWaveforms()
{
    CWUIThread& instrMgr = Peer(peers.instrMgrThread);
    bool sent = false;
    for (int t = 0; t < numXmtrs; ++t) {
        // Only new waveforms are sent. Clearing the flag keeps later cycles from sending the same
        // waveform again.
        if (!xmtrOn[t] || !xmtrDataNew[t])
            continue;
        instrMgr.SetParam(INSTRMGR_PARAM_XMTR_DATA, t, xmtrArray[t].get());
        xmtrDataNew[t] = false;
        sent = true;
    }
    // With nothing sent, the transmit request and connection text are skipped.
    if (!sent)
        return;
    bool transmitted = false;
    instrMgr.GetParam(INSTRMGR_PARAM_TRANSMIT_NOW, 0, transmitted);
    ShowConnectionOnce();
}

// The instrument manager shares the block it received. An empty block (a
// receiver the board does not serve) counts as none. The gets of the blocks
// go out with the reception, so that the manager answers them one after the
// other, and the engine waits for the last answer alone: it sleeps and wakes
// once per cycle. While the manager receives, the plots are woken on the
// blocks of the last cycle, and those that had not yet taken their previous
// block get theirs.
void CWRovanEngine::AcquireBlocks()
{
    CWUIThread& instrMgr = Peer(peers.instrMgrThread);
    CWPostedGet acquired;
    std::vector<CWPostedGet> blocks(static_cast<size_t>(numRcvrs));
    // With no receiver on, the wait is on the acquisition request itself.
    const CWPostedGet* last = &acquired;
    {
        // The manager is woken once, when all it is asked waits for it.
        struct WakeOnLeaving {
            CWUIThread& thread;
            // The destructor wakes the manager when the block ends, even when a post throws.
            ~WakeOnLeaving() { thread.WakeOwner(); }
        } wake { instrMgr };
        acquired = instrMgr.PostGetParam(INSTRMGR_PARAM_ACQUIRE_NOW, 0, false);
        for (int k = 0; k < numRcvrs; ++k) {
            if (rcvrOn[k]) {
                blocks[k] = instrMgr.PostGetParam(INSTRMGR_PARAM_RCVR_DATA, k, false);
                last = &blocks[k];
            }
        }
    }
    // Kept blocks reach the plots while the manager acquires, before the engine sleeps.
    plotHandOver.HandOverKept();
    last->WaitForAnswer();
    acquired.TakeBool();
    for (int k = 0; k < numRcvrs; ++k) {
        if (!rcvrOn[k])
            continue;
        auto block = blocks[k].TakeRecord<std::shared_ptr<const CKCArrayTD>>(GSD_TYPE_CARRAYTD_PTR);
        // A null block or a block of 0 points is stored as null, so HasBlock is false and nothing
        // of it is processed or plotted.
        rcvrArray[k] = block && block->GetNumPoints() > 0 ? std::move(block) : nullptr;
        // A receiver with no processing switch on is plotted now; the others are plotted after
        // ProcessRcvrBlocks.
        if (HasBlock(k) && !AnyProcessingOn(*rcvrProc[k]->GetSettings()))
            PlotBlock(k);
    }
    ShowConnectionOnce();
}

void CWRovanEngine::ProcessRcvrBlocks()
{
    for (int k = 0; k < numRcvrs; ++k) {
        CKSampleRateMgr& chain = *rcvrProc[k];
        if (!HasBlock(k) || !AnyProcessingOn(*chain.GetSettings()))
            continue;
        // Plots are woken before the computation so they work in parallel with it.
        plotHandOver.Wake();
        chain.input = rcvrArray[k].get();
        chain.ComputeAll();
        // The processed output replaces the received block, so correlation and plotting use it.
        rcvrArray[k] = chain.ShareOutput();
        PlotBlock(k);
    }
}

void CWRovanEngine::CorrelateRcvrBlocks()
{
    for (int k = 0; k < numRcvrs; ++k) {
        if (!HasBlock(k))
            continue;
        // The block must be longer than the reference file; for example, 4096 received samples
        // against a 4096-sample reference stop the run.
        if (rcvrArray[k]->GetNumPoints() <= findFileInfo->numSamples)
            throw CKError("The input number of samples is <= the number of samples in the find signal input file.\n"
                          "Please increase the number of input samples.");
        CKCorrRcvrMgr& correlator = *corrMgr[k];
        plotHandOver.Wake();
        correlator.input = rcvrArray[k].get();
        correlator.ComputeAll();
        // Correlation output goes only to the correlation plot; PlotBlock feeds the other four.
        plotHandOver.Give(Peer(peers.plotCorrThreads[k]), PLOT_PARAM_INPUT_DATA, correlator.ShareOutput());
    }
}

void CWRovanEngine::ShowConnectionOnce()
{
    // Shown once per run; StepStart clears connectionShown.
    if (connectionShown)
        return;
    std::wstring description;
    Peer(peers.instrMgrThread).GetParam(INSTRMGR_PARAM_CONNECTION_DESCRIPTION, 0, description);
    // Pane 1 takes the connection text, next to the model name in pane 0.
    PostStatusText(description.c_str(), 1);
    connectionShown = true;
}

// Each plot thread takes its own reference to the block before it answers.
void CWRovanEngine::PlotBlock(int k)
{
    const std::shared_ptr<const CKCArrayTD>& block = rcvrArray[k];
    plotHandOver.Give(Peer(peers.plotIQThreads[k]), PLOT_PARAM_INPUT_DATA, block);
    // The spectrum plot takes its block under its own parameter id.
    plotHandOver.Give(Peer(peers.plotSpectrumThreads[k]), SPECTRUM_PARAM_INPUT_DATA, block);
    plotHandOver.Give(Peer(peers.plotPersSpecThreads[k]), PLOT_PARAM_INPUT_DATA, block);
    plotHandOver.Give(Peer(peers.plotSpgmThreads[k]), PLOT_PARAM_INPUT_DATA, block);
}

bool CWRovanEngine::HasBlock(int k) const
{
    return rcvrOn[k] && rcvrArray[k] != nullptr;
}

CWUIThread& CWRovanEngine::Peer(CWUIThread* thread) const
{
    if (thread == nullptr)
        throw CKError("Coding error: the engine's peer threads are not set.");
    return *thread;
}

CKSampleRateMgr& CWRovanEngine::Chain(int paramId, int index)
{
    // Any id other than the transmitter one is treated as a receiver chain.
    if (paramId == ENGINE_PARAM_XMTR_PROC_SETTINGS) {
        if (index < 0 || index >= numXmtrs)
            throw CKError("Invalid transmitter index.");
        return *xmtrProc[index];
    }
    if (index < 0 || index >= numRcvrs)
        throw CKError("Invalid receiver index.");
    return *rcvrProc[index];
}

void CWRovanEngine::GetParam(CWGetSetData* request)
{
    CKTraced("CWRovanEngine::GetParam", [&] {
        if (request == nullptr)
            throw CKError(kNullInput);
        switch (request->paramId) {
        case ENGINE_PARAM_STATE:
            request->valueType = GSD_TYPE_INT;
            request->intValue = state;
            return;
        case ENGINE_PARAM_FIND_SIGNAL_ON:
            request->valueType = GSD_TYPE_BOOL;
            request->boolValue = findSignalOn;
            return;
        case ENGINE_PARAM_PAUSED:
            request->valueType = GSD_TYPE_BOOL;
            request->boolValue = paused;
            return;
        case ENGINE_PARAM_XMTR_PROC_SETTINGS:
        case ENGINE_PARAM_RCVR_PROC_SETTINGS:
            // Answers a copy of the settings, so the asker never holds the chain's own record.
            request->AnswerRecord(GSD_TYPE_VOID_PTR,
                CKSampleRateMgrSettings(*Chain(request->paramId, request->index).GetSettings()));
            return;
        default:
            throw CKError("Unknown parameter type.");
        }
    });
}

void CWRovanEngine::SetParam(CWGetSetData* request)
{
    CKTraced("CWRovanEngine::SetParam", [&] {
        if (request == nullptr)
            throw CKError(kNullInput);
        switch (request->paramId) {
        case ENGINE_PARAM_FIND_SIGNAL_ON:
            // Only a real change restarts the run.
            if (request->boolValue != findSignalOn) {
                findSignalOn = request->boolValue;
                reSetup = true;
            }
            return;
        case ENGINE_PARAM_PAUSED:
            // A pause takes effect at the end of the current cycle, in StepEndOfCycle.
            paused = request->boolValue;
            return;
        case ENGINE_PARAM_XMTR_PROC_SETTINGS:
        case ENGINE_PARAM_RCVR_PROC_SETTINGS: {
            CKSampleRateMgr& chain = Chain(request->paramId, request->index);
            const auto* settings = static_cast<const CKSampleRateMgrSettings*>(request->pointerValue);
            if (settings == nullptr)
                throw CKError(kNullInput);
            chain.SetSettings(settings);
            return;
        }
        default:
            throw CKError("Unknown parameter type.");
        }
    });
}

void CWRovanEngine::SaveSettings(CKAppSettings* settings)
{
    CKTraced("CWRovanEngine::SaveSettings", [&] {
        if (settings == nullptr)
            throw CKError(CKERR_NULL_INPUT_DATA);
        settings->SetValue(L"Processing:Find signal", findSignalOn);
        for (int t = 0; t < numXmtrs; ++t)
            xmtrProc[t]->GetSettings()->SaveSettings(settings, CKCFormat::FormatW("Xmtr:%d:", t).c_str());
        for (int k = 0; k < numRcvrs; ++k)
            rcvrProc[k]->GetSettings()->SaveSettings(settings, CKCFormat::FormatW("Rcvr:%d:", k).c_str());
    });
}

void CWRovanEngine::RecallSettings(CKAppSettings* settings)
{
    CKTraced("CWRovanEngine::RecallSettings", [&] {
        if (settings == nullptr)
            throw CKError(CKERR_NULL_INPUT_DATA);
        bool findOn = false;
        // A missing key keeps the current switch, and only a real change sets reSetup.
        if (settings->GetValue(L"Processing:Find signal", findOn) && findOn != findSignalOn) {
            findSignalOn = findOn;
            reSetup = true;
        }
        CKSampleRateMgrSettings working;
        for (int t = 0; t < numXmtrs; ++t) {
            working.RecallSettings(settings, CKCFormat::FormatW("Xmtr:%d:", t).c_str());
            xmtrProc[t]->SetSettings(&working);
        }
        for (int k = 0; k < numRcvrs; ++k) {
            working.RecallSettings(settings, CKCFormat::FormatW("Rcvr:%d:", k).c_str());
            rcvrProc[k]->SetSettings(&working);
        }
    });
}

void CWRovanEngine::PostClearStatusText()
{
    CWMainWindowMessage message;
    message.message = WMU_CLEAR_STATUS_TEXT;
    peers.PostToMainWindow(std::move(message));
}

void CWRovanEngine::PostStatusText(const wchar_t* text, int pane)
{
    // A null or empty text posts nothing, so the pane keeps whatever it showed before.
    if (text == nullptr || *text == L'\0')
        return;
    CWMainWindowMessage message;
    message.message = WMU_STATUS_TEXT;
    message.pane = pane;
    message.text = text;
    peers.PostToMainWindow(std::move(message));
}
