#pragma once

// Registers the spectrum window's settings, ACPR and power-in-band dialogs
// with the plot views (CWPlotDialogs), once, on the GUI thread, before the
// views show.
class CWSpectrumDialogs
{
public:
    CWSpectrumDialogs() = delete;

    static void Register();
};
