#pragma once
// The fuel screen of the star base: the fuel prices per 1000 units, a bar
// with the ship's fuel as a share of its tank capacity on which the player
// chooses a change (up buys, down sells), and the value of that exchange.
#include <boost/scoped_ptr.hpp>
#include <boost/shared_ptr.hpp>
#include "Client/userinterface/u_baseaction.h"
#include "Client/userinterface/u_guielement.h"

namespace GRAPHICS { class cTextObject; }

namespace USERINTERFACE {

class cTextMenu;
class cScrollMenu;

class cFuelMenu : public cGuiElement, public cBaseAction
{
public:
    enum : DWORD { ID_SELECT = 0, ID_CONFIRM = 1, ID_BACK = 2 };

    // parent: the star-base interface's action.
    explicit cFuelMenu(cBaseAction* parent);
    ~cFuelMenu() override;

    // The bar's level from the docked ship's fuel and capacity.
    void UpdateLevel();

    bool OnKey(DWORD action, DWORD state) override;
    void Render() override;
    void Update(float dt) override;
    void OnTransactionResult(int code) override;
    void Execute(DWORD id) override;

    boost::shared_ptr<cTextMenu> choices;
    BYTE adjusting;
    boost::shared_ptr<cScrollMenu> slider;
    boost::scoped_ptr<GRAPHICS::cTextObject> texts;

private:
    // Capacity and fuel of the fuel tanks; 0 when not docked.
    static float Capacity();
    static float Fuel();
};

} // namespace USERINTERFACE
