#pragma once

#include <QDialog>

#include "plotting/CWPlotSADlgRecord.h"

class CWUnitsButton;

// "Spectrum Analyzer": frequency range, number of frequencies, RBW and number
// of averages, each range or value with its automatic choice. Typing a value
// (or choosing its unit) unchecks the automatic choice it belongs to. Accept
// reads every field back (a field that does not read as a number keeps the
// value the dialog was filled with) and refuses, with a message box, what the
// spectrum computation would refuse; Cancel and the close box change nothing.
class CWPlotSADlg : public QDialog
{
    Q_OBJECT

public:
    CWPlotSADlg(QWidget* parent, const CWPlotSADlgRecord& record);

    // The values as the user accepted them.
    const CWPlotSADlgRecord& Result() const { return record; }

private:
    void Fill();
    void ReadNumFreqs(CWPlotSADlgRecord& accepted) const;
    void OnAccept();

    CWPlotSADlgRecord record;
    CWUnitsButton* startUnits;
    CWUnitsButton* stopUnits;
    CWUnitsButton* rbwUnits;
};
