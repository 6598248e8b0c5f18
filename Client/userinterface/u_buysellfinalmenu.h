#pragma once
// The item sheet of an equipment list: property lines, a confirm entry and
// "Back", and for counted goods a quantity selector. Confirming sends one
// transaction request and closes the sheet at once; the answer arrives
// later through the list.
#include <string>
#include <boost/scoped_ptr.hpp>
#include <boost/shared_ptr.hpp>
#include "Client/userinterface/u_baseaction.h"
#include "Client/userinterface/u_guielement.h"

namespace GRAPHICS { class cTextObject; }
namespace OBJECTS { class cObjectList; class cDockedShip; class cConverterSystemDescription; }

namespace USERINTERFACE {

class cTextMenu;
class cNumberSelectMenu;

class cBuySellFinalMenu : public cGuiElement, public cBaseAction
{
public:
    static const DWORD kConfirmId = 0;
    static const DWORD kBackId = 1;

    // parent: the list's action.
    cBuySellFinalMenu(cBaseAction* parent, BYTE sellMode, BYTE request, DWORD type, DWORD index);
    ~cBuySellFinalMenu() override;

    // One property line below the entries.
    void AddLine(const std::string& line);

    bool OnKey(DWORD action, DWORD state) override;
    void Render() override;
    void Update(float dt) override;
    void OnTransactionResult(int code) override;
    void Execute(DWORD id) override;

    boost::scoped_ptr<GRAPHICS::cTextObject> text;
    BYTE request;
    BYTE sellMode;
    boost::shared_ptr<cTextMenu> menu;
    boost::shared_ptr<cNumberSelectMenu> quantity;
    DWORD type;
    DWORD index;

protected:
    // A property line of one number: format is a printf format with one
    // floating-point conversion.
    void AddLine(const char* format, double value);
    // Where the sheets look their items up; null while there is no world
    // or no docked ship.
    static OBJECTS::cObjectList* Catalogue();
    static OBJECTS::cDockedShip* DockedShip();
    // The lines of a converter or engine (they share one description), all
    // but how many the ship holds.
    void AddConverterLines(const OBJECTS::cConverterSystemDescription& d);

private:
    void Confirm();
};

} // namespace USERINTERFACE
