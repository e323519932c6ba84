#pragma once

#include <QIcon>

// The program's icons, drawn in code: the application icon (resource 102)
// and the buttons of toolbar 103.
class CWRovanIcons
{
public:
    static QIcon AppIcon();
    // The button of a toolbar command id; an empty icon for other ids.
    static QIcon ToolbarIcon(int commandId);
};
