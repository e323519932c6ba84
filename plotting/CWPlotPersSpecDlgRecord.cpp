#include "plotting/CWPlotPersSpecDlgRecord.h"

#include <optional>

#include "plotting/CWDlgNumber.h"

namespace {

template <class T>
void Take(const std::optional<T>& read, T& value)
{
    if (read)
        value = *read;
}

} // namespace

int CWPlotPersSpecDlgRecord::PersistenceSelection(int type)
{
    return type >= 1 && type <= 3 ? type : 0;
}

void CWPlotPersSpecDlgRecord::Accept(const CWPlotPersSpecDlgForm& form)
{
    autoFreq = form.freqAuto;
    if (const std::optional<double> start = CWDlgNumber::ReadFiniteDouble(form.startFreqText))
        startFreq = *start * form.startFreqFactor;
    if (const std::optional<double> stop = CWDlgNumber::ReadFiniteDouble(form.stopFreqText))
        stopFreq = *stop * form.stopFreqFactor;
    autoRBW = form.rbwAuto;
    if (const std::optional<double> value = CWDlgNumber::ReadFiniteDouble(form.rbwText))
        rbw = *value * form.rbwFactor;
    Take(CWDlgNumber::ReadFiniteFloat(form.minPowerText), powerMin);
    Take(CWDlgNumber::ReadFiniteFloat(form.maxPowerText), powerMax);
    persistenceType = PersistenceSelection(form.persistenceSelection);
    Take(CWDlgNumber::ReadInt(form.numSpectraText), numSpectra);
    overlay = form.overlay;
}
