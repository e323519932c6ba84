#pragma once

// Registers the spectrogram and persistence settings dialogs with the plot
// views (CWPlotDialogs), once, on the GUI thread, before the views show.
class CWImagePlotDialogs
{
public:
    CWImagePlotDialogs() = delete;

    static void Register();
};
