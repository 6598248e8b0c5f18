#pragma once
// The star map of the navigation panel: 100 stars placed by a seeded hash,
// so every client shows the same map (star i is star system i). The arrow
// keys or a right-button drag pan, Insert and Delete or the wheel zoom, a
// left click selects the nearest star and a double click opens its system.
#include <vector>
#include <boost/shared_ptr.hpp>
#include "Client/graphics/g_vertexformats.h"
#include "Client/userinterface/u_guielement.h"
#include "Shared/math/m_vector2.h"
#include "Shared/math/m_vector3.h"

namespace GRAPHICS { class cStandardVBObject; }

namespace USERINTERFACE {
namespace GAUGES {

class cStarNavGauge;

class cStarDisplayGauge : public cGuiElement
{
public:
    static const DWORD kStars = 100;
    static const DWORD kFirstStarVertex = 12;
    static const DWORD kKeys[6][2];   // (key, action): Down, Up, Left, Right, Insert, Delete
    enum : DWORD {
        ACTION_DOWN = 1,
        ACTION_UP = 2,
        ACTION_LEFT = 3,
        ACTION_RIGHT = 4,
        ACTION_ZOOMIN = 6,
        ACTION_ZOOMOUT = 7,
    };
    static constexpr float kMinZoom = 1.0f;
    static constexpr float kMaxZoom = 100.0f;
    // The box inside which stars are drawn and markers kept.
    static constexpr float kLeft = 0.062f;
    static constexpr float kTop = 0.062f;
    static constexpr float kRight = 0.937f;
    static constexpr float kBottom = 0.687f;

    // One star hash generator: a u32 state seeded with the star's number.
    struct sStarHash
    {
        explicit sStarHash(DWORD seed) : state(seed) {}
        // The next value in [0, 1).
        float Draw();
        DWORD state;
    };

    // Binds its keys; the panel adds it as its child.
    explicit cStarDisplayGauge(cStarNavGauge* navgauge);
    ~cStarDisplayGauge() override;

    bool OnKey(DWORD action, DWORD state) override;
    void Render() override;
    void Update(float dt) override;
    bool OnMouseDown(BYTE button, MATH::cVector2 position) override;
    bool OnMouseDrag(BYTE button, MATH::cVector2 pressed, MATH::cVector2 current) override;
    bool OnMouseDoubleClick(BYTE button, MATH::cVector2 position) override;
    bool OnMouseWheel(MATH::cVector2 position, float delta) override;

    // Star i of the map.
    static MATH::cVector3 StarPosition(DWORD i);
    // Where a map point is on the screen with the current pan and zoom.
    MATH::cVector3 ScreenPosition(const MATH::cVector3& star) const;

    const std::vector<GRAPHICS::cVertex_D>& Stars() const { return stars_; }
    const boost::shared_ptr<GRAPHICS::cStandardVBObject>& Quads() const { return quads_; }

    MATH::cVector3 pan_;
    MATH::cVector3 panvelocity_;
    float zoom_;
    float zoomrate_;
    DWORD visiblestars_;
    MATH::cVector2 draganchor_;
    cStarNavGauge* navgauge_;   // the owning panel; not owned
    BYTE hasselection_;
    DWORD selectedstar_;

private:
    // Vertices first .. first + 2: a marker pointing down at the star.
    void PlaceMarker(DWORD first, DWORD star, DWORD colour);

    boost::shared_ptr<GRAPHICS::cStandardVBObject> quads_;
    std::vector<GRAPHICS::cVertex_D> stars_;
};

} // namespace GAUGES
} // namespace USERINTERFACE
