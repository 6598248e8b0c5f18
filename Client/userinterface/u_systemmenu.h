#pragma once
// The systems screen of the star base: buy and sell energy converters and
// tanks. A main page, a page of categories for each, and the list of the
// chosen category (which asks the server for that category's offers).
#include <boost/shared_ptr.hpp>
#include "Client/userinterface/u_baseaction.h"
#include "Client/userinterface/u_guielement.h"

namespace USERINTERFACE {

class cSystemMenu : public cGuiElement, public cBaseAction
{
public:
    enum : signed char {
        STATE_MAIN = 0,
        STATE_CONVERTER_CATEGORIES = 1,
        STATE_CONVERTERS_BUYING = 2,
        STATE_CONVERTERS_SELLING = 3,
        STATE_TANK_CATEGORIES = 4,
        STATE_TANKS = 5,
    };
    static const DWORD kBackId = 255;

    // parent: the star-base interface's action.
    explicit cSystemMenu(cBaseAction* parent);
    ~cSystemMenu() override;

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
    void ShowConverterCategories();
    void ShowTankCategories();
    void OpenConverterList(DWORD type);
    void OpenTankList(DWORD kind);

    // The page that just closed itself is still on the call stack.
    boost::shared_ptr<cGuiElement> closed_;
};

} // namespace USERINTERFACE
