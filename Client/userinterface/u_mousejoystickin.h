#pragma once
// The pointer: turns mouse 0 into ship steering or a GUI cursor. Each frame
// it sums the mouse's buffered motion and keeps press, hold and double-click
// state per button. Hidden (in space, until M), the motion is the ship
// controller's; shown (always when docked), it moves a small textured cursor
// over the overlay and the buttons and wheel become the GUI manager's mouse
// events. (No game controller is read, whatever the name says.)
#include <vector>
#include <boost/shared_ptr.hpp>
#include "Client/processing/p_mathprocess.h"
#include "Client/processing/p_renderprocess.h"
#include "Client/userinterface/u_keybindable.h"
#include "Shared/math/m_vector2.h"
#include "platform/dinput/dinput.h"

namespace GRAPHICS { class cStandardVBObject; }

namespace USERINTERFACE {

class cMouseJoystickIn : public PROCESSING::cMathProcess, public PROCESSING::cRenderProcess, public cKeyBindable
{
public:
    struct sButton
    {
        BYTE held = 0;
        // -1: no double-click window open; else seconds since the press
        // that opened it.
        float clicktimer = -1.0f;
        MATH::cVector2 pressposition;
    };

    static const DWORD kButtons = 3;
    // Overlay units per mouse count.
    static constexpr float kMotionScale = 0.002f;
    static constexpr float kDoubleClick = 0.4f;
    static constexpr float kStartX = 0.5f;
    static constexpr float kStartY = 0.375f;
    static constexpr float kMaxX = 1.0f;
    static constexpr float kMaxY = 0.75f;
    // The cursor's quad around its hot spot, and its texture ("hud5").
    static constexpr float kLeft = 0.00375f;
    static constexpr float kTop = 0.00125f;
    static constexpr float kRight = 0.01625f;
    static constexpr float kBottom = 0.02125f;
    static constexpr float kDepth = 0.01f;
    static const short kTextureKind = 1;
    static const short kTextureIndex = 5;
    // M shows and hides the cursor in space (on release).
    static const DWORD kToggleKey = 50;
    enum : DWORD { ACTION_TOGGLE = 0 };

    cMouseJoystickIn();
    ~cMouseJoystickIn() override;
    cMouseJoystickIn(const cMouseJoystickIn&) = delete;
    cMouseJoystickIn& operator=(const cMouseJoystickIn&) = delete;

    void Update(float dt) override;
    void Render() override;
    bool OnKey(DWORD action, DWORD state) override;

    // Every state's constructor: in space hidden with M bound, elsewhere
    // shown; the cursor starts at the centre either way.
    void SetMode(DWORD statekind);
    void ShowCursor();
    void HideCursor();

    // One frame's work on the given mouse records (Update reads them from
    // mouse 0).
    void Process(const std::vector<DIDEVICEOBJECTDATA>& events, float dt);

    bool Shown() const { return shown_ != 0; }
    const MATH::cVector2& CursorPosition() const { return cursor_; }
    const sButton& Button(DWORD i) const { return buttons_[i]; }
    const boost::shared_ptr<GRAPHICS::cStandardVBObject>& Sprite() const { return sprite_; }

private:
    void PlaceSprite();
    void Press(DWORD button, bool down, std::vector<BYTE>& codes);
    void Deliver(const std::vector<BYTE>& codes, float dz);

    BYTE shown_;
    MATH::cVector2 cursor_;
    boost::shared_ptr<GRAPHICS::cStandardVBObject> sprite_;
    sButton buttons_[kButtons];
};

} // namespace USERINTERFACE
