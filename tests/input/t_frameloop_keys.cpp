// The frame loop's part in input: keys pressed during start-up are dropped
// before the first frame; keys pressed while it runs reach their owner in
// the frame after they were pumped.
#include <gtest/gtest.h>
#include <memory>
#include "Client/processing/p_mainloop.h"
#include "Client/processing/p_resource.h"
#include "Client/processing/p_timer.h"
#include "Client/userinterface/u_directinput.h"
#include "Client/userinterface/u_keycontrol.h"
#include "input_fixture.h"
#include "platform/win32/w32_time.h"

using namespace INPUTTEST;

namespace {

struct cQuitOnRelease : USERINTERFACE::cKeyBindable
{
    bool OnKey(DWORD action, DWORD state) override
    {
        calls.emplace_back(action, state);
        if (state == USERINTERFACE::cKeyControl::STATE_RELEASED)
            PROCESSING::g_resource->quit_ = 1;
        return true;
    }
    std::vector<std::pair<DWORD, DWORD>> calls;
};

cInputWindow* g_window = nullptr;
cQuitOnRelease* g_owner = nullptr;
LONGLONG g_now = 0;
int g_frame = 0;

LONGLONG Counter()
{
    g_now += 16000000;
    // Frame 3: the player taps F2 (pumped by the next frame's message peek).
    if (++g_frame == 3)
        g_window->Tap(SDL_SCANCODE_F2);
    return g_now;
}

void NoSleep(DWORD) {}

bool Start(PROCESSING::cResource& r)
{
    r.timer_.reset(new PROCESSING::cTimer(true));
    r.directinput_.reset(new USERINTERFACE::cDirectInput(nullptr, g_window->handle()));
    r.keycontrol_.reset(new USERINTERFACE::cKeyControl());
    r.keycontrol_->Bind(USERINTERFACE::sKeyBinding(g_owner, DIK_F1, 4));
    r.keycontrol_->Bind(USERINTERFACE::sKeyBinding(g_owner, DIK_F2, 5));
    g_window->Focus(true);
    r.directinput_->ReadKeyboard(0, nullptr);   // acquires now that the window has the focus
    // Pressed while the game was starting: never delivered.
    g_window->Tap(SDL_SCANCODE_F1);
    cInputWindow::Pump();
    return true;
}

} // namespace

TEST(FrameLoopKeys, StartUpKeysAreDroppedAndLaterOnesDelivered)
{
    cInputWindow window(false);
    cQuitOnRelease owner;
    g_window = &window;
    g_owner = &owner;
    g_frame = 0;
    W32_SetTestClock(&Counter, nullptr);
    W32_SetTestSleep(&NoSleep);
    PROCESSING::SetMainLoopInit(&Start);
    MainLoop();
    PROCESSING::SetMainLoopInit(nullptr);
    W32_SetTestClock(nullptr, nullptr);
    W32_SetTestSleep(nullptr);
    g_window = nullptr;
    g_owner = nullptr;

    typedef std::vector<std::pair<DWORD, DWORD>> Calls;
    EXPECT_EQ(owner.calls, (Calls{{5, 0}, {5, 2}})) << "the loop ran " << g_frame << " frames";
}
