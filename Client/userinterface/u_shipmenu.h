#pragma once
// The ship screen of the star base: "Buy Ship" opens the hull browser,
// "Sell Ship" does nothing, "Back" returns to the star base's main menu.
#include <boost/shared_ptr.hpp>
#include "Client/userinterface/u_baseaction.h"
#include "Client/userinterface/u_guielement.h"

namespace USERINTERFACE {

class cShipMenu : public cGuiElement, public cBaseAction
{
public:
    enum : BYTE { STATE_MAIN = 0, STATE_BROWSER = 1 };
    enum : DWORD { ID_BUY = 0, ID_SELL = 1 };

    // parent: the star-base interface's action.
    explicit cShipMenu(cBaseAction* parent);
    ~cShipMenu() override;

    void ShowMainPage();
    // Asks for the hull offers and waits for their download.
    void OpenBuyPage();

    bool OnKey(DWORD action, DWORD state) override;
    void Render() override;
    void Update(float dt) override;
    void OnTransactionResult(int code) override;
    void Execute(DWORD id) override;

    boost::shared_ptr<cGuiElement> page;
    BYTE state;

private:
    void ReplacePage(const boost::shared_ptr<cGuiElement>& next);

    // The page that just closed itself is still on the call stack; it is
    // let go at the next key or frame.
    boost::shared_ptr<cGuiElement> closed_;
};

} // namespace USERINTERFACE
