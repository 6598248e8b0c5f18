#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Tests run without a display, a sound card or anyone to click a box:
    // offscreen GL (EGL on Mesa), the dummy audio driver, and message boxes on
    // standard error. A caller may choose otherwise (e.g. DISPLAY + x11).
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("KESTRELON_NO_DIALOGS", "1", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
