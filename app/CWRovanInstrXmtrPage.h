#pragma once

#include <string>

#include "app/CKDlgPageState.h"
#include "app/CKInstrSheetFamily.h"
#include "app/CKInstrSheetServers.h"

struct CKInstrXmtrRecord;

// A transmitter page of a device control sheet: one transmitter's entry of
// the settings record and the IQ file it plays, whose name travels to and
// from the multi-file data manager.
class CWRovanInstrXmtrPage
{
public:
    CWRovanInstrXmtrPage(const CKInstrSheetFamily& family, const CKInstrSheetServers& servers, int channelIndex);

    // Fills page from the entry and the data manager's file name, and shows
    // what the file holds (errors of that inspection are dropped). A null
    // entry does nothing; other errors are shown.
    void RefreshSettings(const CKInstrXmtrRecord* entry, CKDlgPageState& page);
    // Writes the page into the entry and sends the file name (also when
    // empty). A null entry does nothing; errors are shown.
    void GetSettings(const CKDlgPageState& page, CKInstrXmtrRecord* entry);
    // Refuses, with the CKError of CKDlgPageState::ReadInt, a whole number
    // beyond the range of an int in the page's integer field: the sheet
    // checks every page so before it sends anything.
    void CheckWholeNumbers(const CKDlgPageState& page) const;

    // The file contents a name shows: total time, number of points and
    // sample rate read from the file's header. The contents are cleared
    // first and stay cleared after an error, which is shown when showErrors.
    static CKDlgPageState ShowFileParameters(const CKInstrSheetFamily& family, const std::wstring& name,
        bool showErrors);

    // The file dialog's filter of Browse.
    static const wchar_t* const kFileFilter;

    const int channelIndex;

private:
    std::string Trace(const char* method) const;

    const CKInstrSheetFamily& family;
    const CKInstrSheetServers& servers;
};
