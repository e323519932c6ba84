#pragma once

#include <QDialog>

#include "plotting/CWPlotPersSpecDlgRecord.h"

class CWUnitsButton;

// "Persistence Spectrum": frequencies, RBW, power scale, persistence, the
// number of spectra per block and the overlay. Accept refuses, with a message
// box, only what the window's computation would refuse after its corrections
// of values out of range (limits outside the band of the block shown).
// Cancel changes nothing.
class CWPlotPersSpecDlg : public QDialog
{
    Q_OBJECT

public:
    CWPlotPersSpecDlg(QWidget* parent, const CWPlotPersSpecDlgRecord& record);

    const CWPlotPersSpecDlgRecord& Result() const { return record; }

private:
    void Fill();
    void OnAccept();

    CWPlotPersSpecDlgRecord record;
    CWUnitsButton* startUnits;
    CWUnitsButton* stopUnits;
    CWUnitsButton* rbwUnits;
};
