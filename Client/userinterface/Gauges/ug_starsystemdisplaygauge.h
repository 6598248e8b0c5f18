#pragma once
// One star system of the navigation panel: a sun and up to seven small
// planets on their orbits, all generated from the system number alone, so
// every client draws the same system. Marks the planet the player is at
// and the one clicked; a double click opens that planet, a right click goes
// back to the star map.
#include <functional>
#include <list>
#include <vector>
#include <boost/shared_ptr.hpp>
#include "Client/userinterface/u_guielement.h"
#include "Shared/math/m_vector3.h"

namespace GRAPHICS {
class cModelBase;
class cStandardVBObject;
}
namespace OBJECTS { class cPlanet; }

namespace USERINTERFACE {
namespace GAUGES {

class cStarNavGauge;

class cStarSystemDisplayGauge : public cGuiElement
{
public:
    static const DWORD kMaxPlanets = 7;
    static constexpr float kPickDistance = 0.3f;
    // The planet the player is at is trace 1 of this kind.
    static const LONG kPlanetTrace = 3;

    // Everything about one planet that the system number decides.
    struct sPlanetLayout
    {
        DWORD kind;
        DWORD seed;
        float size;
        float angle;
        float orbit;
        MATH::cVector3 Position() const;
    };
    // The u32 hash of the system's planets.
    struct sSystemHash
    {
        // The state for planet i of the system.
        sSystemHash(DWORD system, DWORD i) : state(system * 75327u + i) {}
        DWORD H();
        float Draw();
        DWORD state;
    };

    cStarSystemDisplayGauge(cStarNavGauge* navgauge, DWORD system);
    ~cStarSystemDisplayGauge() override;

    // The planets of a system, inner orbit first: 1 to 7 of them.
    static std::vector<sPlanetLayout> Layout(DWORD system);
    // Makes the planets of the system afresh; no planet selected.
    void Generate(DWORD system);

    void Render() override;
    void Update(float dt) override;
    bool OnMouseDown(BYTE button, MATH::cVector2 position) override;
    bool OnMouseUp(BYTE button, MATH::cVector2 pressed, MATH::cVector2 released) override;
    bool OnMouseDoubleClick(BYTE button, MATH::cVector2 position) override;

    // Index of the planet nearest to where a click at `position` points,
    // within the pick distance; false when none is that near.
    bool PickPlanet(MATH::cVector2 position, DWORD* index) const;
    // Quad 0 or 1 around planet `index`.
    void MarkPlanet(DWORD quad, DWORD index);

    const boost::shared_ptr<GRAPHICS::cStandardVBObject>& Markers() const { return markers_; }

    // How both navigation views make their planets: (id, kind, seed, face
    // texture side, map side, size, grid). Planets generate their textures
    // on the device as they are made; tests without one put stand-ins here.
    typedef std::function<boost::shared_ptr<OBJECTS::cPlanet>(DWORD, DWORD, DWORD, DWORD, DWORD, float, DWORD)>
        tPlanetFactory;
    static tPlanetFactory planetfactory_;
    static boost::shared_ptr<OBJECTS::cPlanet> MakePlanet(DWORD id, DWORD kind, DWORD seed, DWORD side,
                                                          DWORD mapside, float size, DWORD grid);

    float time_;
    GRAPHICS::cModelBase* sunmodel_;
    cStarNavGauge* navgauge_;   // the panel; not owned
    BYTE showcurrent_;
    BYTE hasselection_;
    DWORD selectedplanet_;
    std::list<boost::shared_ptr<OBJECTS::cPlanet>> planets_;
    // Where each planet lies, as generated (kept beside the planets, whose
    // own movement turns them).
    std::vector<sPlanetLayout> layout_;

private:
    boost::shared_ptr<GRAPHICS::cStandardVBObject> markers_;
};

} // namespace GAUGES
} // namespace USERINTERFACE
