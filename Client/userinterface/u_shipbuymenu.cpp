/*
 * Shows one hull at a time. A four-entry text menu sends its choices back to Execute. Execute
 * moves the current index around a ring, points the preview at that hull and marks the description
 * as stale, and the next Update sets the new text. Buying builds and sends a request packet and
 * waits for verification, then, like Back, asks the parent to change page. Render draws the
 * description and also the turning model when the trade request gives a preview distance for the
 * hull.
 */
#include "Client/userinterface/u_shipbuymenu.h"

#include "Client/graphics/g_textobject.h"
#include "Client/userinterface/u_textmenu.h"
#include "Client/userinterface/u_traderequest.h"
#include "Shared/network/n_packet.h"

namespace USERINTERFACE {

namespace {

// Indexed by the hull number that Execute keeps below kHullTypes.
const char* const kHulls[cTradeRequest::kHullTypes] = {
    "Medium Fighter \nDirection accel (In MPS^2):  X:1   Y:10   Z:15\nRotational accel (In RPS^2): X:0.1 Y:0.5  Z:1\n"
    "Empty Space:     100m^2   Hull Mass:            5T\nFuel Storage:     20m^2   Equipment Mass:      20T\n"
    "Power Core In:   0.2T/m   Power Core Out:     10MJ/S\nThrust:           5MJ/s   Thrusters:               3\n"
    "Shield:           5MJ/s   Shield capcity:       10GJ\nArmor:             3000   Armor Type:       Titanium\n"
    "Weapon Mounts: 2 forward 1 turret\n",
    "Fast Fighter \nDirection accel (In MPS^2):  X:1   Y:1    Z:10\nRotational accel (In RPS^2): X:0.1 Y:0.1  Z:0.1\n"
    "Empty Space:     400m^2   Hull Mass:           10T\nFuel Storage:     40m^2   Equipment Mass:      20T\n"
    "Power Core In:   0.2T/m   Power Core Out:     10MJ/S\nThrust:           5MJ/s   Thrusters:               3\n"
    "Shield:           5MJ/s   Shield capcity:       10GJ\nArmor:             2000   Armor Type:       Titanium\n"
    "Weapon Mounts:\t1 turret \n",
    "Heavy Fighter \nDirection accel (In MPS^2):  X:1   Y:1   Z:10\nRotational accel (In RPS^2): X:0.1 Y:0.2  Z:0.2\n"
    "Empty Space:    1000m^2   Hull Mass:           50T\nFuel Storage:    200m^2   Equipment Mass:     200T\n"
    "Power Core In:     2T/m   Power Core Out:    100MJ/S\nThrust:          50MJ/s   Thrusters:               3\n"
    "Shield:          50MJ/s   Shield capcity:      100GJ\nArmor:            30000   Armor Type:       Titanium\n"
    "Weapon Mounts:\t6 forward\n",
    "Freighter \nDirection accel (In MPS^2):  X:1   Y:1   Z:10\nRotational accel (In RPS^2): X:0.1 Y:0.2  Z:0.2\n"
    "Empty Space:    1000m^2   Hull Mass:           50T\nFuel Storage:    200m^2   Equipment Mass:     200T\n"
    "Power Core In:     2T/m   Power Core Out:    100MJ/S\nThrust:          50MJ/s   Thrusters:               3\n"
    "Shield:          50MJ/s   Shield capcity:      100GJ\nArmor:            30000   Armor Type:       Titanium\n"
    "Weapon Mounts:\t6 forward\n",
};

} // namespace

cShipBuyMenu::cShipBuyMenu(cBaseAction* p)
    : cGuiElement(p, 0, MATH::cVector2(0.0f, 0.0f), MATH::cVector2(1.0f, 0.75f)),
      descriptions(kHulls, kHulls + cTradeRequest::kHullTypes),
      current(0),
      text(new GRAPHICS::cTextObject(GRAPHICS::cTextObject::STATIC)),
      dirty(1)
{
    // The object raises its own count before the menu entries below are handed this object as
    // their action, as the star base interface does for its entries.
    AddReference();
    // The text menu has no parent. Each item carries this object and an ID_ value, so a chosen
    // entry reaches Execute here.
    choices.reset(new cTextMenu(nullptr, 0, 0.076f, 0.108f));
    choices->AddItem("Next Ship", this, ID_NEXT);
    choices->AddItem("Previous Ship", this, ID_PREVIOUS);
    choices->AddItem("Buy Ship", this, ID_BUY);
    choices->AddItem("Back", this, ID_BACK);
    AddChild(choices);
    preview.SetShipType(current);
}

cShipBuyMenu::~cShipBuyMenu()
{
    // The child list's copy of the menu is dropped before the member's own. The menu and its
    // entries therefore go while the rest of this object is still whole.
    children.clear();
    choices.reset();
}

bool cShipBuyMenu::OnKey(DWORD action, DWORD state)
{
    // Keys go straight to the text menu, and its answer becomes this element's answer.
    return choices->OnKey(action, state);
}

void cShipBuyMenu::Render()
{
    text->Render();
    float distance = 0.0f;
    // With no distance, only the description is shown.
    if (cTradeRequest::HullPreviewDistance(current, distance))
        preview.Render(distance);
}

void cShipBuyMenu::Update(float dt)
{
    // The preview turns every frame, but the text is rebuilt only after the hull changes.
    preview.Update(dt);
    if (!dirty)
        return;
    // Always text slot 0, so the new description replaces the old one.
    text->SetText(0, 0.1f, 0.2f, 0.5f, descriptions[current], 0xFFFFFFFF);
    dirty = 0;
}

void cShipBuyMenu::OnTransactionResult(int /*code*/)
{
}

void cShipBuyMenu::Execute(DWORD id)
{
    switch (id) {
    case ID_NEXT:
        // Wraps around: with four hulls, 3 goes to 0.
        current = (current + 1) % cTradeRequest::kHullTypes;
        preview.SetShipType(current);
        dirty = 1;
        break;
    case ID_PREVIOUS:
        // kHullTypes is added before 1 is taken away, so the unsigned index never goes below zero:
        // with four hulls, 0 gives (0 + 4 - 1) % 4 = 3.
        current = (current + cTradeRequest::kHullTypes - 1) % cTradeRequest::kHullTypes;
        preview.SetShipType(current);
        dirty = 1;
        break;
    case ID_BUY: {
        NETWORK::cPacket packet;
        // The wait starts only when the packet was both built and sent. The parent is told either
        // way.
        if (cTradeRequest::BuyHull(current, packet) && cTradeRequest::Send(packet))
            cTradeRequest::WaitForVerification();
        // The ship menu shows its main page and releases this browser.
        if (parent)
            parent->Execute(0);
        break;
    }
    case ID_BACK:
        // Back ends the same way a purchase does, but sends no request.
        if (parent)
            parent->Execute(0);
        break;
    default:
        break;
    }
}

} // namespace USERINTERFACE
