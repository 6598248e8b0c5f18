#pragma once
// Choosing and watching targets in space. T targets the other player's ship
// closest to the nose (within 2000 units) and tells the server, Y lets it
// go; G targets the closest station to the nose (within 50000 units) for
// docking, H lets it go. A targeted ship is marked with a green wedge, its
// name, shield, hull, distance and speeds are shown, and every armed turret
// gets a red lead mark; a targeted station gets a blue wedge and its own
// readouts. The aiming reticle at the screen centre is drawn always.
#include <string>
#include <vector>
#include <boost/scoped_ptr.hpp>
#include <boost/shared_ptr.hpp>
#include "Client/userinterface/u_guielement.h"
#include "Shared/math/m_matrix.h"
#include "Shared/math/m_vector2.h"
#include "Shared/math/m_vector3.h"
#include "platform/win32/w32_types.h"

namespace GRAPHICS {
class cStandardVBObject;
class cTextObject;
}
namespace OBJECTS {
class cNetworkShip;
class cSpaceStation;
class cUserShip;
}

namespace USERINTERFACE {
namespace GAUGES {

class cTargeting : public cGuiElement
{
public:
    enum : DWORD {
        ACTION_TARGETSHIP = 0,
        ACTION_CLEARSHIP = 1,
        ACTION_TARGETSTATION = 2,
        ACTION_CLEARSTATION = 3,
    };
    static const DWORD kKeys[4];   // T, Y, G, H
    // Wedges of the marker object.
    enum : DWORD { WEDGE_SHIP = 0, WEDGE_LEAD = 1, WEDGE_STATION = 2 };
    static constexpr float kX1 = 0.31f;
    static constexpr float kY1 = 0.6f;
    static constexpr float kShipRangeSquared = 4000000.0f;
    static constexpr float kStationRangeSquared = 2500000000.0f;
    static constexpr float kBarWidth = 0.13f;
    // Where the turret shots leave the ship, in ship axes.
    static const MATH::cVector3 kGunOffset;

    struct sCandidate
    {
        DWORD id;
        MATH::cVector3 position;
    };
    // One armed turret's weapon, for the lead marks.
    struct sGun
    {
        float projectilespeed;
        float maxleadtime;
        bool missile;
    };

    // Registers itself with the GUI manager, which owns it; binds its keys.
    cTargeting();
    ~cTargeting() override;

    bool OnKey(DWORD action, DWORD state) override;
    void Update(float dt) override;
    void Render() override;

    // The angle between the ship's nose (+z) and the point, 0 to pi; the
    // squared distance goes to *distanceSquared.
    static float NoseAngle(const MATH::cMatrix& ship, const MATH::cVector3& point, float* distanceSquared);
    // The candidate closest to the nose within the range, the first of
    // equals; false when none is in range.
    static bool Pick(const MATH::cMatrix& ship, const std::vector<sCandidate>& candidates, float rangeSquared,
                     DWORD* id);
    // Green 150 when f is 1 to red 255 when f is 0; no clamp, each byte
    // keeps its low 8 bits.
    static DWORD BarColour(float f);
    // Where a wedge marks `target` for a viewer at `viewer`: a screen
    // position; off-screen targets and those behind sit on the edge.
    static MATH::cVector2 MarkerPosition(const MATH::cMatrix& viewer, const MATH::cVector3& target);
    // Seconds a shot of `gun` from `gun position` takes to `target`.
    static float LeadTime(const sGun& gun, const MATH::cVector3& gunposition, const MATH::cVector3& target,
                          const MATH::cVector3& targetvelocity, const MATH::cVector3& uservelocity);
    // shield / maximum; 0 for a maximum that is not above 0.
    static float Fraction(float value, float maximum);

    // The readouts of a target ship and of a target station.
    void SetShipReadout(const std::string& name, float fs, float fh, const MATH::cVector3& user,
                        const MATH::cVector3& uservelocity, const MATH::cVector3& target,
                        const MATH::cVector3& targetvelocity);
    void SetStationReadout(const MATH::cVector3& user, const MATH::cVector3& uservelocity,
                           const MATH::cVector3& station, const MATH::cVector3& stationvelocity);

    bool ShipTargeted() const { return shiptargeted_ != 0; }
    DWORD TargetShipId() const { return targetshipid_; }
    bool StationTargeted() const { return stationtargeted_ != 0; }
    DWORD TargetStationId() const { return targetstationid_; }

    const boost::shared_ptr<GRAPHICS::cStandardVBObject>& Marker() const { return marker_; }
    const boost::shared_ptr<GRAPHICS::cStandardVBObject>& ShieldBar() const { return shieldbar_; }
    const boost::shared_ptr<GRAPHICS::cStandardVBObject>& HullBar() const { return hullbar_; }
    const GRAPHICS::cTextObject* Labels() const { return labels_.get(); }
    const GRAPHICS::cTextObject* Values() const { return values_.get(); }

private:
    void TargetShip(OBJECTS::cUserShip* user);
    void ClearShip(OBJECTS::cUserShip* user);
    void TargetStation(OBJECTS::cUserShip* user);
    static void SendTarget(BYTE mode, DWORD id);
    void DrawMarker(const MATH::cMatrix& viewer, const MATH::cVector3& target, DWORD wedge);

    boost::shared_ptr<GRAPHICS::cStandardVBObject> marker_;
    boost::shared_ptr<GRAPHICS::cStandardVBObject> reticle_;
    boost::shared_ptr<GRAPHICS::cStandardVBObject> shieldbar_;
    boost::shared_ptr<GRAPHICS::cStandardVBObject> hullbar_;
    boost::scoped_ptr<GRAPHICS::cTextObject> labels_;
    boost::scoped_ptr<GRAPHICS::cTextObject> values_;
    BYTE shiptargeted_;
    DWORD targetshipid_;
    DWORD stationtargeted_;
    DWORD targetstationid_;
};

} // namespace GAUGES
} // namespace USERINTERFACE
