#pragma once

#include "dsp/CKACPRMeasBands.h"

// The spectrum window's ACPR dialog: the switch and a copy of the bands.
enum : int { PLOT_DIALOG_ACPR = 31 };

struct CWACPRDlgRecord {
    bool acprOn = false;
    CKACPRMeasBands bands;
};
