#pragma once

#include <QDialog>

#include "plotting/CWACPRDlgRecord.h"

class CWUnitsButton;

// "Adjacent Channel Power Ratio": the switch, the centre band, the adjacent
// pair, the optional second pair and extra band, and the averaging. Typing a
// band's value (or choosing its unit) turns the measurement on, and the
// second pair or the extra band with it; typing the number of averages turns
// averaging on. Accept reads the fields back (a field that does not read as
// a number keeps its value); Cancel and the close box change nothing.
class CWACPRDlg : public QDialog
{
    Q_OBJECT

public:
    CWACPRDlg(QWidget* parent, const CWACPRDlgRecord& record);

    const CWACPRDlgRecord& Result() const { return record; }

private:
    struct Field {
        int editId;
        int unitsId;
        double CKACPRMeasBands::*value;
        CWUnitsButton* button = nullptr;
    };

    void Fill();
    void OnAccept();
    void ReadFields(int first, int count);

    CWACPRDlgRecord record;
    // Centre offset and bandwidth, adjacent offset and bandwidth, second
    // pair's offset and bandwidth, extra band's offset and bandwidth.
    Field fields[8];
};
