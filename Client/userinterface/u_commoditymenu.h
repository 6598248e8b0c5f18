#pragma once
// The market of the star base: a tree of commodity groups, a table of the
// chosen group's commodities with the star base's prices and the ship's
// cargo, and "Back". Enter on a commodity opens its trade sheet in place of
// the three.
#include <boost/shared_ptr.hpp>
#include "Client/userinterface/u_baseaction.h"
#include "Client/userinterface/u_guielement.h"

namespace USERINTERFACE {

class cTableMenu;
class cButtonMenu;
class cTreeMenu;
class cCommoditySelectMenu;

class cCommodityMenu : public cGuiElement, public cBaseAction
{
public:
    // Which widget has the keyboard.
    enum : BYTE {
        FOCUS_TREE = 0,
        FOCUS_BACK_FROM_TREE = 1,
        FOCUS_TABLE = 2,
        FOCUS_BACK_FROM_TABLE = 3,
        FOCUS_SHEET = 4,
    };
    enum : DWORD { ID_TREE = 0, ID_TABLE = 10, ID_BACK = 20 };

    // parent: the star-base interface's action.
    explicit cCommodityMenu(cBaseAction* parent);
    ~cCommodityMenu() override;

    // Rebuilds the table from the current group and the star base's prices.
    void RefreshTable();

    bool OnKey(DWORD action, DWORD state) override;
    void Render() override;
    void Update(float dt) override;
    void OnTransactionResult(int code) override;
    void Execute(DWORD id) override;

    BYTE focus;
    boost::shared_ptr<cTableMenu> table;
    BYTE filled;
    boost::shared_ptr<cCommoditySelectMenu> sheet;
    boost::shared_ptr<cButtonMenu> back;
    boost::shared_ptr<cTreeMenu> tree;

private:
    void BuildTree();
    void FocusChanges(DWORD id);
    void OpenSheet();
    void CloseSheet();

    // The sheet that just closed itself is still on the call stack.
    boost::shared_ptr<cCommoditySelectMenu> closed_;
};

} // namespace USERINTERFACE
