#pragma once

#include <string>

#include "core/CWFileDialogRequest.h"

// The Save IQ Data dialog of the time-domain window: a save dialog over the
// IQ file types the window writes, proposing "IQ data.iqbin", which swaps
// the extension of the name shown when the user picks another file type.
// The view shows it through the file-dialog provider.
class CWPlotCTDSaveFileDlg
{
public:
    // The dialog's request, with OnTypeChange as its reaction to a new type.
    static CWFileDialogRequest Request();

    // The name to show after the user picked file type `filter` (0-based:
    // 0 all supported files, then ".iqbin", ".iqtxt", ".wvd", ".wv" and
    // ".txt"): name up to its last dot with the type's extension. An empty
    // name and the all-types filter leave the name as it is.
    static std::wstring OnTypeChange(int filter, const std::wstring& name);
};
