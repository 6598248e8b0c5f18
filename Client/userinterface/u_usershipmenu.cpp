/*
 * Builds the docked-ship viewer. It reads the ship at index from the trade request's list,
 * previews it, and moves through the list with wrap-around. Transfer sends a request for the ship
 * shown, and Back returns control to the parent menu.
 */
#include "Client/userinterface/u_usershipmenu.h"

#include "Client/userinterface/u_textmenu.h"
#include "Client/userinterface/u_traderequest.h"
#include "Shared/network/n_packet.h"

namespace USERINTERFACE {

cUserShipMenu::cUserShipMenu(cBaseAction* p)
    : cGuiElement(p, 0, MATH::cVector2(0.0f, 0.0f), MATH::cVector2(1.0f, 0.75f)),
      index(0),
      shipId(0),
      distance(0.0f),
      hasShip(0)
{
    AddReference();
    choices.reset(new cTextMenu(nullptr, 0, 0.076f, 0.108f));
    choices->AddItem("Next Ship", this, ID_NEXT);
    choices->AddItem("Previous Ship", this, ID_PREVIOUS);
    choices->AddItem("Transfer To Ship", this, ID_TRANSFER);
    choices->AddItem("Back", this, ID_BACK);
    AddChild(choices);
    // The first ship is taken right away, so an empty list starts with hasShip at 0 and no model.
    TakeShip();
}

cUserShipMenu::~cUserShipMenu()
{
    children.clear();
    choices.reset();
}

void cUserShipMenu::TakeShip()
{
    DWORD type = 0;
    // The ship type is used only for the preview. The id and distance are kept for Transfer and
    // Render.
    hasShip = cTradeRequest::DockedShipAt(index, type, shipId, distance) ? 1 : 0;
    if (hasShip)
        preview.SetShipType(type);
    else
        preview.model = nullptr;
}

bool cUserShipMenu::OnKey(DWORD action, DWORD state)
{
    return choices->OnKey(action, state);
}

void cUserShipMenu::Render()
{
    if (hasShip)
        preview.Render(distance);
}

void cUserShipMenu::Update(float dt)
{
    preview.Update(dt);
}

void cUserShipMenu::OnTransactionResult(int /*code*/)
{
}

void cUserShipMenu::Execute(DWORD id)
{
    // The list is read on every step: the server may have changed it.
    const DWORD n = cTradeRequest::DockedShipCount();
    switch (id) {
    case ID_NEXT:
        if (n == 0)
            break;
        // With three ships, index 2 wraps to 0. An index already past a shrunken list also returns
        // to 0.
        index = index + 1 >= n ? 0 : index + 1;
        TakeShip();
        break;
    case ID_PREVIOUS:
        if (n == 0)
            break;
        // A list that shrank meanwhile may leave index past its end.
        if (index == 0 || index > n)
            index = n;
        --index;
        TakeShip();
        break;
    case ID_TRANSFER: {
        // Transfer does nothing while no ship is shown.
        if (!hasShip)
            break;
        NETWORK::cPacket packet;
        cTradeRequest::Transfer(shipId, packet);
        if (cTradeRequest::Send(packet))
            cTradeRequest::WaitForVerification();
        break;
    }
    case ID_BACK:
        if (parent)
            parent->Execute(0);
        break;
    default:
        break;
    }
}

} // namespace USERINTERFACE
