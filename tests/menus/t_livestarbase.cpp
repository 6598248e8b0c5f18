// The client against the local test server on 127.0.0.1, in this thread:
// docking downloads the star base into the interface, trades made on the
// real star-base screens are answered, and what was bought is still there
// in space and after docking again.
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include "Client/graphics/g_vertexbuffermanager.h"
#include "Client/network/n_clientconnection.h"
#include "Client/network/n_loginprocessor.h"
#include "Client/objects/o_dockedship.h"
#include "Client/objects/o_hardpoint.h"
#include "Client/objects/o_objectlist.h"
#include "Client/objects/o_turret.h"
#include "Client/objects/o_usership.h"
#include "Client/objects/o_weaponbase.h"
#include "Client/processing/p_dockingstate.h"
#include "Client/processing/p_loadinit.h"
#include "Client/processing/p_resource.h"
#include "Client/processing/p_spacestate.h"
#include "Client/userinterface/u_fuelmenu.h"
#include "Client/userinterface/u_scrollmenu.h"
#include "Client/userinterface/u_starbaseinterface.h"
#include "Client/userinterface/u_starbaseuser.h"
#include "Client/userinterface/u_tablemenu.h"
#include "Client/userinterface/u_textmenu.h"
#include "Client/userinterface/u_turretmountmenu.h"
#include "Client/userinterface/u_weaponmenu.h"
#include "Shared/math/m_md5.h"
#include "Shared/network/n_packetparser.h"
#include "support/t_liveclient.h"
#include "tools/devserver/ds_server.h"

using namespace PROCESSING;
using DEVSERVER::cPlayerShip;

namespace {

enum : DWORD { KEY_ENTER = 0, KEY_DOWN = 1 };

struct LiveStarBaseTest : ::testing::Test, TESTSUPPORT::cLiveClient
{
    LiveStarBaseTest() : TESTSUPPORT::cLiveClient(Config())
    {
        // The trading screens name their pieces from the catalogue.
        resource.objectlist_.reset(new OBJECTS::cObjectList());
        resource.vertexbuffers_.reset(new GRAPHICS::cVertexBufferManager());
    }
    ~LiveStarBaseTest() override
    {
        delete resource.state_;
        resource.state_ = nullptr;
    }

    static DEVSERVER::sConfig Config()
    {
        DEVSERVER::sConfig c;
        c.port = 0;
        c.accounts = "t_livestarbase_accounts.txt";
        std::remove(c.accounts.c_str());
        return c;
    }

    // Logs in as the demo account and waits for space.
    void EnterSpace()
    {
        ASSERT_TRUE(server.Start()) << server.Error();
        ASSERT_EQ(LogIn("demo", "demo"), 1u);

        // The second start-up stage registers the packet processors.
        cLoadInit& screen = *resource.loadinit_;
        screen.Update();
        screen.Render();
        screen.Update();
        ASSERT_TRUE(Until([&] { return Flag() == cLoadInit::HANDSHAKE_DONE && SpaceState() != nullptr; }));
    }
    void Dock()
    {
        NETWORK::cPacket dock(4);
        dock.AppendByte(0);
        dock.AppendInt(1);
        dock.AppendInt(1);
        resource.connection_->Send(dock);
        ASSERT_TRUE(Until([&] { return DockedState() != nullptr && Flag() == cLoadInit::HANDSHAKE_DONE; }));
    }
    USERINTERFACE::cStarBaseInterface& Base() { return *DockedState()->starbase_; }
    // Keys as the key control hands them to the star base, each followed
    // by a frame of the menus.
    void Press(DWORD key, int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            Base().OnKey(key, 0);
            Frame();
        }
    }
    // The GUI manager's walk: every element of the open menu is updated,
    // unless the star base waits for the server.
    void Frame()
    {
        if (!Base().downloading && !Base().verifying && Base().openMenu)
            Walk(*Base().openMenu);
    }
    static void Walk(USERINTERFACE::cGuiElement& element)
    {
        element.Update(0.01f);
        auto children = element.children;
        for (auto& child : children)
            Walk(*child);
    }
    // Waits for the server's answer, then lets the menus catch up.
    void Answered()
    {
        ASSERT_TRUE(Until([&] { return !Base().downloading && !Base().verifying; }));
        Frame();
    }
    // "Launch Ship" is the main menu's last entry.
    void Launch()
    {
        auto* menu = dynamic_cast<USERINTERFACE::cTextMenu*>(Base().openMenu.get());
        ASSERT_NE(menu, nullptr);
        menu->selected = DWORD(menu->items.size() - 1);
        Base().OnKey(KEY_ENTER, 0);
        ASSERT_TRUE(Until([&] { return SpaceState() != nullptr && Flag() == cLoadInit::HANDSHAKE_DONE; }));
    }
    float FuelInSpace()
    {
        float fuel = 0.0f;
        for (const OBJECTS::cTankSystem& tank : SpaceState()->usership_->tanks_)
            if (tank.kind_ == 0)
                fuel += tank.level_;
        return fuel;
    }
};

// One session (the client's second start-up stage runs once a process):
// fuel bought on the fuel screen, a turret and a cannon bought and mounted
// on the mount screen, then a launch and docking again.
TEST_F(LiveStarBaseTest, WhatIsBoughtStaysThroughLaunchAndDocking)
{
    EnterSpace();
    // The starting ship in space: its fuel, a cannon and a launcher.
    EXPECT_FLOAT_EQ(FuelInSpace(), cPlayerShip::kStartFuel);
    ASSERT_EQ(SpaceState()->usership_->hardpoints_.size(), 2u);
    for (const OBJECTS::cHardPoint* h : SpaceState()->usership_->hardpoints_) {
        ASSERT_TRUE(h->turret_ && h->turret_->weapon_);
        // The launcher is loaded with the missiles carried.
        const OBJECTS::cWeaponBase& weapon = *h->turret_->weapon_;
        EXPECT_EQ(weapon.ammo_ != nullptr, weapon.usesammo_ != 0);
    }
    Dock();
    EXPECT_FLOAT_EQ(Base().user->money, cPlayerShip::kStartMoney);
    EXPECT_EQ(Base().dockedShip->cargo_.at(26), 10u);

    // "Buy/Sell Fuel", a twentieth of the tank more, "Confirm Exchange".
    Press(KEY_DOWN);
    Press(KEY_ENTER);
    auto* fuel = dynamic_cast<USERINTERFACE::cFuelMenu*>(Base().openMenu.get());
    ASSERT_NE(fuel, nullptr);
    const float capacity = Base().dockedShip->GetTankTotal(0, false);
    fuel->slider->change = 0.05f;
    Press(KEY_DOWN);
    Press(KEY_ENTER);
    ASSERT_EQ(Base().verifying, 1);
    Answered();
    const float bought = cPlayerShip::kStartFuel + 0.05f * capacity;
    EXPECT_FLOAT_EQ(Base().dockedShip->GetTankTotal(0, true), bought);
    float money = cPlayerShip::kStartMoney - 0.05f * capacity * DEVSERVER::cStarBase::kFuelBuyPrice;
    EXPECT_FLOAT_EQ(Base().user->money, money);
    Press(KEY_DOWN);
    Press(KEY_ENTER);   // "Back"

    // Buy a "Turra 200" and a "Plaslite 200" as their sheets do.
    for (BYTE code : {10, 9}) {
        NETWORK::cPacket buy(5);
        buy.AppendByte(code);
        buy.AppendByte(0);
        buy.AppendInt(0);
        buy.AppendInt(1);
        buy.AppendInt(1);
        Base().verifying = 1;
        resource.connection_->Send(buy);
        Answered();
    }
    money -= 2000 + 2000;
    EXPECT_FLOAT_EQ(Base().user->money, money);
    ASSERT_EQ(Base().dockedShip->turrets_.size(), 1u);
    ASSERT_EQ(Base().dockedShip->weapons_.size(), 1u);

    // "Buy/Sell Weapons", "Mount Turret and Weapon".
    Press(KEY_DOWN, 3);
    Press(KEY_ENTER);
    auto* weapons = dynamic_cast<USERINTERFACE::cWeaponMenu*>(Base().openMenu.get());
    ASSERT_NE(weapons, nullptr);
    Press(KEY_DOWN, 4);
    Press(KEY_ENTER);
    auto* mount = dynamic_cast<USERINTERFACE::cTurretMountMenu*>(weapons->page.get());
    ASSERT_NE(mount, nullptr);
    ASSERT_EQ(mount->table->rows.size(), 2u);
    EXPECT_EQ(mount->table->rows[0].cells[2], "Turra Wide 200");
    EXPECT_EQ(mount->table->rows[0].cells[3], "Plaslite 100");

    // Hard point 1 is taken: unmount its turret and go on to mount the
    // new one with the new cannon (the first of each list).
    Press(KEY_ENTER);
    ASSERT_EQ(mount->state, USERINTERFACE::cTurretMountMenu::STATE_CONFIRM);
    Press(KEY_ENTER);
    Answered();
    ASSERT_EQ(mount->state, USERINTERFACE::cTurretMountMenu::STATE_TURRETS);
    ASSERT_EQ(mount->table->rows.size(), 2u);
    EXPECT_EQ(mount->table->rows[0].cells[0], "Turra 200");
    Press(KEY_ENTER);
    ASSERT_EQ(mount->state, USERINTERFACE::cTurretMountMenu::STATE_WEAPONS);
    EXPECT_EQ(mount->table->rows[0].cells[0], "Plaslite 200");
    Press(KEY_ENTER);
    Answered();
    ASSERT_EQ(mount->state, USERINTERFACE::cTurretMountMenu::STATE_HARDPOINTS);
    ASSERT_EQ(mount->table->rows.size(), 2u);
    EXPECT_EQ(mount->table->rows[0].cells[2], "Turra 200");
    EXPECT_EQ(mount->table->rows[0].cells[3], "Plaslite 200");

    // Down past both hard points to "Back", then the weapon menu's "Back".
    Press(KEY_DOWN, 2);
    Press(KEY_ENTER);
    Press(KEY_DOWN, 7);
    Press(KEY_ENTER);
    Launch();
    EXPECT_FLOAT_EQ(FuelInSpace(), bought);
    const OBJECTS::cHardPoint* first = SpaceState()->usership_->hardpoints_.front();
    ASSERT_TRUE(first->turret_ && first->turret_->weapon_);
    EXPECT_EQ(first->turret_->index_, 1u);
    EXPECT_EQ(first->turret_->weapon_->index_, 1u);

    Dock();
    EXPECT_FLOAT_EQ(Base().dockedShip->GetTankTotal(0, true), bought);
    EXPECT_FLOAT_EQ(Base().user->money, money);
    const OBJECTS::cHardPointMiniInst* docked = Base().dockedShip->FindHardPoint(cPlayerShip::kPlasmaHardPoint);
    ASSERT_TRUE(docked && docked->turret_ && docked->turret_->weapon_);
    EXPECT_EQ(docked->turret_->index_, 1u);
    EXPECT_EQ(Base().dockedShip->turrets_.size(), 1u);
    EXPECT_EQ(server.Session(0).lasthandshakeerror_, "");
}

} // namespace
