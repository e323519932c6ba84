#include "plotting/CWUIPlotSpectrum.h"

#include "core/CKCFormat.h"
#include "core/CWGetSetData.h"
#include "plotting/CWPlotSettingsKeys.h"
#include "plotting/CWUIPlotParams.h"

namespace {

// The only number of power-in-band bands the dialog and the read-outs know.
constexpr int kNumPiBBands = 2;

// The ACPR bands' keys, one list for the save and the recall: key(name,
// value) for each, a switched value only while its switch is on.
template <class Bands, class Key>
void EachACPRKey(Bands& bands, Key key)
{
    key(L"ACPR center offset", bands.centerOffset);
    key(L"ACPR center BW", bands.centerBW);
    key(L"ACPR adjacent offset", bands.adjOffset);
    key(L"ACPR adjacent BW", bands.adjBW);
    key(L"ACPR adjacent2 on", bands.adj2On);
    if (bands.adj2On) {
        key(L"ACPR adjacent2 offset", bands.adj2Offset);
        key(L"ACPR adjacent2 BW", bands.adj2BW);
    }
    key(L"ACPR extra on", bands.extraOn);
    if (bands.extraOn) {
        key(L"ACPR extra offset", bands.extraOffset);
        key(L"ACPR extra BW", bands.extraBW);
    }
    key(L"ACPR adj rel to center on", bands.relative);
    key(L"ACPR avg on", bands.avgOn);
    if (bands.avgOn)
        key(L"ACPR avg factor", bands.numAvgs);
}

std::wstring BandKey(int band, const char* name)
{
    return CKCFormat::FormatW("PiB band%d %s", band, name);
}

// The keys of power-in-band band i, one list for the save and the recall.
template <class Band, class Key>
void EachPiBBandKey(int i, Band& band, Key key)
{
    key(BandKey(i, "on"), band.on);
    if (!band.on)
        return;
    key(BandKey(i, "freq"), band.offset);
    key(BandKey(i, "BW"), band.bandwidth);
    key(BandKey(i, "avg on"), band.avgOn);
    if (band.avgOn)
        key(BandKey(i, "avg factor"), band.numAvgs);
}

} // namespace

CWUIPlotSpectrum::CWUIPlotSpectrum(std::wstring title)
    : CWPlotSAWndw(std::move(title))
    , CWUIPlot("CWUIPlotSpectrum", *this, kSpectrumParamIds)
{
}

void CWUIPlotSpectrum::ClearForRun()
{
    ClearAllDatasets();
    OnResetMeasAveraging();
}

void CWUIPlotSpectrum::Redraw()
{
    DrawPlot();
}

void CWUIPlotSpectrum::TakeBlock(std::shared_ptr<const CKCArrayTD> block)
{
    SetData(std::move(block));
}

void CWUIPlotSpectrum::ComputeAndDraw()
{
    ComputeSpectrum();
    DrawPlot();
}

bool CWUIPlotSpectrum::SetOwnParam(CWGetSetData& request)
{
    switch (request.paramId) {
    case SPECTRUM_PARAM_AUTO_FREQ_LIMITS:
        // A changed setting may mend (or break) the computation: its next error is shown.
        if (request.boolValue != avgSpectrum->GetAutoFreqLimits())
            RearmRefusal();
        avgSpectrum->SetAutoFreqLimits(request.boolValue);
        return true;
    case SPECTRUM_PARAM_SPAN:
        if (request.doubleValue / 2 != avgSpectrum->GetStopFreq() || -request.doubleValue / 2 != avgSpectrum->GetStartFreq())
            RearmRefusal();
        avgSpectrum->SetFreqLimits(-request.doubleValue / 2, request.doubleValue / 2);
        return true;
    case SPECTRUM_PARAM_KEEP_VISIBLE:
        keepVisible = request.boolValue;
        return true;
    default:
        return false;
    }
}

bool CWUIPlotSpectrum::GetOwnParam(CWGetSetData& request)
{
    if (request.paramId != SPECTRUM_PARAM_KEEP_VISIBLE)
        return false;
    request.boolValue = keepVisible;
    request.valueType = GSD_TYPE_BOOL;
    return true;
}

// ---- save ----

void CWUIPlotSpectrum::SaveOwnSettings(CWPlotSettingsKeys& keys)
{
    keys.Save(L"Auto num freqs on", avgSpectrum->GetAutoNumFreqs());
    keys.Save(L"Num freqs", avgSpectrum->GetNumFreqs());
    keys.Save(L"Auto freq limits on", avgSpectrum->GetAutoFreqLimits());
    keys.Save(L"Start freq", avgSpectrum->GetStartFreq());
    keys.Save(L"Stop freq", avgSpectrum->GetStopFreq());
    keys.Save(L"Auto RBW on", avgSpectrum->GetAutoRBW());
    keys.Save(L"RBW", avgSpectrum->GetRBW());
    keys.Save(L"Auto num avgs on", avgSpectrum->GetAutoNumAvgs());
    keys.Save(L"Num avgs", avgSpectrum->GetNumAvgs());
    keys.SaveAxis(L"Y", yMin, yMax, autoScaleY);
    SaveACPR(keys);
    SavePiB(keys);
}

// Values that depend on a switch are written only while it is on.
void CWUIPlotSpectrum::SaveACPR(CWPlotSettingsKeys& keys) const
{
    const bool on = acprOn && acprBands;
    keys.Save(L"ACPR on", on);
    if (!on)
        return;
    const CKACPRMeasBands& bands = *acprBands;
    EachACPRKey(bands, keys.Saver());
}

void CWUIPlotSpectrum::SavePiB(CWPlotSettingsKeys& keys) const
{
    const bool on = pibOn && pibBands;
    keys.Save(L"PiB on", on);
    if (!on)
        return;
    const int size = pibBands->GetSize();
    keys.Save(L"PiB num bands", size);
    for (int i = 0; i < size; ++i) {
        const CKPiBMeasBand& band = *pibBands->GetItem(i);
        EachPiBBandKey(i, band, keys.Saver());
    }
}

// ---- recall ----

void CWUIPlotSpectrum::RecallOwnSettings(CWPlotSettingsKeys& keys)
{
    CKAvgSpectrum& spectrum = *avgSpectrum;
    keys.RecallInto<bool>(L"Auto num freqs on", [&](bool on) { spectrum.SetAutoNumFreqs(on); });
    keys.RecallInto<int>(L"Num freqs", [&](int n) { spectrum.SetNumFreqs(n); });
    keys.RecallInto<bool>(L"Auto freq limits on", [&](bool on) { spectrum.SetAutoFreqLimits(on); });
    double start = spectrum.GetStartFreq();
    double stop = spectrum.GetStopFreq();
    if (keys.RecallPair(L"Start freq", L"Stop freq", start, stop))
        spectrum.SetFreqLimits(start, stop);
    keys.RecallInto<bool>(L"Auto RBW on", [&](bool on) { spectrum.SetAutoRBW(on); });
    keys.RecallInto<double>(L"RBW", [&](double rbw) { spectrum.SetRBW(rbw); });
    keys.RecallInto<bool>(L"Auto num avgs on", [&](bool on) { spectrum.SetAutoNumAvgs(on); });
    keys.RecallInto<int>(L"Num avgs", [&](int n) { spectrum.SetNumAvgs(n); });
    keys.RecallAxis(L"Y", yMin, yMax, autoScaleY);
    RecallACPR(keys);
    RecallPiB(keys);
}

void CWUIPlotSpectrum::SwitchMeasurement(bool& measurementOn, bool on)
{
    backgroundBlocks.RemoveAll();
    measurementOn = on;
    bottomMargin = on ? kMeasurementBottomMargin : -1;
}

// The power-in-band measurement, when on, keeps ACPR off.
void CWUIPlotSpectrum::RecallACPR(CWPlotSettingsKeys& keys)
{
    bool on = false;
    if (!keys.Recall(L"ACPR on", on))
        return;
    if (pibOn)
        acprOn = false;
    else
        SwitchMeasurement(acprOn, on);
    if (!on)
        return;
    CKACPRMeasBands& bands = *acprBands;
    EachACPRKey(bands, keys.Recaller());
    bands.ClearResults();
}

// ACPR, when on (also just switched on), keeps the power in band off. The
// list always holds the two bands the dialog and the read-outs know, whatever
// number the file gives (a count makes them cleared bands, as does a list of
// another size); each band starts from the one before it.
void CWUIPlotSpectrum::RecallPiB(CWPlotSettingsKeys& keys)
{
    bool on = false;
    if (!keys.Recall(L"PiB on", on))
        return;
    if (acprOn)
        pibOn = false;
    else
        SwitchMeasurement(pibOn, on);
    if (!on)
        return;
    int numBands = 0;
    if (keys.Recall(L"PiB num bands", numBands) || pibBands->GetSize() != kNumPiBBands)
        pibBands->SetSize(kNumPiBBands);
    CKPiBMeasBand band;
    for (int i = 0; i < pibBands->GetSize(); ++i) {
        EachPiBBandKey(i, band, keys.Recaller());
        pibBands->SetItem(i, &band);
    }
    pibBands->ClearResults();
}
