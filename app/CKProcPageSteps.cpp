/*
 * Moves the interpolation, decimation and frequency-shift steps between a CKSampleRateMgrSettings
 * record and a page's CKDlgPageState, under the control ids the struct holds. AddToLayout runs
 * while the page is built; RefreshSettings fills the state from the record, and GetSettings reads
 * it back.
 */
#include "app/CKProcPageSteps.h"

#include "core/CKCFormat.h"
#include "core/CKUnitsModel.h"
#include "dsp/CKSampleRateMgrSettings.h"

void CKProcPageSteps::AddToLayout(CKSheetPageLayout& page) const
{
    page.unitsButtons.emplace_back(freqUnits, UNITS_MHZ);
    page.modifiers[interpolationRate] = interpolateBox;
    page.modifiers[decimationRate] = decimateBox;
    // Changing either the shift value or its unit ticks the shift box.
    page.modifiers[freqValue] = shiftFreqBox;
    page.modifiers[freqUnits] = shiftFreqBox;
}

void CKProcPageSteps::RefreshSettings(const CKSampleRateMgrSettings& record, CKDlgPageState& page) const
{
    page.texts[interpolationRate] = CKCFormat::FormatW("%d", record.interpolationRate);
    page.checks[interpolateBox] = record.interpolationOn;
    page.texts[decimationRate] = CKCFormat::FormatW("%d", record.decimationRate);
    page.checks[decimateBox] = record.decimationOn;
    page.SetUnitsValue(freqValue, freqUnits, UNITS_MHZ, record.freqShiftValue, "%.3lf");
    page.checks[shiftFreqBox] = record.freqShiftOn;
}

void CKProcPageSteps::GetSettings(const CKDlgPageState& page, CKSampleRateMgrSettings& record) const
{
    record.interpolationOn = page.Checked(interpolateBox);
    // The result of ReadInt is ignored, so a text without a number keeps the record's rate. An
    // out-of-range number throws, and the fields after it are then not read.
    page.ReadInt(interpolationRate, kMaxField, record.interpolationRate);
    record.decimationOn = page.Checked(decimateBox);
    page.ReadInt(decimationRate, kMaxField, record.decimationRate);
    record.freqShiftOn = page.Checked(shiftFreqBox);
    // The frequency is read into a local and only then multiplied by the chosen unit's factor.
    // This undoes the division that SetUnitsValue made in RefreshSettings.
    double freq = 0.0;
    if (page.ReadDouble(freqValue, kMaxField, freq))
        record.freqShiftValue = freq * page.Multiplier(freqUnits);
}
