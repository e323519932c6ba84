#pragma once

#include "app/CKDlgPageState.h"
#include "app/CKSheetLayout.h"

class CKSampleRateMgrSettings;

// A page of the Transmitter Processing sheet: one transmitter's
// interpolation, decimation, frequency shift, time shift, phase and gain, in
// processing order.
class CWRovanXmtrProcPage
{
public:
    // The page of transmitter index (from 0).
    static CKSheetPageLayout Layout(int index);
    // Fills page from the record; a null record does nothing.
    static void RefreshSettings(const CKSampleRateMgrSettings* record, CKDlgPageState& page);
    // Writes the page into the record and turns off the steps a transmitter
    // does not offer; a text that does not start with a number keeps the
    // record's value. A null record does nothing.
    static void GetSettings(const CKDlgPageState& page, CKSampleRateMgrSettings* record);
};
