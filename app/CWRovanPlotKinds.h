#pragma once

#include <array>
#include <string>

// The five plot kinds of every plot set, numbered in the order the plot
// windows are stacked in a column of the layout.
enum class CWRovanPlotKind : int {
    TimeDomain = 0,
    Spectrum = 1,
    PersSpec = 2,
    Spgm = 3,
    Find = 4,
};

inline constexpr int kRovanNumPlotKinds = 5;
inline constexpr int kRovanNumPlotSets = 4;

// What differs between the plot kinds for the application: the window
// title, the settings prefix and the ids of the parameters the main window
// and the user-interface manager use (the spectrum threads number theirs apart).
struct CWRovanPlotKindInfo {
    CWRovanPlotKind kind;
    const char* titleFormat;   // "%d": the 1-based plot set
    const char* prefixFormat;  // "%d": the 1-based plot set
    int visibleParam;
    int prefixParam;
    int windowRectParam;
    int boundsRectParam;
    int toolbarParam;
};

class CWRovanPlotKinds
{
public:
    static const CWRovanPlotKindInfo& Info(CWRovanPlotKind kind);

    // The order in which the application starts the threads of one set.
    static const std::array<CWRovanPlotKind, kRovanNumPlotKinds> kStartOrder;
    // The order of the settings chain, of the deletion at exit and of the
    // plot toolbar commands.
    static const std::array<CWRovanPlotKind, kRovanNumPlotKinds> kChainOrder;
    // The layout order, which is also the Active Windows dialog's.
    static const std::array<CWRovanPlotKind, kRovanNumPlotKinds> kLayoutOrder;

    // "Time Domain 2", "PlotSpectrum3:" ... for the 1-based plot set.
    static std::wstring Title(CWRovanPlotKind kind, int plotSet);
    static std::wstring SettingsPrefix(CWRovanPlotKind kind, int plotSet);
};
