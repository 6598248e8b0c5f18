#pragma once
// The hull browser of the ship screen: steps through the four hulls with a
// turning preview and a fixed description, and asks to buy the one shown.
#include <string>
#include <vector>
#include <boost/scoped_ptr.hpp>
#include <boost/shared_ptr.hpp>
#include "Client/userinterface/u_baseaction.h"
#include "Client/userinterface/u_guielement.h"
#include "Client/userinterface/u_shippreview.h"

namespace GRAPHICS { class cTextObject; }

namespace USERINTERFACE {

class cTextMenu;

class cShipBuyMenu : public cGuiElement, public cBaseAction
{
public:
    enum : DWORD { ID_NEXT = 0, ID_PREVIOUS = 1, ID_BUY = 2, ID_BACK = 3 };

    // parent: the ship menu's action.
    explicit cShipBuyMenu(cBaseAction* parent);
    ~cShipBuyMenu() override;

    bool OnKey(DWORD action, DWORD state) override;
    void Render() override;
    void Update(float dt) override;
    void OnTransactionResult(int code) override;
    void Execute(DWORD id) override;

    boost::shared_ptr<cTextMenu> choices;
    cShipPreview preview;
    std::vector<std::string> descriptions;
    DWORD current;
    boost::scoped_ptr<GRAPHICS::cTextObject> text;
    BYTE dirty;
};

} // namespace USERINTERFACE
