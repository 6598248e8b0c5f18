#pragma once
// Keyboard and mouse to the steering inputs of the player's ship: rotation
// and translation while keys are held, mouse steering while the cursor is
// hidden, two assists (damping of rotation; cancelling of sideways drift,
// optionally holding a forward speed), the turret weapons' trigger and the
// missile ammunition choice. Lives with the space state (update priority
// 10) and writes straight into the user ship's fields. The two assist modes
// are kept in the settings ("Auto RotZero", "Auto Forward").
#include <string>
#include "Client/processing/p_mathprocess.h"
#include "Client/userinterface/u_keybindable.h"
#include "Shared/math/m_vector3.h"
#include "platform/win32/w32_types.h"

namespace OBJECTS { class cUserShip; }

namespace USERINTERFACE {

class cUserShipControler : public cKeyBindable, public PROCESSING::cMathProcess
{
public:
    enum : DWORD {
        ACTION_AUTOFORWARD = 12,
        ACTION_AUTOROTATION = 13,
        ACTION_TRIGGER = 14,
        ACTION_PREVIOUSAMMO = 15,
        ACTION_NEXTAMMO = 16,
    };
    enum : DWORD { FORWARD_OFF = 0, FORWARD_ZEROSIDE = 1, FORWARD_HOLDSPEED = 2 };
    // (key, action) pairs bound by RegisterKeys.
    static const DWORD kBindings[19][2];
    static constexpr float kSpeedStep = 10.0f;
    static constexpr float kMinThrustEnergy = 2.0f;

    cUserShipControler();
    ~cUserShipControler();
    cUserShipControler(const cUserShipControler&) = delete;
    cUserShipControler& operator=(const cUserShipControler&) = delete;

    void RegisterKeys();
    bool OnKey(DWORD action, DWORD state) override;
    void Update(float dt) override;
    // This frame's mouse motion, in mouse counts (the pointer, while its
    // cursor is hidden in space).
    void SetMouseDelta(float x, float y, float z);

    // The ship used: the current space state's, or the one a test sets.
    OBJECTS::cUserShip* Ship() const;
    void SetShip(OBJECTS::cUserShip* ship) { ship_ = ship; }

    // Each input component into its limits of the ship's engine.
    static void ClampInputs(OBJECTS::cUserShip& ship);
    // No thrust energy to speak of: no steering at all.
    static void CheckThrustEnergy(OBJECTS::cUserShip& ship);

    DWORD AutoForward() const { return autoforward_; }
    DWORD AutoRotation() const { return autorotation_; }
    float HeldSpeed() const { return heldspeed_; }
    bool KeyHeld(DWORD axis) const { return axis < 6 && keyheld_[axis] != 0; }
    const MATH::cVector3& MouseMovement() const { return mouse_; }

private:
    void AxisKey(OBJECTS::cUserShip& ship, DWORD action, bool pressed);
    void NextForwardMode(OBJECTS::cUserShip& ship);
    void ToggleRotation(OBJECTS::cUserShip& ship);
    void Trigger(OBJECTS::cUserShip& ship, bool pressed);
    void CycleAmmo(OBJECTS::cUserShip& ship, bool next);
    static void AddLine(const std::string& text);
    // The catalogue's name of the ammunition; empty when it has none.
    static std::string AmmoName(DWORD type, DWORD index);

    BYTE keyheld_[6];
    MATH::cVector3 mouse_;
    DWORD autoforward_;
    DWORD autorotation_;
    float heldspeed_;
    OBJECTS::cUserShip* ship_;   // null: the space state's
};

} // namespace USERINTERFACE
