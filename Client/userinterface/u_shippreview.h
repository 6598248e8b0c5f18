#pragma once
// The turning 3-D hull of the ship browsers (hulls for sale, the player's
// docked ships): a ship model drawn in perspective beside the menu, then
// the overlay's 2-D state restored.
#include "Shared/math/m_quaternion.h"
#include "platform/win32/w32_types.h"

namespace GRAPHICS { class cModelBase; }

namespace USERINTERFACE {

class cShipPreview
{
public:
    cShipPreview();

    // The ship model of that hull number from the model cache; null when
    // there is no cache or no such model (nothing is drawn then).
    void SetShipType(DWORD shipType);
    // Turns the hull half a radian per second about x.
    void Update(float dt);
    // Draws the hull at the preview distance, placed down and to the right
    // of the view's centre. Nothing for a distance that is not a positive
    // finite number: the star base sent no such hull or a broken one.
    void Render(float distance);

    GRAPHICS::cModelBase* model;   // not owned
    MATH::cQuaternion orientation;
};

} // namespace USERINTERFACE
