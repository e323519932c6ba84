#pragma once

#include <QPoint>
#include <QSize>

#include <any>
#include <string>

#include "core/CKRect.h"

// What a plot view sends its owner. Points are canvas coordinates (the
// plot's own, whatever edge the toolbar docks on).
struct CWPlotInput {
    enum class Type {
        Resize,          // clientSize, canvas, toolbarVisible
        MouseDown,       // point
        MouseUp,         // point, dragStart, dragEnd
        Key,             // key (Qt::Key)
        Command,         // id; fileName and filter when a file was chosen for it
        DialogResult,    // dialogKind, result
        CloseRequested,  // the close box
        UserGeometry,    // rect, placement: the window moved or sized
    };

    Type type = Type::Command;
    QSize clientSize;        // the frame's client area
    CKRect canvas;           // the canvas inside the client area
    bool toolbarVisible = false;
    QPoint point;
    QPoint dragStart;
    QPoint dragEnd;
    int key = 0;
    int id = 0;
    std::wstring fileName;
    int filter = 0;
    int dialogKind = 0;
    std::any result;
    CKRect rect;
    unsigned placement = 0;  // the owner's placement the view had applied last

    static CWPlotInput MakeCommand(int id)
    {
        CWPlotInput input;
        input.type = Type::Command;
        input.id = id;
        return input;
    }
};
