/*
 * Checks, case by case, which engine messages CWRovanPauseMark returns when one button is pressed
 * while running or while paused, and whether it is paused afterwards. Each case builds a fresh
 * mark, pauses it first if the case asks, presses the button once, and compares the returned posts
 * and the paused flag. The table shows that Start or Pause pressed while paused both post a pause
 * with 0, and Stop while paused posts the stop followed by that same pause with 0.
 */
#include <gtest/gtest.h>

#include "app/CWRovanPauseMark.h"

namespace {

using Post = CWRovanPauseMark::Post;

enum class Button { Start, Pause, Stop };

struct MarkCase {
    const char* name;
    bool pausedBefore;
    Button button;
    std::vector<Post> posts;
    bool pausedAfter;
};

class CWRovanPauseMarkTest : public testing::TestWithParam<MarkCase> {};

TEST_P(CWRovanPauseMarkTest, PostsAndMark)
{
    const MarkCase& c = GetParam();
    CWRovanPauseMark mark;
    if (c.pausedBefore)
        mark.Pause();
    // ASSERT ends the case here, because the posts checked below depend on the starting state.
    ASSERT_EQ(mark.IsPaused(), c.pausedBefore);
    const std::vector<Post> posts = c.button == Button::Start ? mark.Start()
        : c.button == Button::Pause                           ? mark.Pause()
                                                              : mark.Stop();
    EXPECT_EQ(posts, c.posts);
    EXPECT_EQ(mark.IsPaused(), c.pausedAfter);
}

// Each instance is named from its case's name, so every name must be unique and made only of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(States, CWRovanPauseMarkTest,
    testing::Values(MarkCase { "StartRunning", false, Button::Start, { { TQMSG_ENGINE_START, 0 } }, false },
        MarkCase { "StartWhilePausedResumes", true, Button::Start, { { TQMSG_ENGINE_PAUSE, 0 } }, false },
        MarkCase { "Pause", false, Button::Pause, { { TQMSG_ENGINE_PAUSE, 1 } }, true },
        MarkCase { "PauseAgainResumes", true, Button::Pause, { { TQMSG_ENGINE_PAUSE, 0 } }, false },
        MarkCase { "Stop", false, Button::Stop, { { TQMSG_ENGINE_STOP, 0 } }, false },
        MarkCase { "StopWhilePausedAlsoResumes", true, Button::Stop,
            { { TQMSG_ENGINE_STOP, 0 }, { TQMSG_ENGINE_PAUSE, 0 } }, false }),
    [](const testing::TestParamInfo<MarkCase>& info) { return info.param.name; });

} // namespace
