#pragma once

#include <QDialog>

#include "plotting/CWPlotPersSpecDlgRecord.h"

class CWUnitsButton;

// "Persistence Spectrum": frequencies, RBW, power scale, persistence, the
// number of spectra per block and the overlay. Accept refuses nothing; the
// window corrects values out of range. Cancel changes nothing.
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
