#pragma once

#include <string>

#include "app/CKDlgPageState.h"
#include "app/CKInstrSheetFamily.h"
#include "app/CKInstrSheetServers.h"

class CKInstrIIOPolydyneSettings;

// The common page of a device control sheet: the common receive and
// transmit settings, the rate configuration and the transmit backoff. It
// reads and writes the page's controls as a CKDlgPageState; the backoff
// travels to and from the instrument manager directly.
class CWRovanInstrCommonPage
{
public:
    CWRovanInstrCommonPage(const CKInstrSheetFamily& family, const CKInstrSheetServers& servers);

    // Fills page from the record and the instrument manager's backoff; a
    // null record does nothing. Errors are shown; the later steps are then
    // skipped.
    void RefreshSettings(const CKInstrIIOPolydyneSettings* record, CKDlgPageState& page);
    // Writes the page into the record and sends the backoff. False after an
    // error it has shown, or for a null record.
    bool GetSettings(const CKDlgPageState& page, CKInstrIIOPolydyneSettings* record);
    // Refuses, with the CKError of CKDlgPageState::ReadInt, a whole number
    // beyond the range of an int in the page's integer field: the sheet
    // checks every page so before it sends anything.
    void CheckWholeNumbers(const CKDlgPageState& page) const;

    // The rate and bandwidth (or transmit and receive rates) of a code into
    // the read-outs; a code without a rate raises its error.
    static void DisplayFilterConfig(const CKInstrSheetFamily& family, int code, CKDlgPageState& page);
    // The user chose list entry index: what the read-outs show now. Errors
    // are shown.
    static CKDlgPageState OnFilterConfigChange(const CKInstrSheetFamily& family, int index);
    // The rate code of a list entry; an index outside the list reads entry 0.
    static int CodeOfEntry(const CKInstrSheetFamily& family, int index);

    // The model of the last record whose model was flagged.
    int model = 0;

private:
    std::string Trace(const char* method) const;
    void ShowRateConfig(int recordCode, CKDlgPageState& page) const;
    void SendBackoff(const CKDlgPageState& page) const;

    const CKInstrSheetFamily& family;
    const CKInstrSheetServers& servers;
};
