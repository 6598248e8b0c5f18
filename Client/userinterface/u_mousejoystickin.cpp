/*
 * Turns mouse input into either ship steering or GUI events. Each frame Update reads mouse 0's
 * buffered events. Process sums the motion and wheel and turns button changes into press, release
 * and double-click codes. While the cursor is hidden, the motion goes to the space state's ship
 * controller and the codes are dropped. While it is shown, drag and wheel codes are added, the
 * cursor moves within the overlay and Deliver passes each code to the GUI manager. The toggle key
 * bound in space switches between the two.
 */
#include "Client/userinterface/u_mousejoystickin.h"

#include <algorithm>
#include <cmath>
#include "Client/graphics/g_standardvbobject.h"
#include "Client/graphics/g_vertexbuffermanager.h"
#include "Client/graphics/g_vertexformats.h"
#include "Client/processing/p_resource.h"
#include "Client/processing/p_spacestate.h"
#include "Client/processing/p_statebase.h"
#include "Client/userinterface/u_directinput.h"
#include "Client/userinterface/u_guimanager.h"
#include "Client/userinterface/u_keycontrol.h"
#include "Client/userinterface/u_usershipcontroler.h"

namespace USERINTERFACE {

namespace {

// The GUI codes of each button: press, drag, release, double click (the
// middle button has none).
const BYTE kNoCode = 0xFF;
// These follow the GUI manager's codes: tens pick the button, units the event. kNoCode is never
// pushed, because the middle button never reaches the double-click check in Press.
const BYTE kPressCode[3] = {0, 10, 20};
const BYTE kDragCode[3] = {1, 11, 21};
const BYTE kReleaseCode[3] = {2, 12, 22};
const BYTE kDoubleCode[3] = {3, 13, kNoCode};
const BYTE kWheelCode = cGuiManager::MOUSE_WHEEL;
const DWORD kDoubleClickButtons = 2;

} // namespace

cMouseJoystickIn::cMouseJoystickIn() : shown_(0), cursor_(kStartX, kStartY)
{
}

cMouseJoystickIn::~cMouseJoystickIn()
{
}

void cMouseJoystickIn::SetMode(DWORD statekind)
{
    cursor_ = MATH::cVector2(kStartX, kStartY);
    // Only the space state starts with a hidden cursor and binds the toggle key; every other state
    // shows the cursor.
    if (statekind != PROCESSING::cStateBase::KIND_SPACE) {
        ShowCursor();
        return;
    }
    HideCursor();
    PROCESSING::cResource* res = PROCESSING::g_resource;
    if (res && res->keycontrol_)
        res->keycontrol_->Bind(sKeyBinding(this, kToggleKey, ACTION_TOGGLE));
}

void cMouseJoystickIn::ShowCursor()
{
    if (shown_)
        return;
    shown_ = 1;
    cursor_ = MATH::cVector2(kStartX, kStartY);
    // A fresh sprite is made each time the cursor appears. Without a vertex-buffer manager the
    // cursor counts as shown but is not drawn.
    sprite_.reset();
    PROCESSING::cResource* res = PROCESSING::g_resource;
    if (res && res->vertexbuffers_)
        sprite_ = res->vertexbuffers_->AddObject(true, GRAPHICS::VERTEX_T, 6);
    PlaceSprite();
    if (sprite_) {
        sprite_->texturekind_ = kTextureKind;
        sprite_->textureindex_ = kTextureIndex;
    }
}

void cMouseJoystickIn::HideCursor()
{
    if (!shown_)
        return;
    shown_ = 0;
    sprite_.reset();
}

bool cMouseJoystickIn::OnKey(DWORD action, DWORD state)
{
    // Acts only on the key's release (state 2), so one press toggles once.
    if (action != ACTION_TOGGLE || state != 2)
        return true;
    if (shown_)
        HideCursor();
    else
        ShowCursor();
    return true;
}

void cMouseJoystickIn::PlaceSprite()
{
    if (sprite_)
        sprite_->SetTexturedQuad(0, cursor_.x - kLeft, cursor_.y - kTop, cursor_.x + kRight, cursor_.y + kBottom,
                                 kDepth);
}

void cMouseJoystickIn::Render()
{
    if (shown_ && sprite_)
        sprite_->Render(nullptr);
}

void cMouseJoystickIn::Update(float dt)
{
    std::vector<DIDEVICEOBJECTDATA> events;
    PROCESSING::cResource* res = PROCESSING::g_resource;
    if (res && res->directinput_)
        res->directinput_->ReadMouse(0, events);
    Process(events, dt);
}

void cMouseJoystickIn::Press(DWORD b, bool down, std::vector<BYTE>& codes)
{
    sButton& button = buttons_[b];
    if (!down) {
        button.held = 0;
        codes.push_back(kReleaseCode[b]);
        return;
    }
    button.held = 1;
    codes.push_back(kPressCode[b]);
    if (b >= kDoubleClickButtons)
        return;
    // A clicktimer of -1 means no click is pending. A first press starts the timer. A second press
    // while it is at most kDoubleClick adds a double-click code and resets it to -1, so a third
    // press starts a new window instead of making a second double click.
    if (button.clicktimer == -1.0f) {
        button.clicktimer = 0.0f;
    } else if (button.clicktimer <= kDoubleClick) {
        codes.push_back(kDoubleCode[b]);
        button.clicktimer = -1.0f;
    }
}

void cMouseJoystickIn::Process(const std::vector<DIDEVICEOBJECTDATA>& events, float dt)
{
    std::vector<BYTE> codes;
    for (DWORD b = 0; b < kDoubleClickButtons; ++b) {
        float& timer = buttons_[b].clicktimer;
        if (timer >= 0.0f)
            timer += dt;
        // A broken frame time must not leave the window stuck open or shut.
        if (!std::isfinite(timer))
            timer = -1.0f;
    }

    float dx = 0.0f, dy = 0.0f, dz = 0.0f;
    for (const DIDEVICEOBJECTDATA& event : events) {
        // Axis data is a signed count stored in a DWORD, so it is reinterpreted as LONG before
        // conversion; for example, 0xFFFFFFFE becomes -2.
        const float data = float(LONG(event.dwData));
        switch (event.dwOfs) {
        case DIMOFS_X: dx += data; break;
        case DIMOFS_Y: dy += data; break;
        case DIMOFS_Z: dz += data; break;
        case DIMOFS_BUTTON0: Press(0, event.dwData != 0, codes); break;
        case DIMOFS_BUTTON1: Press(1, event.dwData != 0, codes); break;
        case DIMOFS_BUTTON2: Press(2, event.dwData != 0, codes); break;
        default: break;
        }
    }

    if (!shown_) {
        // In space the motion steers the ship. The queued GUI codes are
        // dropped.
        PROCESSING::cSpaceState* space = PROCESSING::SpaceState();
        if (space && space->controler_)
            space->controler_->SetMouseDelta(dx, dy, dz);
        return;
    }

    // A window that has run past kDoubleClick is closed here, after the frame's presses are
    // handled.
    for (DWORD b = 0; b < kDoubleClickButtons; ++b)
        if (buttons_[b].clicktimer > kDoubleClick)
            buttons_[b].clicktimer = -1.0f;
    // Every held button reports a drag each frame the cursor is shown, even without motion.
    for (DWORD b = 0; b < kButtons; ++b)
        if (buttons_[b].held)
            codes.push_back(kDragCode[b]);
    if (dz != 0.0f)
        codes.push_back(kWheelCode);

    // Motion counts are scaled by kMotionScale, and the cursor is clamped to 0..kMaxX and
    // 0..kMaxY.
    cursor_.x = std::clamp(cursor_.x + dx * kMotionScale, 0.0f, kMaxX);
    cursor_.y = std::clamp(cursor_.y + dy * kMotionScale, 0.0f, kMaxY);
    PlaceSprite();
    Deliver(codes, dz);
}

void cMouseJoystickIn::Deliver(const std::vector<BYTE>& codes, float dz)
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    cGuiManager* gui = res ? res->guimanager_.get() : nullptr;
    for (BYTE code : codes) {
        if (code == kWheelCode) {
            // The wheel count travels as x2, which the manager reads as second.x.
            if (gui)
                gui->OnMouseEvent(code, cursor_.x, cursor_.y, dz, 0.0f);
            continue;
        }
        const DWORD b = code / 10;
        const BYTE event = code % 10;
        if (event == cGuiManager::MOUSE_DOWN)
            buttons_[b].pressposition = cursor_;
        if (!gui)
            continue;
        // Drags and releases select by the point where the button went down. The element that was
        // pressed therefore receives the whole gesture, while the current cursor goes along as the
        // second point.
        if (event == cGuiManager::MOUSE_DRAG || event == cGuiManager::MOUSE_UP)
            gui->OnMouseEvent(code, buttons_[b].pressposition.x, buttons_[b].pressposition.y, cursor_.x, cursor_.y);
        else
            gui->OnMouseEvent(code, cursor_.x, cursor_.y, 0.0f, 0.0f);
    }
}

} // namespace USERINTERFACE
