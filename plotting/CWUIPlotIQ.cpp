/*
 * Joins the time-domain window to the shared plot-thread handling: blocks go to SetData, while the
 * work after a set and the redraw message both run DrawPlot. Its own settings are the x and y
 * limits with their automatic flags and the plot type.
 */
#include "plotting/CWUIPlotIQ.h"

#include "plotting/CWPlotSettingsKeys.h"

// The window reference binds to this object's CWPlotCTDWndw base, built before the CWUIPlot base.
CWUIPlotIQ::CWUIPlotIQ()
    : CWUIPlot("CWUIPlotIQ", *this, kPlotParamIds)
{
}

void CWUIPlotIQ::ClearForRun()
{
    ClearPlot();
}

void CWUIPlotIQ::Redraw()
{
    DrawPlot();
}

void CWUIPlotIQ::TakeBlock(std::shared_ptr<const CKCArrayTD> block)
{
    SetData(std::move(block));
}

void CWUIPlotIQ::ComputeAndDraw()
{
    DrawPlot();
}

void CWUIPlotIQ::SaveOwnSettings(CWPlotSettingsKeys& keys)
{
    keys.SaveAxis(L"X", xMin, xMax, autoScaleX);
    keys.SaveAxis(L"Y", yMin, yMax, autoScaleY);
    keys.Save(L"Plot type", plotType);
}

// A plot type outside the window's types is ignored.
void CWUIPlotIQ::RecallOwnSettings(CWPlotSettingsKeys& keys)
{
    keys.RecallAxis(L"X", xMin, xMax, autoScaleX);
    keys.RecallAxis(L"Y", yMin, yMax, autoScaleY);
    keys.RecallInto<int>(L"Plot type", [this](int type) {
        // An out-of-range type leaves the current plot type in place.
        if (type >= 0 && type < kNumPlotTypes)
            SetPlotType(type);
    });
}
