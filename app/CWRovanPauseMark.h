#pragma once

#include <vector>

#include "core/CWThreadQueue.h"

// The toolbar's own record of a pause and what its Start, Pause and Stop
// buttons post to the engine thread. The engine keeps its own flag and does
// not report it back, so the mark is only what the toolbar last asked for.
//
//     paused  button  posts                                   paused after
//     no      Start   ENGINE_START                            no
//     yes     Start   ENGINE_PAUSE 0 (resume)                 no
//     no      Pause   ENGINE_PAUSE 1                          yes
//     yes     Pause   ENGINE_PAUSE 0                          no
//     no      Stop    ENGINE_STOP                             no
//     yes     Stop    ENGINE_STOP, ENGINE_PAUSE 0             no
//
// Stop while paused also resumes, so that the engine, halted at the end of
// a cycle, acts on the stop at once.
class CWRovanPauseMark
{
public:
    struct Post {
        int type;
        int param;

        bool operator==(const Post& other) const = default;
    };

    std::vector<Post> Start();
    std::vector<Post> Pause();
    std::vector<Post> Stop();

    bool IsPaused() const { return paused; }

private:
    bool paused = false;
};
