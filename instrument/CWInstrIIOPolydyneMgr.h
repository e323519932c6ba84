#pragma once

#include "instrument/CKInstrIIOPolydyne.h"

// The driver as the instrument manager thread runs it: its progress texts go
// to the main window's status pane 2.
class CWInstrIIOPolydyneMgr : public CKInstrIIOPolydyne
{
public:
    using CKInstrIIOPolydyne::CKInstrIIOPolydyne;

protected:
    // A null or empty text is ignored.
    void SetStatusText(const wchar_t* text) override;
};
