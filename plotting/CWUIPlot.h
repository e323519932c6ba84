#pragma once

#include <memory>
#include <string>

class CKAppSettings;
class CKCArrayTD;
class CWGetSetData;
class CWPlotSettingsKeys;
class CWPlotWindow;

// The part every plot window adds for its plot thread: the parameters other
// threads get and set, the show, clear and redraw messages, and the save and
// recall of the window's settings under its settings prefix. Each window kind
// (CWUIPlotIQ, CWUIPlotCorr, CWUIPlotSpectrum, CWUIPlotSpgm,
// CWUIPlotPersSpec) derives from its plot window and from this class and
// fills in the policy hooks: how a block is kept, the work that follows it,
// the clear, and its own settings keys.
//
// Everything here runs on the plot thread.
class CWUIPlot
{
public:
    // The ids under which a kind serves the shared parameters (the spectrum
    // threads number theirs apart).
    struct ParamIds {
        int inputData;
        int visible;
        int settingsPrefix;
        int windowRect;
        int boundsRect;
        int toolbar;
    };
    static const ParamIds kPlotParamIds;
    static const ParamIds kSpectrumParamIds;

    virtual ~CWUIPlot() = default;
    CWUIPlot(const CWUIPlot&) = delete;
    CWUIPlot& operator=(const CWUIPlot&) = delete;

    // The window part, which also takes the view's input.
    CWPlotWindow& PlotWindow() const { return window; }

    // Null raises "Programming error: Null pointer to settings prefix
    // string."; an empty text leaves no prefix.
    void SetSettingsPrefix(const wchar_t* text);
    const std::wstring& GetSettingsPrefix() const { return settingsPrefix; }

    // Serves a waiting set up to its answer: a block is kept only while the
    // window is visible (a shared block by reference, a lent one as a copy). True when the kind's work must follow the answer
    // (DoWork). Errors carry "Class::SetParam"; an id the kind does not serve
    // raises "Unknown parameter type.".
    bool SetParam(CWGetSetData& request);
    // The work after the answer: recompute and redraw from the kept block.
    // Errors carry "Class::SetParam".
    void DoWork();
    // The window rectangle, the bounds and the settings prefix (the main
    // window never waits for a plot thread); any other id raises "Unknown
    // parameter type." ("Class::SetParamNoWait").
    void SetParamNoWait(const CWGetSetData& request);
    // Visibility and toolbar (and the kind's own); errors carry "Class::GetParam".
    void GetParam(CWGetSetData& request);

    // The show message: shows a hidden window (show) or hides a visible one;
    // nothing is recomputed.
    void Show(bool show);
    // The clear message: the plot empties as the kind does it.
    virtual void ClearForRun() = 0;
    // The redraw message: draws again from the kept data (some kinds do nothing).
    virtual void Redraw();

    // Without a prefix both raise "Programming error: Settings prefix string
    // not set.". Errors carry "Class::SaveSettings" / "Class::RecallSettings".
    void SaveSettings(CKAppSettings* settings);
    void RecallSettings(CKAppSettings* settings);

protected:
    // className: the kind's class, for the traces ("CWUIPlotSpgm::SetParam").
    CWUIPlot(const char* className, CWPlotWindow& window, const ParamIds& ids);

    // ---- the kind's policy ----
    // Keeps its own reference to the block (never changed by anybody).
    virtual void TakeBlock(std::shared_ptr<const CKCArrayTD> block) = 0;
    // Computes and draws from the kept block.
    virtual void ComputeAndDraw() = 0;
    virtual void SetToolbar(bool show);
    // The kind's own parameters: false when the id is not one of them.
    virtual bool SetOwnParam(CWGetSetData& request);
    virtual bool GetOwnParam(CWGetSetData& request);
    // The kind's keys after "Visible" and "Window rect".
    virtual void SaveOwnSettings(CWPlotSettingsKeys& keys) = 0;
    virtual void RecallOwnSettings(CWPlotSettingsKeys& keys) = 0;

    std::string Trace(const char* method) const;

private:
    static const wchar_t* NoWaitText(const CWGetSetData& request);
    bool SetSharedParam(CWGetSetData& request);
    void RecallPlacement(CWPlotSettingsKeys& keys);
    CWPlotSettingsKeys KeysOf(CKAppSettings* settings, const char* method) const;

    const char* className;
    CWPlotWindow& window;
    const ParamIds ids;
    std::wstring settingsPrefix;  // empty: not set
};
