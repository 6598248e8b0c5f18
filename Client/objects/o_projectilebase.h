#pragma once
// The abstract projectile: the universe owns, updates, draws and deletes it.
// A projectile ends itself by setting its dead flag; the universe deletes it
// on that same update. (Flight, hit test and the concrete projectiles come
// with the weapons.)
#include "platform/win32/w32_types.h"

namespace OBJECTS {

class cProjectileBase
{
public:
    cProjectileBase() : ownerid_(0), dead_(0), firstupdate_(1) {}
    virtual ~cProjectileBase() {}
    virtual void Render() = 0;
    virtual void Update(float dt) = 0;

    DWORD ownerid_;     // the ship that fired it
    BYTE dead_;         // set by the projectile when it is finished
    BYTE firstupdate_;  // cleared by the derived update on its first run
};

} // namespace OBJECTS
