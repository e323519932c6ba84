#pragma once

#include <QDialog>

#include "plotting/CWPlotSpgmDlgRecord.h"

class CWUnitsButton;

// "Spectrogram Settings": time range, frequencies, RBW (typed, or one of
// the presets), DSP window, power scale and colours. Accept checks the values
// in order, then with the window's computation (what it would refuse for the
// block shown); the first one refused is reported in a message box and the
// dialog stays open. Cancel and the close box change nothing.
class CWPlotSpgmDlg : public QDialog
{
    Q_OBJECT

public:
    CWPlotSpgmDlg(QWidget* parent, const CWPlotSpgmDlgRecord& record);

    // The values as the user accepted them.
    const CWPlotSpgmDlgRecord& Result() const { return record; }

private:
    void Fill();
    void OnAccept();

    CWPlotSpgmDlgRecord record;
    CWUnitsButton* timeRangeUnits;
    CWUnitsButton* startUnits;
    CWUnitsButton* stopUnits;
    CWUnitsButton* rbwUnits;
};
