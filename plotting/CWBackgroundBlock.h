#pragma once

// A hatched band behind the data of a plot, between two x values.
struct CWBackgroundBlock
{
    bool on = false;
    double start = 0.0;
    double stop = 1.0;
    // Palette index.
    int color = 6;
    // 0 diagonal cross-hatch, 1 lines rising to the right, 2 lines falling to
    // the right, 3 horizontal lines; any other value is not painted.
    int hatch = 0;
};
