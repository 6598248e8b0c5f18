#pragma once
// The docked-ships screen of the star base: asks the server for the
// player's ships kept here, shows their number and opens the viewer.
#include <boost/scoped_ptr.hpp>
#include <boost/shared_ptr.hpp>
#include "Client/userinterface/u_baseaction.h"
#include "Client/userinterface/u_guielement.h"

namespace GRAPHICS { class cTextObject; }

namespace USERINTERFACE {

class cUserMenu : public cGuiElement, public cBaseAction
{
public:
    enum : BYTE { STATE_MAIN = 0, STATE_VIEWER = 1 };

    // parent: the star-base interface's action. Sends the list request and
    // waits for its download.
    explicit cUserMenu(cBaseAction* parent);
    ~cUserMenu() override;

    void ShowMainPage();
    void OpenShipPage();

    bool OnKey(DWORD action, DWORD state) override;
    void Render() override;
    void Update(float dt) override;
    void OnTransactionResult(int code) override;
    void Execute(DWORD id) override;

    boost::shared_ptr<cGuiElement> page;
    boost::scoped_ptr<GRAPHICS::cTextObject> text;
    BYTE counted;
    BYTE state;

private:
    void ReplacePage(const boost::shared_ptr<cGuiElement>& next);

    boost::shared_ptr<cGuiElement> closed_;   // see cShipMenu
};

} // namespace USERINTERFACE
