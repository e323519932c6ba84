#pragma once

#include "core/CKError.h"
#include "core/CWUIThread.h"

// The threads a device control sheet asks: the instrument manager for the
// settings record and the backoff, the multi-file data manager for each
// transmitter's file name. Borrowed; set before the sheet is first shown.
struct CKInstrSheetServers {
    CWUIThread* instrMgr = nullptr;
    CWUIThread* multiDataMgr = nullptr;

    // A thread that was never given raises CKERR_NULL_INPUT_DATA.
    static CWUIThread& Use(CWUIThread* thread)
    {
        if (thread == nullptr)
            throw CKError(CKERR_NULL_INPUT_DATA);
        return *thread;
    }
};
