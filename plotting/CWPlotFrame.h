#pragma once

#include <QImage>

#include "plotting/CWPlotUiState.h"

// A rendered plot and the state its view needs with it. A published image is
// never painted into again (the owner renders into a new one), so the GUI
// may keep its copy.
struct CWPlotFrame {
    QImage image;
    CWPlotUiState ui;
};
