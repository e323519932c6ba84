#pragma once

#include <memory>
#include <vector>

#include "app/CWRovanUIMgrWindow.h"

class CWRovanActivePlotsView;
class CWRovanProcFindView;
class CWRovanUIMgrThread;
class CWUIInstrMultiConnView;
class QWidget;
struct CWRovanThreadRegistry;

// Makes the user-interface manager's modeless windows on the GUI thread, each
// an owner (handed to the manager, used only on its thread) with its view (a
// hidden dialog owned by the main window), in the manager's order of
// creation, and hands them to the manager's thread before it starts.
class CWRovanUIMgrViews
{
public:
    // registry must outlive the windows; the thread must not have started.
    static void Create(CWRovanUIMgrThread& thread, const CWRovanThreadRegistry& registry, QWidget* mainWindow,
        std::shared_ptr<IRovanSettingsFileView> fileView);
};
