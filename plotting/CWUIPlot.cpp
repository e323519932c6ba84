/*
 * Carries the request handling shared by every plot window kind: each request id is matched
 * against the kind's ParamIds, served here when it is a shared parameter, otherwise passed to the
 * kind's SetOwnParam or GetOwnParam hook, and raises unknownParameterType when neither takes it.
 * The request entry points, DoWork and the settings passes run inside CKTraced with a
 * "Class::Method" text from Trace. A waiting input-data set only keeps the block, and a true
 * answer from SetParam tells the caller to follow with DoWork. Save and recall need the prefix set
 * first and hold the settings lock while they write or read "Visible" and "Window rect" before the
 * kind's own keys.
 */
#include "plotting/CWUIPlot.h"

#include <any>
#include <mutex>

#include "core/CKAppSettings.h"
#include "core/CKError.h"
#include "core/CWGetSetData.h"
#include "core/CKTraced.h"
#include "iqfiles/CWDataMgrThreadSteps.h"
#include "plotting/CWPlotSettingsKeys.h"
#include "plotting/CWPlotWindow.h"
#include "plotting/CWUIPlotParams.h"

// Given in ParamIds field order; the time-domain, find-signal and persistence kinds are built with
// this set.
const CWUIPlot::ParamIds CWUIPlot::kPlotParamIds { PLOT_PARAM_INPUT_DATA, PLOT_PARAM_VISIBLE,
    PLOT_PARAM_SETTINGS_PREFIX, PLOT_PARAM_WINDOW_RECT, PLOT_PARAM_BOUNDS_RECT, PLOT_PARAM_TOOLBAR };

// The two families reuse the same numbers (input data is 1 in both), so each kind answers to
// exactly one set, chosen at construction.
const CWUIPlot::ParamIds CWUIPlot::kSpectrumParamIds { SPECTRUM_PARAM_INPUT_DATA, SPECTRUM_PARAM_VISIBLE,
    SPECTRUM_PARAM_SETTINGS_PREFIX, SPECTRUM_PARAM_WINDOW_RECT, SPECTRUM_PARAM_BOUNDS_RECT, SPECTRUM_PARAM_TOOLBAR };

// className is kept as a pointer, not copied, so it must live as long as the object; the kinds
// pass string literals.
CWUIPlot::CWUIPlot(const char* className, CWPlotWindow& window, const ParamIds& ids)
    : className(className)
    , window(window)
    , ids(ids)
{
}

std::string CWUIPlot::Trace(const char* method) const
{
    // For example, Trace("GetParam") on a CWUIPlotCorr gives "CWUIPlotCorr::GetParam".
    return std::string(className) + "::" + method;
}

// The text of a no-wait request: the std::wstring it owns, or null.
const wchar_t* CWUIPlot::NoWaitText(const CWGetSetData& request)
{
    // The pointer form of any_cast gives null when recordValue is empty or holds another type, so
    // such a request reaches SetSettingsPrefix as null and raises its error.
    const auto* text = std::any_cast<std::wstring>(&request.recordValue);
    return text != nullptr ? text->c_str() : nullptr;
}

void CWUIPlot::SetSettingsPrefix(const wchar_t* text)
{
    // Cleared before the null check, so a null text raises and also leaves no prefix, and later
    // save or recall passes refuse until a prefix is set again.
    settingsPrefix.clear();
    if (text == nullptr)
        throw CKError("Programming error: Null pointer to settings prefix string.");
    settingsPrefix = text;
}

// ---- requests ----

bool CWUIPlot::SetParam(CWGetSetData& request)
{
    // The lambda's bool is SetParam's answer: true only after a kept block or a request to show,
    // the two cases where the caller must run DoWork to compute and draw.
    return CKTraced(Trace("SetParam").c_str(), [&] {
        if (request.paramId == ids.inputData) {
            // A hidden window drops the block: no copy, no work.
            if (!window.IsVisible())
                return false;
            TakeBlock(request.SharedBlock());
            return true;
        }
        if (request.paramId == ids.visible) {
            // Hiding answers false, since a hidden window has nothing to compute.
            if (!request.boolValue) {
                if (window.IsVisible())
                    window.SetVisible(false);
                return false;
            }
            // Showing answers true even when the window is already visible, so the plot is
            // computed again from the kept block.
            if (!window.IsVisible())
                window.SetVisible(true);
            return true;
        }
        // Shared ids are tried before the kind's own, so SetOwnParam never sees the prefix or
        // toolbar ids; a set served here answers false, with no work after it.
        if (!SetSharedParam(request) && !SetOwnParam(request))
            throw CKError(unknownParameterType);
        return false;
    });
}

bool CWUIPlot::SetSharedParam(CWGetSetData& request)
{
    // An empty stringValue gives an empty prefix, which counts as not set.
    if (request.paramId == ids.settingsPrefix)
        SetSettingsPrefix(request.stringValue.c_str());
    else if (request.paramId == ids.toolbar)
        SetToolbar(request.boolValue);
    else
        return false;
    return true;
}

void CWUIPlot::DoWork()
{
    // Traced as "SetParam", so a failure in the work reads as part of the set that asked for it.
    CKTraced(Trace("SetParam").c_str(), [&] { ComputeAndDraw(); });
}

void CWUIPlot::SetParamNoWait(const CWGetSetData& request)
{
    CKTraced(Trace("SetParamNoWait").c_str(), [&] {
        // Rectangles go straight to the window; no recompute follows a no-wait set.
        if (request.paramId == ids.windowRect) {
            window.SetWindowRect(request.rectValue);
        } else if (request.paramId == ids.boundsRect) {
            window.SetBoundsRect(request.rectValue);
        } else if (request.paramId == ids.settingsPrefix) {
            // The GUI thread hands the prefix over without waiting, as an owned text.
            SetSettingsPrefix(NoWaitText(request));
        } else {
            // Input data and visibility are waiting sets only, so their ids raise here too.
            throw CKError(unknownParameterType);
        }
    });
}

void CWUIPlot::GetParam(CWGetSetData& request)
{
    CKTraced(Trace("GetParam").c_str(), [&] {
        // The two shared ids fill boolValue and fall through to set the type; the kind's hook
        // returns early and sets its own type.
        if (request.paramId == ids.visible)
            request.boolValue = window.IsVisible();
        else if (request.paramId == ids.toolbar)
            request.boolValue = window.IsToolbarShown();
        else if (GetOwnParam(request))
            return;
        else
            throw CKError(unknownParameterType);
        request.valueType = GSD_TYPE_BOOL;
    });
}

void CWUIPlot::SetToolbar(bool show)
{
    // Default for kinds that only forward the switch to the window.
    window.ShowToolbar(show);
}

bool CWUIPlot::SetOwnParam(CWGetSetData&)
{
    // Default for kinds with no parameters of their own, so their unknown ids raise in SetParam.
    return false;
}

bool CWUIPlot::GetOwnParam(CWGetSetData&)
{
    return false;
}

// ---- messages ----

void CWUIPlot::Show(bool show)
{
    // Compared first so an unchanged state makes no SetVisible call.
    if (show != window.IsVisible())
        window.SetVisible(show);
}

// Left empty: a kind that does not override it ignores the redraw message.
void CWUIPlot::Redraw()
{
}

// ---- settings ----

CWPlotSettingsKeys CWUIPlot::KeysOf(CKAppSettings* settings, const char* method) const
{
    // A null settings object is checked before the prefix; both errors carry the trace text
    // themselves because they are raised outside CKTraced.
    if (settings == nullptr)
        throw CKError(CKERR_NULL_INPUT_DATA, Trace(method).c_str());
    if (settingsPrefix.empty())
        throw CKError("Programming error: Settings prefix string not set.", Trace(method).c_str());
    return CWPlotSettingsKeys(*settings, settingsPrefix);
}

void CWUIPlot::SaveSettings(CKAppSettings* settings)
{
    // Keys are made before locking, so a missing prefix or null settings raises without taking the
    // lock.
    CWPlotSettingsKeys keys = KeysOf(settings, "SaveSettings");
    CKTraced(Trace("SaveSettings").c_str(), [&] {
        const std::lock_guard lock(*settings);
        keys.Save(L"Visible", window.IsVisible());
        keys.Save(L"Window rect", window.GetWindowRect());
        SaveOwnSettings(keys);
    });
}

void CWUIPlot::RecallSettings(CKAppSettings* settings)
{
    CWPlotSettingsKeys keys = KeysOf(settings, "RecallSettings");
    CKTraced(Trace("RecallSettings").c_str(), [&] {
        const std::lock_guard lock(*settings);
        // The section under the prefix is read once into the cache; the cache is switched off
        // again on every exit, the catch rethrowing after doing so.
        settings->ExtractSection(settingsPrefix.c_str());
        settings->SetUseSectionCache(true);
        try {
            RecallPlacement(keys);
            RecallOwnSettings(keys);
        } catch (...) {
            settings->SetUseSectionCache(false);
            throw;
        }
        settings->SetUseSectionCache(false);
        // Recalled settings may mend (or break) the computation: its next error is shown.
        window.RearmRefusal();
    });
}

// "Visible" 1 moves the window to "Window rect" (when present) and shows it;
// "Visible" 0 hides it and leaves the rectangle unread.
void CWUIPlot::RecallPlacement(CWPlotSettingsKeys& keys)
{
    // An absent "Visible" key leaves both the place and the visibility as they are.
    bool visible = false;
    if (!keys.Recall(L"Visible", visible))
        return;
    if (visible) {
        CKRect rect;
        // When "Window rect" is absent the window is still shown, at its current place.
        if (keys.Recall(L"Window rect", rect))
            window.SetWindowRect(rect);
    }
    // Shown after being moved, so the window appears at the recalled rectangle.
    Show(visible);
}
