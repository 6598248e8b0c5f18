#pragma once
// The list page of the equipment screens: a table of the star base's offers
// (buying) or of the docked ship's own pieces (selling), a "Back" button,
// and, after Enter on an entry, the item sheet in their place. Subclasses
// give the columns, the rows and the sheet; this class routes the keys,
// opens and closes the sheet and writes transaction results to the console.
#include <string>
#include <boost/shared_ptr.hpp>
#include "Client/userinterface/u_baseaction.h"
#include "Client/userinterface/u_guielement.h"

namespace OBJECTS { class cObjectList; class cConverterSystemDescription; }

namespace USERINTERFACE {

class cTableMenu;
class cButtonMenu;
class cBuySellFinalMenu;
class cTableMenuItem;

class cBuySellMenu : public cGuiElement, public cBaseAction
{
public:
    static const DWORD kTableId = 0;
    static const DWORD kBackId = 10;
    static const DWORD kCapacity = 12;

    // parent: the owning category menu's action.
    cBuySellMenu(cBaseAction* parent, BYTE sellMode, DWORD category);
    ~cBuySellMenu() override;

    bool OnKey(DWORD action, DWORD state) override;
    void Render() override;
    void Update(float dt) override;
    void OnTransactionResult(int code) override;
    // The sheet for the entry whose id is rowId; null when there is nothing
    // to show for it (the piece is gone from the loadout, or the catalogue
    // has no such index), and the list then stays as it is.
    virtual cBuySellFinalMenu* CreateFinalMenu(DWORD rowId) = 0;
    // Clears the rows and adds one entry per item; sets filled and clears
    // the table's gridBuilt.
    virtual void FillTable() = 0;
    void Execute(DWORD id) override;

    bool SheetOpen() const { return bool(sheet); }

    BYTE sellMode;
    boost::shared_ptr<cTableMenu> table;
    boost::shared_ptr<cButtonMenu> backButton;
    boost::shared_ptr<cBuySellFinalMenu> sheet;
    DWORD category;
    BYTE filled;

protected:
    // A table cell of one number: format is a printf format with one
    // floating-point conversion.
    static std::string Cell(const char* format, double value);
    // The "owned" cell: how many of a piece the ship holds.
    static std::string Count(int value);
    // The catalogue the rows are described from; null while there is no world.
    static OBJECTS::cObjectList* Catalogue();
    // The row of a converter or engine (they share one description): its
    // properties and how many the ship holds; the id is the catalogue index.
    static cTableMenuItem ConverterEntry(const OBJECTS::cConverterSystemDescription& d, int owned);

private:
    void OpenSheet();
    void CloseSheet();
    // A refill may leave fewer rows than the scroll position and cursor
    // assumed; they go back to the top then rather than name a row that is
    // not there.
    void KeepCursorOnRows();

    // The sheet that just closed itself: its handler is still on the call
    // stack when the list lets go of it, so it is kept until the next key,
    // frame or sheet.
    boost::shared_ptr<cBuySellFinalMenu> closed_;
};

} // namespace USERINTERFACE
