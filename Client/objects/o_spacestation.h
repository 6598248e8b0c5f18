#pragma once
// A star base in space: a model moving with its own movement, which can be
// targeted and docked at. The status processor makes stations when the
// server lists them; the universe owns, updates and draws them.
#include "platform/win32/w32_types.h"
#include "Client/processing/p_mathprocess.h"
#include "Client/processing/p_renderprocess.h"
#include "Shared/math/m_thrustmovement.h"
#include "Shared/math/m_vector3.h"

namespace GRAPHICS { class cModelBase; }

namespace OBJECTS {

class cSpaceStation : public PROCESSING::cRenderProcess, public PROCESSING::cMathProcess
{
public:
    // Effect model 1 from the model manager when there is one.
    cSpaceStation();
    virtual ~cSpaceStation() {}
    cSpaceStation(const cSpaceStation&) = delete;
    cSpaceStation& operator=(const cSpaceStation&) = delete;

    // Drawn when a sphere of twice the model's radius may be in view (the
    // model reaches beyond its own bounding sphere's share of the screen).
    void Render() override;
    // Advances the movement by dt.
    void Update(float dt) override;

    const MATH::cMatrix& WorldMatrix() const { return movement_.world_; }
    MATH::cVector3 Position() const;

    GRAPHICS::cModelBase* model_;       // the model manager's; null when missing
    DWORD id_;                          // the server's id; the key of the universe's station search
    DWORD kind_;                        // stored only
    MATH::cThrustMovement movement_;
};

} // namespace OBJECTS
