/*
 * Table-driven check of the loading screen. Update waits until Render has run at least once, then
 * runs initgame_ exactly once. Success reaches stage 2; failure stays at stage 1 and sets the quit
 * flag. The handshake is never started.
 */
#include <gtest/gtest.h>
#include <string>
#include "Client/processing/p_loadinit.h"
#include "Client/processing/p_resource.h"

using PROCESSING::cLoadInit;

// Each step is 'R' (a frame the device could draw) or 'U' (an update).
TEST(LoadingScreen, StagesFollowDrawnFramesAndInitGameRunsOnce)
{
    struct Case {
        const char* name;
        const char* steps;
        bool initresult;
        int initcalls;
        int stage;
        BYTE quit;
    } cases[] = {
        {"updates before any drawn frame wait", "UUU", true, 0, 0, 0},
        {"drawn once, then the second stage", "RU", true, 1, 2, 0},
        {"later frames and updates change nothing", "RURURU", true, 1, 2, 0},
        {"failed second stage sets the quit flag", "RU", false, 1, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PROCESSING::cResource resource;
        // Each case gets a fresh resource, whose quit flag is then checked.
        PROCESSING::g_resource = &resource;
        cLoadInit screen;
        int calls = 0;
        // A stub stands in for the second stage: it counts its calls and returns the case's
        // result.
        screen.initgame_ = [&] { ++calls; return c.initresult; };
        for (const char* s = c.steps; *s; ++s) {
            if (*s == 'R')
                screen.Render();
            else
                screen.Update();
        }
        EXPECT_EQ(calls, c.initcalls);
        EXPECT_EQ(screen.Stage(), c.stage);
        EXPECT_EQ(resource.quit_, c.quit);
        EXPECT_EQ(screen.handshake_, cLoadInit::HANDSHAKE_NONE);
    }
}
