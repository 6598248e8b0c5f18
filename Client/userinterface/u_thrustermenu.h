#pragma once
// The thrusters screen of the star base: buy an engine, or look at the one
// installed (a ship has exactly one, so there is nothing to sell).
#include <boost/shared_ptr.hpp>
#include "Client/userinterface/u_baseaction.h"
#include "Client/userinterface/u_guielement.h"

namespace USERINTERFACE {

class cThrusterMenu : public cGuiElement, public cBaseAction
{
public:
    enum : signed char {
        STATE_MAIN = 0,
        STATE_CATEGORIES = 1,
        STATE_BUYING = 2,
        STATE_VIEWING = 3,
    };
    static const DWORD kBackId = 255;

    // parent: the star-base interface's action.
    explicit cThrusterMenu(cBaseAction* parent);
    ~cThrusterMenu() override;

    bool OnKey(DWORD action, DWORD state) override;
    void Render() override;
    void Update(float dt) override;
    void OnTransactionResult(int code) override;
    void Execute(DWORD id) override;

    boost::shared_ptr<cGuiElement> page;
    BYTE buying;
    signed char state;

private:
    void ShowPage(signed char next, const boost::shared_ptr<cGuiElement>& element);
    void ShowMainPage();
    void ShowCategories();

    // The page that just closed itself is still on the call stack.
    boost::shared_ptr<cGuiElement> closed_;
};

} // namespace USERINTERFACE
