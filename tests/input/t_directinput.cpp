// USERINTERFACE::cDirectInput: which devices it opens and what its reads
// deliver, through the real layer and pushed SDL events.
#include <gtest/gtest.h>
#include "Client/userinterface/u_directinput.h"
#include "input_fixture.h"

using namespace INPUTTEST;
using USERINTERFACE::cDirectInput;

namespace {

struct DirectInputFixture : ::testing::Test
{
    void SetUp() override { DINPUT::FAULT::Clear(); }
    void TearDown() override { DINPUT::FAULT::Clear(); }

    // The game window usually has the focus only after the devices were
    // opened (the window manager answers later): the first read acquires.
    void FocusAndAcquire(cDirectInput& input)
    {
        window.Focus(true);
        DIDEVICEOBJECTDATA events[256];
        std::vector<DIDEVICEOBJECTDATA> mouse;
        EXPECT_EQ(input.ReadKeyboard(0, events), 0u);
        input.ReadMouse(0, mouse);
        EXPECT_TRUE(mouse.empty());
    }

    cInputWindow window{false};
};

} // namespace

TEST_F(DirectInputFixture, OpensEveryKeyboardAndMouseEvenWithoutTheFocusAndReadsTheFirst)
{
    DINPUT::FAULT::SetAttached(2, 1);
    cDirectInput input(nullptr, window.handle());
    EXPECT_EQ(input.KeyboardCount(), 2);
    EXPECT_EQ(input.MouseCount(), 1);
    EXPECT_EQ(input.ControllerCount(), 0);   // no joystick on a test machine
    FocusAndAcquire(input);

    window.Tap(SDL_SCANCODE_F2);
    window.Key(SDL_SCANCODE_LSHIFT, true);
    window.Button(SDL_BUTTON_LEFT, true);
    cInputWindow::Pump();
    DIDEVICEOBJECTDATA events[256];
    ASSERT_EQ(input.ReadKeyboard(0, events), 3u);
    EXPECT_EQ(events[0].dwOfs, DWORD(DIK_F2));
    EXPECT_EQ(events[1].dwOfs, DWORD(DIK_F2));
    EXPECT_EQ(events[2].dwOfs, DWORD(DIK_LSHIFT));
    EXPECT_FALSE(input.IsKeyDown(DIK_LSHIFT));   // only after the state is read
    input.ReadKeyboardState(0);
    EXPECT_TRUE(input.IsKeyDown(DIK_LSHIFT));
    EXPECT_FALSE(input.IsKeyDown(DIK_F2));

    std::vector<DIDEVICEOBJECTDATA> mouse;
    input.ReadMouse(0, mouse);
    ASSERT_EQ(mouse.size(), 1u);
    EXPECT_EQ(mouse[0].dwOfs, DWORD(DIMOFS_BUTTON0));
    input.ReadMouse(0, mouse);
    EXPECT_TRUE(mouse.empty());
}

TEST_F(DirectInputFixture, MissingDevicesReadAsNothing)
{
    struct
    {
        const char* what;
        bool failcreate;
        DWORD failnth;
        bool nowindow;
        BYTE keyboards;
        BYTE mice;
    } cases[] = {
        {"no DirectInput", true, 0, false, 0, 0},
        {"keyboard cannot be created", false, 1, false, 0, 1},
        {"mouse cannot be created", false, 2, false, 1, 0},
        {"no game window", false, 0, true, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DINPUT::FAULT::Clear();
        DINPUT::FAULT::FailCreate(c.failcreate);
        DINPUT::FAULT::FailCreateDevice(c.failnth);
        cDirectInput input(nullptr, c.nowindow ? nullptr : window.handle());
        EXPECT_EQ(input.KeyboardCount(), c.keyboards);
        EXPECT_EQ(input.MouseCount(), c.mice);
        window.Focus(true);
        window.Key(SDL_SCANCODE_A, true);
        window.Button(SDL_BUTTON_LEFT, true);
        cInputWindow::Pump();

        DIDEVICEOBJECTDATA events[256];
        std::vector<DIDEVICEOBJECTDATA> mouse;
        // Index 1 never exists; index 0 only where it was opened.
        EXPECT_EQ(input.ReadKeyboard(1, events), 0u);
        input.ReadKeyboardState(1);
        input.ReadMouse(1, mouse);
        EXPECT_TRUE(mouse.empty());
        input.FlushMouse(1);
        if (!c.keyboards) {
            EXPECT_EQ(input.ReadKeyboard(0, events), 0u);
            EXPECT_EQ(input.ReadKeyboard(0, nullptr), 0u);
            input.ReadKeyboardState(0);
            EXPECT_FALSE(input.IsKeyDown(DIK_A));
        }
        if (!c.mice) {
            input.ReadMouse(0, mouse);
            EXPECT_TRUE(mouse.empty());
            input.FlushMouse(0);
        }
        window.Focus(false);
    }
}

TEST_F(DirectInputFixture, OverflowFlushAndAltTab)
{
    cDirectInput input(nullptr, window.handle());
    FocusAndAcquire(input);
    std::vector<DIDEVICEOBJECTDATA> mouse;

    // 20 clicks between two frames: the 16 the mouse kept.
    for (int i = 0; i < 20; ++i)
        window.Button(SDL_BUTTON_LEFT, i % 2 == 0);
    cInputWindow::Pump();
    input.ReadMouse(0, mouse);
    EXPECT_EQ(mouse.size(), 16u);

    // Flushing empties the mouse and the keyboard.
    for (int i = 0; i < 6; ++i)
        window.Button(SDL_BUTTON_RIGHT, i % 2 == 0);
    window.Tap(SDL_SCANCODE_A);
    cInputWindow::Pump();
    input.FlushMouse(0);
    input.ReadMouse(0, mouse);
    EXPECT_TRUE(mouse.empty());
    DIDEVICEOBJECTDATA events[256];
    EXPECT_EQ(input.ReadKeyboard(0, nullptr), 0u);
    EXPECT_EQ(input.ReadKeyboard(0, events), 0u);

    // Alt-tab away with W held: the next frame releases it, the frame
    // after reports the loss; back again, the first read re-acquires and
    // returns nothing, and input resumes with the following frame.
    window.Key(SDL_SCANCODE_W, true);
    cInputWindow::Pump();
    ASSERT_EQ(input.ReadKeyboard(0, events), 1u);
    input.ReadKeyboardState(0);
    EXPECT_TRUE(input.IsKeyDown(DIK_W));
    window.Focus(false);
    ASSERT_EQ(input.ReadKeyboard(0, events), 1u);
    EXPECT_EQ(events[0].dwOfs, DWORD(DIK_W));
    EXPECT_EQ(events[0].dwData, 0u);
    input.ReadKeyboardState(0);
    EXPECT_FALSE(input.IsKeyDown(DIK_W));
    EXPECT_EQ(input.ReadKeyboard(0, events), 0u);
    EXPECT_EQ(input.ReadKeyboard(0, events), 0u);

    window.Focus(true);
    window.Tap(SDL_SCANCODE_S);   // before the re-acquiring read: not seen
    cInputWindow::Pump();
    EXPECT_EQ(input.ReadKeyboard(0, events), 0u);
    input.ReadMouse(0, mouse);
    EXPECT_TRUE(mouse.empty());
    window.Tap(SDL_SCANCODE_D);
    window.Button(SDL_BUTTON_MIDDLE, true);
    cInputWindow::Pump();
    ASSERT_EQ(input.ReadKeyboard(0, events), 2u);
    EXPECT_EQ(events[0].dwOfs, DWORD(DIK_D));
    input.ReadMouse(0, mouse);
    ASSERT_EQ(mouse.size(), 1u);
    EXPECT_EQ(mouse[0].dwOfs, DWORD(DIMOFS_BUTTON2));
}
