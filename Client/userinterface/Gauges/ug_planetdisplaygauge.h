#pragma once
// One planet of the navigation panel, large, with the places around it that
// the server reports as icons. Made, it asks the server for the places; a
// double click sends the chosen place, a right click goes back to the
// system.
#include <list>
#include <boost/shared_ptr.hpp>
#include "Client/userinterface/Gauges/ug_navsectordata.h"
#include "Client/userinterface/u_guielement.h"

namespace GRAPHICS { class cStandardVBObject; }
namespace OBJECTS { class cPlanet; }

namespace USERINTERFACE {
namespace GAUGES {

class cStarNavGauge;

class cPlanetDisplayGauge : public cGuiElement
{
public:
    static constexpr float kPickDistance = 0.2f;
    enum : BYTE { REQUEST_CHOOSE = 2, REQUEST_PLACES = 9 };

    // A detailed copy of `source` (same id, kind, seed, size and movement);
    // sends the request for its places.
    cPlanetDisplayGauge(cStarNavGauge* navgauge, const OBJECTS::cPlanet* source);
    ~cPlanetDisplayGauge() override;

    void Render() override;
    void Update(float dt) override;
    bool OnMouseDown(BYTE button, MATH::cVector2 position) override;
    bool OnMouseUp(BYTE button, MATH::cVector2 pressed, MATH::cVector2 released) override;
    bool OnMouseDoubleClick(BYTE button, MATH::cVector2 position) override;

    // The star system the panel's star map has selected.
    DWORD System() const;

    cStarNavGauge* navgauge_;   // the panel; not owned
    boost::shared_ptr<OBJECTS::cPlanet> planet_;
    BYTE entryselected_;
    DWORD selectedentry_;
    // Filled by the status processor as the server's records come.
    std::list<cNavSectorData> entries_;

    const boost::shared_ptr<GRAPHICS::cStandardVBObject>& Icon() const { return icon_; }

private:
    static void Send(BYTE request, DWORD system, DWORD id);

    boost::shared_ptr<GRAPHICS::cStandardVBObject> icon_;
};

} // namespace GAUGES
} // namespace USERINTERFACE
