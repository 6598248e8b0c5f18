#pragma once
// The trade sheet of one commodity: the player picks an amount with the
// pointer (positive buys, negative sells), sees what it costs and weighs,
// and confirms or goes back to the market table.
#include <boost/scoped_ptr.hpp>
#include <boost/shared_ptr.hpp>
#include "Client/userinterface/u_baseaction.h"
#include "Client/userinterface/u_guielement.h"

namespace GRAPHICS { class cTextObject; }

namespace USERINTERFACE {

class cTextMenu;
class cNumberSelectMenu;
struct sCommodityItem;

class cCommoditySelectMenu : public cGuiElement, public cBaseAction
{
public:
    enum : DWORD { ID_CONFIRM = 0, ID_BACK = 1, ID_AMOUNT = 10 };

    // parent: the commodity menu's action. The amount ranges from minus the
    // cargo carried to the free space in whole units.
    cCommoditySelectMenu(cBaseAction* parent, DWORD commodity);
    ~cCommoditySelectMenu() override;

    bool OnKey(DWORD action, DWORD state) override;
    void Render() override;
    void Update(float dt) override;
    void Execute(DWORD id) override;

    // The amount's limits for a cargo and a free space as the server sent
    // them: nothing to sell or buy rather than a wrapped or undefined limit.
    static int SellLimit(DWORD cargo);
    static int BuyLimit(float freeSpace);

    DWORD commodity;
    boost::shared_ptr<cNumberSelectMenu> amount;
    boost::shared_ptr<cTextMenu> choices;
    BYTE dirty;
    boost::scoped_ptr<GRAPHICS::cTextObject> texts;

private:
    // The star base's record of the commodity; null when it has none.
    static const sCommodityItem* Record(DWORD commodity);
    static DWORD Cargo(DWORD commodity);
};

} // namespace USERINTERFACE
