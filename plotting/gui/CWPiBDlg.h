#pragma once

#include <QDialog>

#include "plotting/CWPiBDlgRecord.h"

class CWUnitsButton;

// "Power in A Band": the switch, two bands (on, offset, bandwidth) and the
// averaging both bands share. The fields are filled only from a list of
// exactly two bands; otherwise they start empty and unchecked. Typing a
// band's value (or choosing its unit) or clicking its "Band on" turns the
// measurement on, and the band with a typed value; typing the number of
// averages turns averaging on. Accept stores two bands in the list: a band
// left off gets offset 0 and 1 MHz. Cancel and the close box change nothing.
class CWPiBDlg : public QDialog
{
    Q_OBJECT

public:
    CWPiBDlg(QWidget* parent, const CWPiBDlgRecord& record);

    const CWPiBDlgRecord& Result() const { return record; }

private:
    struct BandControls {
        int onId;
        int offsetId;
        int offsetUnitsId;
        int bandwidthId;
        int bandwidthUnitsId;
        CWUnitsButton* offsetUnits = nullptr;
        CWUnitsButton* bandwidthUnits = nullptr;
    };

    void Fill();
    void OnAccept();
    // The band of the controls as accepted; filled: the band shown.
    CKPiBMeasBand ReadBand(const BandControls& controls, const CKPiBMeasBand& filled) const;

    CWPiBDlgRecord record;
    BandControls bandControls[2];
};
