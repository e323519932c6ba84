/*
 * Turns each toolbar press into the engine posts of the header's table, updating paused to match.
 */
#include "app/CWRovanPauseMark.h"

std::vector<CWRovanPauseMark::Post> CWRovanPauseMark::Start()
{
    if (!paused)
        return { { TQMSG_ENGINE_START, 0 } };
    paused = false;
    return { { TQMSG_ENGINE_PAUSE, 0 } };
}

std::vector<CWRovanPauseMark::Post> CWRovanPauseMark::Pause()
{
    // Toggles first, so the post carries the new state.
    paused = !paused;
    return { { TQMSG_ENGINE_PAUSE, paused ? 1 : 0 } };
}

std::vector<CWRovanPauseMark::Post> CWRovanPauseMark::Stop()
{
    if (!paused)
        return { { TQMSG_ENGINE_STOP, 0 } };
    paused = false;
    return { { TQMSG_ENGINE_STOP, 0 }, { TQMSG_ENGINE_PAUSE, 0 } };
}
