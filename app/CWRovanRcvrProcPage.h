#pragma once

#include "app/CKDlgPageState.h"
#include "app/CKSheetLayout.h"

class CKSampleRateMgrSettings;

// A page of the Receiver Processing sheet: one receiver's frequency shift,
// interpolation, decimation and filter, in processing order.
class CWRovanRcvrProcPage
{
public:
    // The page of receiver index (from 0).
    static CKSheetPageLayout Layout(int index);
    // Fills page from the record; a null record does nothing.
    static void RefreshSettings(const CKSampleRateMgrSettings* record, CKDlgPageState& page);
    // Writes the page into the record, turns off the steps a receiver does
    // not offer and puts the frequency shift first; a text that does not
    // start with a number keeps the record's value. A null record does
    // nothing.
    static void GetSettings(const CKDlgPageState& page, CKSampleRateMgrSettings* record);

    // The pass band entries' filter types, in list order.
    static constexpr int kFilterTypes[] = {5, 10, 15, 20, 24, 30, 34, 40};
};
