#pragma once

#include "dsp/CKPiBMeasBandList.h"

// The spectrum window's power-in-band dialog: the switch and a copy of the
// band list (two bands once the dialog has been accepted).
enum : int { PLOT_DIALOG_PIB = 32 };

struct CWPiBDlgRecord {
    bool pibOn = false;
    CKPiBMeasBandList bands { 2 };
};
