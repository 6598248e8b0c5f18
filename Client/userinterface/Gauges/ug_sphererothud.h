#pragma once
// The round direction display at the lower left in space: every direction
// around the ship projected onto a disc (ahead at the centre, behind on the
// rim), with the direction of flight in white and the other ships within
// 2000 units in red (the targeted one in green); a dashed ring turns with
// the ship's roll and a dashed diameter scrolls with its pitch and yaw.
#include <vector>
#include <boost/shared_ptr.hpp>
#include "Client/graphics/g_vertexformats.h"
#include "Client/userinterface/u_guielement.h"
#include "Shared/math/m_vector3.h"

namespace GRAPHICS { class cStandardVBObject; }

namespace USERINTERFACE {
namespace GAUGES {

class cSphereRotHud : public cGuiElement
{
public:
    static const short kTextureIndex = 4;
    static constexpr float kRangeSquared = 4000000.0f;
    static const DWORD kLineVertices = 30;

    // Registers itself with the GUI manager, which owns it.
    cSphereRotHud();
    ~cSphereRotHud() override;

    void Render() override;
    void Update(float dt) override;

    // One marker triangle for a direction in ship axes.
    void AddMarker(const MATH::cVector3& direction, DWORD colour);
    // Where a direction in ship axes lies on the disc, from its centre.
    MATH::cVector2 DiscPoint(const MATH::cVector3& direction) const;
    // The dashed lines for a turn rate, advancing both phases by dt.
    void UpdateLines(const MATH::cVector3& angularvelocity, float dt);

    const std::vector<GRAPHICS::cVertex_D>& MarkerVertices() const { return markervertices_; }
    const boost::shared_ptr<GRAPHICS::cStandardVBObject>& Lines() const { return lines_; }
    const boost::shared_ptr<GRAPHICS::cStandardVBObject>& Markers() const { return markers_; }
    float HalfWidth() const { return (bottomRight.x - topLeft.x) / 2.0f; }

    // Shared by every instance, from the program's start.
    static float rollphase_;
    static float swingphase_;

private:
    boost::shared_ptr<GRAPHICS::cStandardVBObject> frame_;
    boost::shared_ptr<GRAPHICS::cStandardVBObject> lines_;
    boost::shared_ptr<GRAPHICS::cStandardVBObject> markers_;
    std::vector<GRAPHICS::cVertex_D> markervertices_;
};

} // namespace GAUGES
} // namespace USERINTERFACE
