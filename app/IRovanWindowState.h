#pragma once

// What the user-interface manager knows of one of its windows, which live on
// the GUI thread: whether it is on screen (kept up to date by the GUI) and a
// way to bring it to the top. Raise never waits for the GUI.
class IRovanWindowState
{
public:
    virtual ~IRovanWindowState() = default;
    virtual bool IsShown() const = 0;
    virtual void Raise() = 0;
};
