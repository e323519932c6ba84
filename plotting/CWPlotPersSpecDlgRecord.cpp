/*
 * Turns the settings dialog's text fields into a CWPlotPersSpecDlgRecord, leaving every value that
 * does not read as it was. Only the number of spectra can refuse the form, and it is read first,
 * so a refusal changes nothing in the record.
 */
#include "plotting/CWPlotPersSpecDlgRecord.h"

#include <optional>

#include "core/CKDlgInteger.h"
#include "core/CKError.h"
#include "plotting/CWDlgNumber.h"
#include "resources/CKDialogTemplates.h"

namespace {

template <class T>
void Take(const std::optional<T>& read, T& value)
{
    // Copies only when the read produced a value, so an unreadable field keeps the record's
    // current value.
    if (read)
        value = *read;
}

} // namespace

int CWPlotPersSpecDlgRecord::PersistenceSelection(int type)
{
    // For example, 2 stays 2, while 0, 4 or -1 all map to 0, the first list entry.
    return type >= 1 && type <= 3 ? type : 0;
}

std::string CWPlotPersSpecDlgRecord::Accept(const CWPlotPersSpecDlgForm& form)
{
    std::optional<int> spectra;
    try {
        spectra = CWDlgNumber::ReadInt(form.numSpectraText);
    } catch (CKError& e) {
        const CKDialogTemplate& dialog = CKDialogTemplates::PersSpecDialog();
        e.AddMessageLine(CKDlgInteger::FieldLine(dialog.caption, {}, dialog.LabelOf(IDC_PERS_NUM_SPECTRA)));
        return e.GetMessageUTF8();
    }
    autoFreq = form.freqAuto;
    // The typed number is scaled by its unit factor: "2.5" with a factor of 1e6 gives 2.5e6 Hz.
    if (const std::optional<double> start = CWDlgNumber::ReadFiniteDouble(form.startFreqText))
        startFreq = *start * form.startFreqFactor;
    if (const std::optional<double> stop = CWDlgNumber::ReadFiniteDouble(form.stopFreqText))
        stopFreq = *stop * form.stopFreqFactor;
    autoRBW = form.rbwAuto;
    if (const std::optional<double> value = CWDlgNumber::ReadFiniteDouble(form.rbwText))
        rbw = *value * form.rbwFactor;
    Take(CWDlgNumber::ReadFiniteFloat(form.minPowerText), powerMin);
    Take(CWDlgNumber::ReadFiniteFloat(form.maxPowerText), powerMax);
    // The list position is stored as the persistence type after folding any position outside 1..3
    // to 0.
    persistenceType = PersistenceSelection(form.persistenceSelection);
    Take(spectra, numSpectra);
    overlay = form.overlay;
    return {};
}
