#pragma once

#include <cstddef>

#include "app/CKDlgPageState.h"
#include "app/CKSheetLayout.h"

class CKSampleRateMgrSettings;

// The steps the receiver and transmitter processing pages share, each value
// with the box that switches it on: interpolation, decimation and the
// frequency shift (in MHz), under the page's own control ids.
struct CKProcPageSteps {
    int interpolateBox;
    int interpolationRate;
    int decimateBox;
    int decimationRate;
    int shiftFreqBox;
    int freqValue;
    int freqUnits;

    // The most characters a field's text is read to.
    static constexpr size_t kMaxField = 127;

    // The frequency's units button, and the values that tick their boxes.
    void AddToLayout(CKSheetPageLayout& page) const;
    void RefreshSettings(const CKSampleRateMgrSettings& record, CKDlgPageState& page) const;
    // A text that does not start with a number keeps the record's value.
    void GetSettings(const CKDlgPageState& page, CKSampleRateMgrSettings& record) const;
};
