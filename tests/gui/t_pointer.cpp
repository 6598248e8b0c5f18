/*
 * Tests the mouse pointer by feeding it input records frame by frame and checking what reaches a
 * GUI element covering the whole overlay. The fixture points the global resource at its own GUI
 * manager, key control and vertex-buffer manager, adds the recording element, and puts the pointer
 * in docked mode, where the cursor is shown at the centre (0.5, 0.375) of the 1 by 0.75 overlay.
 * Each test then calls Frame with records built by Move, Down, Up or Record. Through Frame,
 * Process moves the cursor, advances the click timers and dispatches events. Tests then read the
 * resulting calls, cursor position, sprite and key bindings.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>
#include <boost/make_shared.hpp>
#include "Client/graphics/g_standardvbobject.h"
#include "Client/graphics/g_vertexbuffermanager.h"
#include "Client/graphics/g_vertexformats.h"
#include "Client/processing/p_resource.h"
#include "Client/processing/p_statebase.h"
#include "Client/userinterface/u_guielement.h"
#include "Client/userinterface/u_guimanager.h"
#include "Client/userinterface/u_keycontrol.h"
#include "Client/userinterface/u_mousejoystickin.h"

using namespace USERINTERFACE;
using MATH::cVector2;

namespace {

// Covers the whole overlay and writes down every event as "code x y x2 y2"
// with the code of the pointer's table.
class cScreen : public cGuiElement
{
public:
    // The box matches the overlay the cursor is clamped to, so every cursor position hits this
    // element.
    cScreen() : cGuiElement(nullptr, 0, cVector2(0, 0), cVector2(1, 0.75f)) {}
    void Render() override {}
    void Update(float) override {}
    // The button times ten plus the event kind rebuilds the pointer's code, e.g. right drag is 11
    // and middle release 22; a press has no second point, so it logs "0 0".
    bool OnMouseDown(BYTE b, cVector2 p) override { return Note(b * 10, p, cVector2()); }
    bool OnMouseDrag(BYTE b, cVector2 p, cVector2 c) override { return Note(b * 10 + 1, p, c); }
    bool OnMouseUp(BYTE b, cVector2 p, cVector2 c) override { return Note(b * 10 + 2, p, c); }
    bool OnMouseDoubleClick(BYTE b, cVector2 p) override { return Note(b * 10 + 3, p, cVector2()); }
    // The wheel has no button, so the code is always 30, and the delta is logged as the x of the
    // second point.
    bool OnMouseWheel(cVector2 p, float delta) override { return Note(30, p, cVector2(delta, 0)); }

    std::vector<std::string> calls_;

private:
    // Always returns true, so the manager treats every event as handled.
    bool Note(int code, cVector2 a, cVector2 b)
    {
        char line[96];
        std::snprintf(line, sizeof line, "%d %g %g %g %g", code, a.x, a.y, b.x, b.y);
        calls_.push_back(line);
        return true;
    }
};

typedef std::vector<DIDEVICEOBJECTDATA> Events;

DIDEVICEOBJECTDATA Record(DWORD offset, LONG data)
{
    DIDEVICEOBJECTDATA record{};
    record.dwOfs = offset;
    record.dwData = DWORD(data);
    return record;
}
// Only one axis per record: a nonzero x makes an X record and y is dropped, so Move(40, 40) moves
// only x; y is used only when x is zero.
DIDEVICEOBJECTDATA Move(LONG x, LONG y) { return Record(x ? DIMOFS_X : DIMOFS_Y, x ? x : y); }
// The high bit 0x80 marks the button as pressed; Up sends 0 to release it.
DIDEVICEOBJECTDATA Down(DWORD button) { return Record(DIMOFS_BUTTON0 + button, 0x80); }
DIDEVICEOBJECTDATA Up(DWORD button) { return Record(DIMOFS_BUTTON0 + button, 0); }

struct PointerFixture : ::testing::Test
{
    PointerFixture()
    {
        PROCESSING::g_resource = &resource;
        resource.guimanager_.reset(new cGuiManager());
        resource.keycontrol_.reset(new cKeyControl());
        resource.vertexbuffers_.reset(new GRAPHICS::cVertexBufferManager());
        resource.guimanager_->AddElement(screen);
        resource.statekind_ = PROCESSING::cStateBase::KIND_DOCKED;
        pointer.SetMode(PROCESSING::cStateBase::KIND_DOCKED);
    }
    ~PointerFixture() override { PROCESSING::g_resource = nullptr; }

    // One frame; what reached the GUI in it.
    std::vector<std::string> Frame(const Events& events, float dt = 0.1f)
    {
        // Clearing first makes the result hold only this frame's events; dt defaults to 0.1 s, so
        // the click tests count frames as tenths of a second.
        screen->calls_.clear();
        pointer.Process(events, dt);
        return screen->calls_;
    }

    PROCESSING::cResource resource;
    boost::shared_ptr<cScreen> screen = boost::make_shared<cScreen>();
    cMouseJoystickIn pointer;
};

typedef std::vector<std::string> Calls;

} // namespace

TEST_F(PointerFixture, CursorStaysOnTheOverlayWithoutOvershoot)
{
    // Each count moves 0.002: 100 counts is 0.2. Positions clamp to [0, 1] by [0, 0.75] with no
    // stored overshoot, so -50 right after the far-right row gives 0.9 at once. In the last row,
    // 25 counts of x and 5 of y from the corner give (0.05, 0.01).
    struct Row { const char* what; Events events; float x, y; } rows[] = {
        {"start", {}, 0.5f, 0.375f},
        {"right", {Move(100, 0)}, 0.7f, 0.375f},
        {"far past the right edge", {Move(100000, 0)}, 1.0f, 0.375f},
        {"back at once", {Move(-50, 0)}, 0.9f, 0.375f},
        {"far past the bottom", {Move(0, 100000)}, 0.9f, 0.75f},
        {"back up", {Move(0, -25)}, 0.9f, 0.7f},
        {"past the top-left corner", {Move(-100000, 0), Move(0, -100000)}, 0.0f, 0.0f},
        {"summed in one frame", {Move(10, 0), Move(15, 0), Move(0, 5)}, 0.05f, 0.01f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Frame(row.events);
        EXPECT_FLOAT_EQ(pointer.CursorPosition().x, row.x);
        EXPECT_FLOAT_EQ(pointer.CursorPosition().y, row.y);
    }
    // The sprite follows: its quad around the hot spot.
    const auto* v = reinterpret_cast<const GRAPHICS::cVertex_T*>(pointer.Sprite()->GetVertexData());
    // These start values lie outside every overlay coordinate, so the first vertex replaces them.
    float x0 = 9, y0 = 9, x1 = -9, y1 = -9;
    for (int i = 0; i < 6; ++i) {
        x0 = std::min(x0, v[i].x), y0 = std::min(y0, v[i].y);
        x1 = std::max(x1, v[i].x), y1 = std::max(y1, v[i].y);
        EXPECT_FLOAT_EQ(v[i].z, 0.01f);
    }
    // The quad is placed around the hot spot, not centred on it: 0.00375 to its left and 0.01625
    // to its right, 0.00125 above and 0.02125 below.
    EXPECT_FLOAT_EQ(x0, 0.05f - 0.00375f);
    EXPECT_FLOAT_EQ(y0, 0.01f - 0.00125f);
    EXPECT_FLOAT_EQ(x1, 0.05f + 0.01625f);
    EXPECT_FLOAT_EQ(y1, 0.01f + 0.02125f);
}

TEST_F(PointerFixture, DoubleClickWithinFourTenthsOfASecond)
{
    // 0.3 s apart: press, then press and double click in the same frame.
    EXPECT_EQ(Frame({Down(0), Up(0)}), (Calls{"0 0.5 0.375 0 0", "2 0.5 0.375 0.5 0.375"}));
    // The timer grows before a frame's events are handled, so the press three frames later sees
    // 0.3 s, under the 0.4 s limit; the double click is sent between the press and the release.
    Frame({});
    Frame({});
    EXPECT_EQ(Frame({Down(0), Up(0)}), (Calls{"0 0.5 0.375 0 0", "3 0.5 0.375 0 0", "2 0.5 0.375 0.5 0.375"}));
    // A third press opens a new window rather than double clicking again.
    EXPECT_EQ(Frame({Down(0), Up(0)}).size(), 2u);
    // The press that double clicked closed the window, so this press starts a new one with the
    // timer back at zero.
    EXPECT_EQ(pointer.Button(0).clicktimer, 0.0f);

    // 0.5 s apart: no double click. The right button has its own.
    Frame({});
    // Four empty frames give 0.4 s, and the clicking frame adds 0.1 to make 0.5 s, past the limit.
    // The right press in that frame then starts its own window, which the next frame's 0.2 s step
    // still leaves open.
    Frame({});
    Frame({});
    Frame({});
    EXPECT_EQ(Frame({Down(0), Up(0), Down(1), Up(1)}),
              (Calls{"0 0.5 0.375 0 0", "2 0.5 0.375 0.5 0.375", "10 0.5 0.375 0 0", "12 0.5 0.375 0.5 0.375"}));
    EXPECT_EQ(Frame({Down(1), Up(1)}, 0.2f),
              (Calls{"10 0.5 0.375 0 0", "13 0.5 0.375 0 0", "12 0.5 0.375 0.5 0.375"}));
    // The middle button never double clicks.
    Frame({Down(2), Up(2)});
    EXPECT_EQ(Frame({Down(2), Up(2)}), (Calls{"20 0.5 0.375 0 0", "22 0.5 0.375 0.5 0.375"}));
}

// A broken frame time closes the window instead of leaving it stuck.
TEST_F(PointerFixture, NonFiniteFrameTimeClosesTheDoubleClickWindow)
{
    Frame({Down(0), Up(0)});
    Frame({}, std::numeric_limits<float>::quiet_NaN());
    // A NaN step sets the timer to -1, meaning no window is open. The next press opens a fresh
    // one, so the press after it double clicks and logs three calls.
    EXPECT_EQ(pointer.Button(0).clicktimer, -1.0f);
    Frame({Down(0), Up(0)});
    EXPECT_EQ(Frame({Down(0), Up(0)}).size(), 3u);
}

TEST_F(PointerFixture, HeldButtonsDragEveryFrameFromWhereTheyWentDown)
{
    // A button still held at the end of a frame drags in that frame too, with the press point
    // first and the current cursor second.
    EXPECT_EQ(Frame({Down(0)}), (Calls{"0 0.5 0.375 0 0", "1 0.5 0.375 0.5 0.375"}));
    EXPECT_EQ(Frame({}), (Calls{"1 0.5 0.375 0.5 0.375"}));
    EXPECT_EQ(Frame({}), (Calls{"1 0.5 0.375 0.5 0.375"}));
    EXPECT_EQ(Frame({Up(0)}), (Calls{"2 0.5 0.375 0.5 0.375"}));

    // The middle button: pressed, moved, released elsewhere.
    EXPECT_EQ(Frame({Down(2)}), (Calls{"20 0.5 0.375 0 0", "21 0.5 0.375 0.5 0.375"}));
    // Moving 100 counts changes only the second point to 0.7; the first stays where the button
    // went down.
    EXPECT_EQ(Frame({Move(100, 0)}), (Calls{"21 0.5 0.375 0.7 0.375"}));
    // The move is applied before the release in the same frame, so the release carries y 0.475 and
    // no drag is sent.
    EXPECT_EQ(Frame({Move(0, 50), Up(2)}), (Calls{"22 0.5 0.375 0.7 0.475"}));
}

TEST_F(PointerFixture, WheelCountsGoInX2)
{
    // Wheel records in one frame are summed into a single call: 120 + 120 = 240.
    EXPECT_EQ(Frame({Record(DIMOFS_Z, 120), Record(DIMOFS_Z, 120)}), (Calls{"30 0.5 0.375 240 0"}));
    EXPECT_EQ(Frame({Record(DIMOFS_Z, -120)}), (Calls{"30 0.5 0.375 -120 0"}));
    // Side buttons and unknown offsets are ignored.
    EXPECT_EQ(Frame({Record(DIMOFS_BUTTON3, 0x80), Record(99, 1)}), Calls{});
}

TEST_F(PointerFixture, ModeByStateKind)
{
    // The pointer is viewed through cKeyBindable so it compares equal to the owner stored in the
    // key binding.
    cKeyBindable* self = &pointer;
    struct Row { DWORD kind; bool shown; bool bound; } rows[] = {
        {PROCESSING::cStateBase::KIND_SPACE, false, true},
        {PROCESSING::cStateBase::KIND_DOCKED, true, false},
        {PROCESSING::cStateBase::KIND_DOCKED, true, false},
        {PROCESSING::cStateBase::KIND_SPACE, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        // Clearing keeps a binding from an earlier row from passing this row's check. The move
        // beforehand shows that SetMode recentres the cursor.
        resource.keycontrol_->ClearBindings();
        Frame({Move(40, 40)});
        pointer.SetMode(row.kind);
        EXPECT_EQ(pointer.Shown(), row.shown);
        EXPECT_EQ(pointer.Sprite() != nullptr, row.shown);
        EXPECT_EQ(resource.keycontrol_->Binding(cMouseJoystickIn::kToggleKey).owner == self, row.bound);
        EXPECT_FLOAT_EQ(pointer.CursorPosition().x, 0.5f);
        EXPECT_FLOAT_EQ(pointer.CursorPosition().y, 0.375f);
    }
}

TEST_F(PointerFixture, HiddenInSpaceClicksReachNothingUntilM)
{
    resource.statekind_ = PROCESSING::cStateBase::KIND_SPACE;
    pointer.SetMode(PROCESSING::cStateBase::KIND_SPACE);
    EXPECT_EQ(Frame({Move(100, 100), Down(0), Up(0), Record(DIMOFS_Z, 120)}), Calls{});
    EXPECT_FLOAT_EQ(pointer.CursorPosition().x, 0.5f);

    // Only the value 2 toggles; as the next call shows, a second 2 hides the cursor again.
    pointer.OnKey(cMouseJoystickIn::ACTION_TOGGLE, 0);   // the press does nothing
    EXPECT_FALSE(pointer.Shown());
    pointer.OnKey(cMouseJoystickIn::ACTION_TOGGLE, 2);
    EXPECT_TRUE(pointer.Shown());
    // The cursor stayed at 0.5 while hidden, so 50 counts take it to 0.6; the held right button
    // also drags.
    EXPECT_EQ(Frame({Move(50, 0), Down(1)}), (Calls{"10 0.6 0.375 0 0", "11 0.6 0.375 0.6 0.375"}));
    pointer.OnKey(cMouseJoystickIn::ACTION_TOGGLE, 2);
    EXPECT_FALSE(pointer.Shown());
    EXPECT_EQ(pointer.Sprite(), nullptr);
}

TEST_F(PointerFixture, ShowingTwiceKeepsTheSpriteHidingAndShowingMakesANewOne)
{
    Frame({Move(100, 0)});
    const GRAPHICS::cStandardVBObject* first = pointer.Sprite().get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(pointer.Sprite()->texturekind_, 1);
    EXPECT_EQ(pointer.Sprite()->textureindex_, 5);
    // Showing an already shown cursor keeps both the sprite object and the position 0.7.
    pointer.ShowCursor();
    EXPECT_EQ(pointer.Sprite().get(), first);
    EXPECT_FLOAT_EQ(pointer.CursorPosition().x, 0.7f);

    // A second hide does nothing more. Showing after a hide builds a new sprite and recentres the
    // cursor to 0.5.
    pointer.HideCursor();
    pointer.HideCursor();
    pointer.ShowCursor();
    ASSERT_NE(pointer.Sprite(), nullptr);
    EXPECT_FLOAT_EQ(pointer.CursorPosition().x, 0.5f);
}

// Without a vertex-buffer manager (or GUI manager) the pointer still runs.
TEST_F(PointerFixture, RunsWithoutTheManagers)
{
    // Without the vertex-buffer manager the cursor counts as shown but has no sprite. Move(10, 10)
    // moves only x: 0.5 + 0.02 = 0.52.
    resource.vertexbuffers_.reset();
    resource.guimanager_.reset();
    pointer.HideCursor();
    pointer.ShowCursor();
    EXPECT_TRUE(pointer.Shown());
    EXPECT_EQ(pointer.Sprite(), nullptr);
    pointer.Process({Down(0), Move(10, 10)}, 0.1f);
    pointer.Render();
    EXPECT_FLOAT_EQ(pointer.CursorPosition().x, 0.52f);
}
