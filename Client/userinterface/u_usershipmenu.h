#pragma once
// The viewer of the player's ships kept at this star base: one ship at a
// time as a turning preview, stepping through the star base's list, and a
// request to move the player to the ship shown.
#include <string>
#include <boost/shared_ptr.hpp>
#include "Client/userinterface/u_baseaction.h"
#include "Client/userinterface/u_guielement.h"
#include "Client/userinterface/u_shippreview.h"

namespace USERINTERFACE {

class cTextMenu;

class cUserShipMenu : public cGuiElement, public cBaseAction
{
public:
    enum : DWORD { ID_NEXT = 0, ID_PREVIOUS = 1, ID_TRANSFER = 2, ID_BACK = 3 };

    // parent: the docked-ships menu's action. Shows the first ship of the
    // list; with an empty list nothing is shown and only "Back" acts.
    explicit cUserShipMenu(cBaseAction* parent);
    ~cUserShipMenu() override;

    bool OnKey(DWORD action, DWORD state) override;
    void Render() override;
    void Update(float dt) override;
    void OnTransactionResult(int code) override;
    void Execute(DWORD id) override;

    boost::shared_ptr<cTextMenu> choices;
    cShipPreview preview;
    std::string name;      // not shown
    DWORD index;
    DWORD shipId;
    float distance;
    BYTE hasShip;          // 0: the list had no ship at index

private:
    // Takes ship type, id and distance of the ship at index.
    void TakeShip();
};

} // namespace USERINTERFACE
