/*
 * Keeps one table entry per plot kind: its title and settings-prefix formats and its parameter
 * ids. Alongside it are the three fixed kind orders used for start-up, the settings chain and the
 * layout. Titles and prefixes are formatted here for a given 1-based plot set.
 */
#include "app/CWRovanPlotKinds.h"

#include "core/CKCFormat.h"
#include "plotting/CWUIPlotParams.h"

namespace {

// Builds a kind's entry from the shared PLOT_PARAM ids; only the spectrum entry is written out by
// hand, because it uses the SPECTRUM_PARAM ids.
constexpr CWRovanPlotKindInfo kPlotParams(CWRovanPlotKind kind, const char* title, const char* prefix)
{
    return { kind, title, prefix, PLOT_PARAM_VISIBLE, PLOT_PARAM_SETTINGS_PREFIX, PLOT_PARAM_WINDOW_RECT,
        PLOT_PARAM_BOUNDS_RECT, PLOT_PARAM_TOOLBAR };
}

// Indexed by CWRovanPlotKind.
const std::array<CWRovanPlotKindInfo, kRovanNumPlotKinds> kInfo {{
    kPlotParams(CWRovanPlotKind::TimeDomain, "Time Domain %d", "PlotTD%d:"),
    { CWRovanPlotKind::Spectrum, "Spectrum %d", "PlotSpectrum%d:", SPECTRUM_PARAM_VISIBLE,
        SPECTRUM_PARAM_SETTINGS_PREFIX, SPECTRUM_PARAM_WINDOW_RECT, SPECTRUM_PARAM_BOUNDS_RECT,
        SPECTRUM_PARAM_TOOLBAR },
    kPlotParams(CWRovanPlotKind::PersSpec, "Persistence Spectrum %d", "PlotPersSpec%d:"),
    kPlotParams(CWRovanPlotKind::Spgm, "Spectrogram %d", "PlotSpgm%d:"),
    kPlotParams(CWRovanPlotKind::Find, "Find Signal %d", "PlotFind%d:"),
}};

} // namespace

// Each order holds all five kinds exactly once; they differ only in where Spectrum falls relative
// to PersSpec and Spgm.
const std::array<CWRovanPlotKind, kRovanNumPlotKinds> CWRovanPlotKinds::kStartOrder {
    CWRovanPlotKind::TimeDomain, CWRovanPlotKind::PersSpec, CWRovanPlotKind::Spgm, CWRovanPlotKind::Spectrum,
    CWRovanPlotKind::Find
};

const std::array<CWRovanPlotKind, kRovanNumPlotKinds> CWRovanPlotKinds::kChainOrder {
    CWRovanPlotKind::TimeDomain, CWRovanPlotKind::PersSpec, CWRovanPlotKind::Spectrum, CWRovanPlotKind::Spgm,
    CWRovanPlotKind::Find
};

const std::array<CWRovanPlotKind, kRovanNumPlotKinds> CWRovanPlotKinds::kLayoutOrder {
    CWRovanPlotKind::TimeDomain, CWRovanPlotKind::Spectrum, CWRovanPlotKind::PersSpec, CWRovanPlotKind::Spgm,
    CWRovanPlotKind::Find
};

const CWRovanPlotKindInfo& CWRovanPlotKinds::Info(CWRovanPlotKind kind)
{
    // The enum value is the table index, so the entries must stay in enum order; each entry's kind
    // field matches its position.
    return kInfo[static_cast<int>(kind)];
}

std::wstring CWRovanPlotKinds::Title(CWRovanPlotKind kind, int plotSet)
{
    // Fills the format's %d with plotSet, so TimeDomain and 2 give "Time Domain 2".
    return CKCFormat::FormatW(Info(kind).titleFormat, plotSet);
}

std::wstring CWRovanPlotKinds::SettingsPrefix(CWRovanPlotKind kind, int plotSet)
{
    return CKCFormat::FormatW(Info(kind).prefixFormat, plotSet);
}
