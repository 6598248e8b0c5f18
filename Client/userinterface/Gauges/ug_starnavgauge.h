#pragma once
// The navigation panel of the space HUD, shown and hidden with N (which
// also shows and hides the mouse cursor). It frames three views, one shown
// at a time: the star map, a star system and a single planet. The status
// processor calls Init when the server has said where the player is.
#include <boost/shared_ptr.hpp>
#include "Client/userinterface/u_guielement.h"

namespace GRAPHICS { class cStandardVBObject; }
namespace OBJECTS { class cPlanet; }

namespace USERINTERFACE {
namespace GAUGES {

class cStarDisplayGauge;
class cStarSystemDisplayGauge;
class cPlanetDisplayGauge;

class cStarNavGauge : public cGuiElement
{
public:
    static const DWORD kToggleKey = 49;   // N
    enum : DWORD { ACTION_TOGGLE = 0 };

    // Registers itself with the GUI manager, which owns it.
    cStarNavGauge();
    ~cStarNavGauge() override;

    bool OnKey(DWORD action, DWORD state) override;
    void Render() override;
    void Update(float dt) override;

    // From the universe's position traces (0 the star system, 1 the
    // planet): the first call makes the system and planet views; later ones
    // make nothing. Every call shows the planet view, or the system view
    // when there is none (the player closed it, or the planet was not found).
    void Init();
    void OpenSystem(DWORD system);
    void ShowStarMap();
    void OpenPlanet(OBJECTS::cPlanet* planet);
    // Releases the planet view: call it last thing from the view's handler.
    void CloseSystemPlanet();

    const boost::shared_ptr<cStarDisplayGauge>& StarMap() const { return starmap_; }
    const boost::shared_ptr<cStarSystemDisplayGauge>& SystemView() const { return systemview_; }
    const boost::shared_ptr<cPlanetDisplayGauge>& PlanetView() const { return planetview_; }
    bool Initialised() const { return initialised_ != 0; }

private:
    // The system view for `system` with `planet` chosen, and the planet
    // view of that planet when the system has it (else a log line).
    void MakeViews(DWORD system, DWORD planet);
    void ReplacePlanetView(const boost::shared_ptr<cPlanetDisplayGauge>& view);
    template <class T>
    static void Show(const boost::shared_ptr<T>& view, bool shown)
    {
        if (view)
            view->hidden = shown ? 0 : 1;
    }

    boost::shared_ptr<GRAPHICS::cStandardVBObject> frame_;
    boost::shared_ptr<cStarDisplayGauge> starmap_;
    boost::shared_ptr<cStarSystemDisplayGauge> systemview_;
    boost::shared_ptr<cPlanetDisplayGauge> planetview_;
    BYTE initialised_;
};

} // namespace GAUGES
} // namespace USERINTERFACE
