#pragma once
// A vertical bar showing a level from 0 to 1 (set by the owner) and a
// chosen change of it, made by holding Up / Down (half the height per
// second) or by clicking at the wanted height. The owner reads `change`
// and resets it; the update keeps level + change within 0..1.
#include <boost/shared_ptr.hpp>
#include "Client/userinterface/u_guielement.h"

namespace GRAPHICS { class cStandardVBObject; }

namespace USERINTERFACE {

class cScrollMenu : public cGuiElement
{
public:
    static constexpr float kSpeed = 0.5f;

    cScrollMenu(cBaseAction* parent, DWORD id, MATH::cVector2 topLeft, MATH::cVector2 bottomRight);
    ~cScrollMenu() override;

    bool OnKey(DWORD action, DWORD state) override;
    void Render() override;
    void Update(float dt) override;
    bool OnMouseDown(BYTE button, MATH::cVector2 position) override;

    boost::shared_ptr<GRAPHICS::cStandardVBObject> fillBar;
    boost::shared_ptr<GRAPHICS::cStandardVBObject> changeBar;
    boost::shared_ptr<GRAPHICS::cStandardVBObject> background;
    int direction;
    float level;
    float change;
    BYTE barsBuilt;

private:
    void BuildBars();
};

} // namespace USERINTERFACE
