#pragma once

#include <QCursor>
#include <QIcon>

// The plot windows' toolbar images and cursors, drawn in code: 24 x 24 button
// images for the plot toolbar commands, and 32 x 32 cursors with their hot
// spots (201: the location crosshair, 203: the zoom magnifier, 206 and 207:
// the magnifier with horizontal or vertical arrows).
class CWPlotIcons
{
public:
    // A null icon for a command without an image.
    static QIcon ToolbarIcon(int commandId);
    // The arrow for an unknown cursor id.
    static QCursor Cursor(int cursorId);
};
