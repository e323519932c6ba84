#pragma once

// Scripted stand-ins for the threads the engine talks to. Every request and
// queue message they serve, and every main-window post, goes into one shared
// trace as a short text ("instr ACQUIRE_NOW", "TD1 DATA 1000", "main STATUS 1
// LAN:..."), together with the number of entries waiting in the engine's
// queue at that moment.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/CWRovanEnginePeers.h"
#include "app/CWRovanEngineThread.h"
#include "core/CKCArrayTD.h"
#include "core/CKUtf8.h"
#include "core/CWUIThread.h"
#include "core/IMainWindowSink.h"
#include "instrument/CKInstrIIOPolydyneSettings.h"
#include "instrument/CWInstrIIOPolydyneMgrThread.h"
#include "iqfiles/CKDataMgr.h"
#include "iqfiles/CKIQDataRecord.h"
#include "iqfiles/CKIQFileInfo.h"
#include "iqfiles/CKMultiDataMgr.h"
#include "plotting/CWUIPlotParams.h"

using namespace std::chrono_literals;

class CWRovanEngineTrace
{
public:
    struct Entry {
        std::string text;
        int engineWaiting;
    };

    // Records an entry; when it is the entry held (see HoldAt), the calling
    // thread stays here until Release.
    void Add(std::string text)
    {
        const int waiting = engineQueueCount ? engineQueueCount() : 0;
        std::unique_lock lock(mutex);
        entries.push_back({text, waiting});
        if (holdRemaining > 0 && text == holdText && --holdRemaining == 0) {
            held = true;
            changed.notify_all();
            changed.wait(lock, [this] { return !held; });
        }
        changed.notify_all();
    }

    // The occurrence-th entry of text (counted from now) holds its thread.
    void HoldAt(const std::string& text, int occurrence = 1)
    {
        std::lock_guard lock(mutex);
        holdText = text;
        holdRemaining = occurrence;
    }
    bool WaitHeld() { return WaitFor([this](const auto&) { return held; }); }
    void Release()
    {
        std::lock_guard lock(mutex);
        held = false;
        holdRemaining = 0;
        changed.notify_all();
    }

    std::vector<Entry> Entries() const
    {
        std::lock_guard lock(mutex);
        return entries;
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const Entry& e : Entries())
            texts.push_back(e.text);
        return texts;
    }
    int Count(const std::string& text) const
    {
        int n = 0;
        for (const Entry& e : Entries())
            n += e.text == text ? 1 : 0;
        return n;
    }
    bool WaitFor(const std::function<bool(const std::vector<Entry>&)>& condition,
        std::chrono::milliseconds limit = 10s)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, limit, [&] { return condition(entries); });
    }
    bool WaitForCount(const std::string& text, int n)
    {
        return WaitFor([&](const std::vector<Entry>& all) {
            int found = 0;
            for (const Entry& e : all)
                found += e.text == text ? 1 : 0;
            return found >= n;
        });
    }

    std::function<int()> engineQueueCount;

private:
    mutable std::mutex mutex;
    std::condition_variable changed;
    std::vector<Entry> entries;
    std::string holdText;
    int holdRemaining = 0;
    bool held = false;
};

// The main window: status texts, clears and the settings chain's answers.
class CWRovanEngineTraceSink : public IMainWindowSink
{
public:
    explicit CWRovanEngineTraceSink(CWRovanEngineTrace& trace) : trace(trace) {}

    void PostMessage(CWMainWindowMessage m) override
    {
        switch (m.message) {
        case WMU_CLEAR_STATUS_TEXT:
            trace.Add("main CLEAR");
            return;
        case WMU_STATUS_TEXT:
            trace.Add("main STATUS " + std::to_string(m.pane) + " " + CKUtf8::Encode(m.text));
            return;
        case WMU_SAVE_SETTINGS_DONE:
            trace.Add("main SAVE_DONE");
            return;
        case WMU_RECALL_SETTINGS_DONE:
            trace.Add("main RECALL_DONE");
            return;
        default:
            trace.Add("main " + std::to_string(m.message));
        }
    }

private:
    CWRovanEngineTrace& trace;
};

// A worker that records what it serves. Each stand-in asks its thread to
// quit and joins it in its own destructor, before its members go.
class CWRovanEngineStandIn : public CWUIThread
{
public:
    CWRovanEngineStandIn(const char* className, std::string name, CWRovanEngineTrace& trace)
        : CWUIThread(className), name(std::move(name)), trace(trace)
    {
    }

protected:
    void Quit()
    {
        PutMessage(TQMSG_QUIT);
        EXPECT_TRUE(Join(10s));
    }
    void Record(const std::string& what) { trace.Add(name + " " + what); }

    std::string name;
    CWRovanEngineTrace& trace;
};

// A plot thread: copies each block it is given, as the real ones do.
class CWRovanEngineStandInPlot final : public CWRovanEngineStandIn
{
public:
    CWRovanEngineStandInPlot(std::string name, CWRovanEngineTrace& trace)
        : CWRovanEngineStandIn("CWRovanEngineStandInPlot", std::move(name), trace)
    {
    }
    ~CWRovanEngineStandInPlot() override { Quit(); }

    std::vector<std::unique_ptr<CKCArrayTD>> Blocks() const
    {
        std::lock_guard lock(mutex);
        std::vector<std::unique_ptr<CKCArrayTD>> copies;
        for (const auto& block : blocks)
            copies.push_back(block->MakeCopy());
        return copies;
    }

protected:
    void OnMessage(const CWThreadQueueMessage& m) override
    {
        if (m.type == TQMSG_PLOT_CLEAR)
            Record("CLEAR");
        else
            CWUIThread::OnMessage(m);
    }
    void OnMsgSetParam(CWGetSetData& r) override
    {
        if (r.paramId != PLOT_PARAM_INPUT_DATA || r.valueType != GSD_TYPE_CARRAYTD_PTR)
            throw CKError("Unknown parameter type.");
        const std::shared_ptr<const CKCArrayTD> block = r.SharedBlock();
        {
            std::lock_guard lock(mutex);
            blocks.push_back(block->MakeCopy());
        }
        Record("DATA " + std::to_string(block->GetNumPoints()));
    }

private:
    mutable std::mutex mutex;
    std::vector<std::unique_ptr<CKCArrayTD>> blocks;
};

// The instrument manager: a settings record, a model, blocks made on demand
// and the transmit waveforms it was given.
class CWRovanEngineStandInInstr final : public CWRovanEngineStandIn
{
public:
    explicit CWRovanEngineStandInInstr(CWRovanEngineTrace& trace)
        : CWRovanEngineStandIn("CWRovanEngineStandInInstr", "instr", trace)
    {
    }
    ~CWRovanEngineStandInInstr() override { Quit(); }

    // Everything below is set before the run or read after it.
    CKInstrIIOPolydyneSettings settings {4, 4};
    int model = 12;
    // Length of each receiver's block (0: the board does not serve it), and
    // sample k of a block reads (cycle + k, -k).
    std::array<int, 4> blockLength {1000, 1000, 1000, 1000};
    double sampleRate = 1e6;
    // A request that fails with "Error receiving samples from receiver."
    std::string failOn;
    // How long each receiver's block takes before it is answered.
    std::chrono::milliseconds blockDelay {0};

    std::vector<std::unique_ptr<CKCArrayTD>> Sent() const
    {
        std::lock_guard lock(mutex);
        std::vector<std::unique_ptr<CKCArrayTD>> copies;
        for (const auto& block : sent)
            copies.push_back(block->MakeCopy());
        return copies;
    }

protected:
    void OnMessage(const CWThreadQueueMessage& m) override
    {
        if (m.type == TQMSG_INSTR_CONNECT)
            Record("CONNECT");
        else if (m.type == TQMSG_INSTR_DISCONNECT)
            Record("DISCONNECT");
        else
            CWUIThread::OnMessage(m);
    }

    void OnMsgGetParam(CWGetSetData& r) override
    {
        switch (r.paramId) {
        case INSTRMGR_PARAM_SETTINGS:
            Serve("SETTINGS");
            r.AnswerRecord(GSD_TYPE_VOID_PTR, CKInstrIIOPolydyneSettings(settings));
            return;
        case INSTRMGR_PARAM_MODEL:
            Serve("MODEL");
            r.valueType = GSD_TYPE_INT;
            r.intValue = model;
            return;
        case INSTRMGR_PARAM_TRANSMIT_NOW:
            Serve("TRANSMIT_NOW");
            r.valueType = GSD_TYPE_BOOL;
            r.boolValue = true;
            return;
        case INSTRMGR_PARAM_ACQUIRE_NOW:
            Serve("ACQUIRE_NOW");
            ++cycle;
            r.valueType = GSD_TYPE_BOOL;
            r.boolValue = true;
            return;
        case INSTRMGR_PARAM_RCVR_DATA: {
            Serve("RCVR_DATA " + std::to_string(r.index));
            std::this_thread::sleep_for(blockDelay);
            auto block = std::make_shared<CKCArrayTD>();
            const int n = blockLength[r.index];
            std::vector<CKComplex> samples(n);
            for (int k = 0; k < n; ++k)
                samples[k] = CKComplex(static_cast<float>(cycle + k), static_cast<float>(-k));
            if (n > 0)
                block->Set(samples.data(), n, sampleRate, 0.0);
            r.AnswerRecord(GSD_TYPE_CARRAYTD_PTR, std::shared_ptr<const CKCArrayTD>(std::move(block)));
            return;
        }
        case INSTRMGR_PARAM_CONNECTION_DESCRIPTION:
            Serve("CONNECTION");
            r.valueType = GSD_TYPE_WSTRING;
            r.stringValue = L"LAN:192.168.2.1";
            return;
        default:
            throw CKError("Unknown parameter type.");
        }
    }

    void OnMsgSetParam(CWGetSetData& r) override
    {
        if (r.paramId != INSTRMGR_PARAM_XMTR_DATA)
            throw CKError("Unknown parameter type.");
        Serve("XMTR_DATA " + std::to_string(r.index));
        std::lock_guard lock(mutex);
        sent.push_back(static_cast<const CKCArrayTD*>(r.pointerValue)->MakeCopy());
    }

private:
    void Serve(const std::string& what)
    {
        Record(what);
        if (what == failOn)
            throw CKError("Error receiving samples from receiver.");
    }

    int cycle = 0;
    mutable std::mutex mutex;
    std::vector<std::unique_ptr<CKCArrayTD>> sent;
};

// A data manager (multi: the transmitters' four files; else the find-signal
// file): every file holds samples (k, 1) at the given rate.
class CWRovanEngineStandInData final : public CWRovanEngineStandIn
{
public:
    CWRovanEngineStandInData(bool multi, CWRovanEngineTrace& trace)
        : CWRovanEngineStandIn("CWRovanEngineStandInData", multi ? "multi" : "data", trace), multi(multi)
    {
    }
    ~CWRovanEngineStandInData() override { Quit(); }

    int numSamples = 500;
    double sampleRate = 1e6;

protected:
    void OnMsgGetParam(CWGetSetData& r) override
    {
        if (r.paramId != (multi ? int(MULTIDATAMGR_PARAM_IQ_FILE_INFO) : int(DATAMGR_PARAM_FILE_INFO)))
            throw CKError("Unknown parameter type.");
        Record(multi ? "FILE_INFO " + std::to_string(r.index) : "FILE_INFO");
        CKIQFileInfo info;
        info.numSamples = numSamples;
        info.sampleRate = sampleRate;
        r.AnswerRecord(GSD_TYPE_FILE_INFO_PTR, info);
    }

    void OnMsgSetParam(CWGetSetData& r) override
    {
        if (r.paramId != (multi ? int(MULTIDATAMGR_PARAM_READ_FILE_DATA) : int(DATAMGR_PARAM_READ_FILE_DATA)))
            throw CKError("Unknown parameter type.");
        Record(multi ? "READ " + std::to_string(r.index) : "READ");
        auto* record = static_cast<CKIQDataRecord*>(r.pointerValue);
        EXPECT_FALSE(record->blockRead);
        std::vector<CKComplex> samples(numSamples);
        for (int k = 0; k < numSamples; ++k)
            samples[k] = CKComplex(static_cast<float>(k), 1.0f);
        record->data->Set(samples.data(), numSamples, sampleRate, 0.0);
    }

private:
    bool multi;
};

// The twenty plot threads, named "TD1" .. "Find4" by kind and set, filling
// the plot arrays of a peers record.
class CWRovanEngineStandInPlots
{
public:
    explicit CWRovanEngineStandInPlots(CWRovanEngineTrace& trace)
    {
        for (int k = 0; k < CWRovanEnginePeers::kPlotSets; ++k) {
            for (int kind = 0; kind < 5; ++kind) {
                plots[kind][k] = std::make_unique<CWRovanEngineStandInPlot>(
                    kKindNames[kind] + std::to_string(k + 1), trace);
                EXPECT_TRUE(plots[kind][k]->Start());
            }
        }
    }

    void Fill(CWRovanEnginePeers& peers) const
    {
        CWRovanEnginePeers::PlotThreads* arrays[] = {&peers.plotIQThreads, &peers.plotSpectrumThreads,
            &peers.plotPersSpecThreads, &peers.plotSpgmThreads, &peers.plotCorrThreads};
        for (int kind = 0; kind < 5; ++kind) {
            for (int k = 0; k < CWRovanEnginePeers::kPlotSets; ++k)
                (*arrays[kind])[k] = plots[kind][k].get();
        }
    }

    // kind: 0 time domain, 1 spectrum, 2 persistence, 3 spectrogram, 4 find signal.
    CWRovanEngineStandInPlot& Plot(int kind, int k) { return *plots[kind][k]; }

    static inline const std::string kKindNames[5] = {"TD", "Spectrum", "Pers", "Spgm", "Find"};

private:
    std::array<std::array<std::unique_ptr<CWRovanEngineStandInPlot>, CWRovanEnginePeers::kPlotSets>, 5> plots;
};

// Waiting requests made by the test thread must not count as the GUI's.
class CWRovanEngineNoGUIThread
{
public:
    CWRovanEngineNoGUIThread() : previous(CWThreadQueue::GetGUIThread()) { CWThreadQueue::SetGUIThread({}); }
    ~CWRovanEngineNoGUIThread() { CWThreadQueue::SetGUIThread(previous); }

private:
    std::thread::id previous;
};
