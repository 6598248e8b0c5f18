#pragma once
// The abstract base of every ship in space, the player's own and the other
// players'. So far it holds what the universe needs to drive ships: the
// identity and the update steps (movement, then turrets). Ships are not
// filed in the scheduler themselves; the universe calls them.
#include "platform/win32/w32_types.h"
#include "Client/processing/p_mathprocess.h"
#include "Client/processing/p_renderprocess.h"

namespace OBJECTS {

class cShip : public PROCESSING::cRenderProcess, public PROCESSING::cMathProcess
{
public:
    cShip() : type_(0), id_(0) {}
    virtual ~cShip() {}
    void Render() override = 0;
    virtual void OnTargetLost() {}
    // Movement and systems of this frame.
    void Update(float dt) override = 0;
    // Aims and fires the turret-mounted weapons; runs after every ship has
    // moved, so turrets aim at this frame's positions.
    virtual void UpdateTurrets(float dt) = 0;

    DWORD type_;   // hull type
    DWORD id_;     // the server's id of the ship
};

} // namespace OBJECTS
