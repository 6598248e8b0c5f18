#pragma once
// The screen that fits turrets and weapons to the ship's hard points: pick a
// hard point, confirm taking off the turret it carries, pick a loose turret,
// pick a loose weapon; then one mount (or unmount) request goes out. Each
// table page starts with the keys on the table, even an empty one: Enter
// there does nothing, and Down or Up hands the keys to "Back".
#include <boost/shared_ptr.hpp>
#include "Client/userinterface/u_baseaction.h"
#include "Client/userinterface/u_guielement.h"

namespace USERINTERFACE {

class cTableMenu;
class cTextMenu;

class cTurretMountMenu : public cGuiElement, public cBaseAction
{
public:
    enum : signed char { STATE_HARDPOINTS = 0, STATE_CONFIRM = 1, STATE_TURRETS = 2, STATE_WEAPONS = 3 };
    // Widget ids; a widget's notifications arrive as its id plus the code.
    static constexpr DWORD ID_TABLE = 0;
    static constexpr DWORD ID_UNMOUNT_AND_MOUNT = 10;
    static constexpr DWORD ID_UNMOUNT_AND_RETURN = 11;
    static constexpr DWORD ID_BACK = 20;
    static constexpr DWORD ID_MENU = 30;

    // parent: the weapon menu's action.
    explicit cTurretMountMenu(cBaseAction* parent);
    ~cTurretMountMenu() override;

    bool OnKey(DWORD action, DWORD state) override;
    void Render() override;
    void Update(float dt) override;
    void OnTransactionResult(int code) override;
    void Execute(DWORD id) override;

    signed char state;
    DWORD hardPointId;
    DWORD turretId;
    BYTE built;
    boost::shared_ptr<cTextMenu> menu;
    boost::shared_ptr<cTableMenu> table;

private:
    void ShowHardPoints();
    void ShowConfirmation();
    void ShowTurrets();
    void ShowWeapons();
    // Releases the old widgets (kept until the next key or frame: their
    // handler may be on the call stack) and makes the new ones.
    void NewPage(bool withTable, DWORD menuId);
    // The id of the entry under the table's cursor; false when the cursor
    // names no row.
    bool Selected(DWORD& id) const;
    void Send(bool mount, DWORD weaponId);

    boost::shared_ptr<cTextMenu> oldMenu_;
    boost::shared_ptr<cTableMenu> oldTable_;
};

} // namespace USERINTERFACE
