/*
 * Joins the find-signal window to the shared plot-thread handling: blocks go to SetData, while the
 * work after a set and the redraw message both run DrawPlot. Its own parameter is the
 * centre-frequency switch, and its own settings are the axis limits with their automatic flags and
 * the display type.
 */
#include "plotting/CWUIPlotCorr.h"

#include "core/CWGetSetData.h"
#include "plotting/CWPlotSettingsKeys.h"
#include "plotting/CWUIPlotParams.h"

// The window reference binds to this object's CWPlotCorrWndw base, which, listed first, is built
// before the CWUIPlot base.
CWUIPlotCorr::CWUIPlotCorr()
    : CWUIPlot("CWUIPlotCorr", *this, kPlotParamIds)
{
}

void CWUIPlotCorr::ClearForRun()
{
    ClearPlot();
}

void CWUIPlotCorr::Redraw()
{
    DrawPlot();
}

void CWUIPlotCorr::TakeBlock(std::shared_ptr<const CKCArrayTD> block)
{
    SetData(std::move(block));
}

void CWUIPlotCorr::ComputeAndDraw()
{
    DrawPlot();
}

// The notation is redrawn only when the switch changes.
bool CWUIPlotCorr::SetOwnParam(CWGetSetData& request)
{
    if (request.paramId != CORR_PARAM_SHOW_CENTER_FREQ)
        return false;
    // Setting the value it already has answers true without a redraw.
    if (request.boolValue != showCenterFreq) {
        showCenterFreq = request.boolValue;
        DrawPlot();
    }
    return true;
}

void CWUIPlotCorr::SaveOwnSettings(CWPlotSettingsKeys& keys)
{
    keys.SaveAxis(L"X", xMin, xMax, autoScaleX);
    keys.SaveAxis(L"Y", yMin, yMax, autoScaleY);
    keys.Save(L"Plot type", displayType);
}

// A display type outside the window's types is ignored.
void CWUIPlotCorr::RecallOwnSettings(CWPlotSettingsKeys& keys)
{
    keys.RecallAxis(L"X", xMin, xMax, autoScaleX);
    keys.RecallAxis(L"Y", yMin, yMax, autoScaleY);
    keys.RecallInto<int>(L"Plot type", [this](int type) {
        if (type >= 0 && type < kNumDisplayTypes)
            SetDisplayType(type);
    });
}
