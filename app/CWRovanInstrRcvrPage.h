#pragma once

#include <string>

#include "app/CKDlgPageState.h"
#include "app/CKInstrSheetFamily.h"

struct CKInstrRcvrRecord;

// A receiver page of a device control sheet: one receiver's entry of the
// settings record.
class CWRovanInstrRcvrPage
{
public:
    CWRovanInstrRcvrPage(const CKInstrSheetFamily& family, int channelIndex);

    // Fills page from the entry; a null entry does nothing.
    void RefreshSettings(const CKInstrRcvrRecord* entry, CKDlgPageState& page) const;
    // Writes the page into the entry; a null entry does nothing.
    void GetSettings(const CKDlgPageState& page, CKInstrRcvrRecord* entry) const;
    // Refuses, with the CKError of CKDlgPageState::ReadInt, a whole number
    // beyond the range of an int in the page's integer field: the sheet
    // checks every page so before it sends anything.
    void CheckWholeNumbers(const CKDlgPageState& page) const;

    const int channelIndex;

private:
    const CKInstrSheetFamily& family;
};
