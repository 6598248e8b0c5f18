#pragma once
// A vertical list of text entries, one of them selected; each entry
// executes its own action. Owners forward their bound keys (0 Enter,
// 1 Down, 2 Up) and set or clear `highlight` as the keyboard focus moves.
//
// Notifications to the parent action: id + 1 when Down wraps past the last
// entry, id + 2 when Up wraps past the first, id + 3 when clicked.
#include <string>
#include <vector>
#include <boost/scoped_ptr.hpp>
#include "Client/userinterface/u_guielement.h"
#include "Client/userinterface/u_textmenuitem.h"

namespace GRAPHICS { class cTextObject; }

namespace USERINTERFACE {

class cTextMenu : public cGuiElement
{
public:
    static constexpr float kWidth = 0.5f;
    // Height of a hit row; the entries are drawn kLineSpacing apart, so in
    // long lists the rows fall slowly behind the drawn text.
    static constexpr float kRowHeight = 0.022f;
    static constexpr float kLineSpacing = 0.0225f;

    cTextMenu(cBaseAction* parent, DWORD id, float x, float y);
    ~cTextMenu() override;

    void AddItem(const std::string& text, cBaseAction* action, DWORD id);

    bool OnKey(DWORD action, DWORD state) override;
    void Render() override;
    void Update(float dt) override;
    bool OnMouseDown(BYTE button, MATH::cVector2 position) override;
    bool OnMouseDoubleClick(BYTE button, MATH::cVector2 position) override;

    std::vector<sTextMenuItem*> items;           // owned
    boost::scoped_ptr<GRAPHICS::cTextObject> text;
    DWORD selected;
    BYTE highlight;

private:
    void Resize();
    // Runs the selected entry's action. The action may close the screen
    // this menu belongs to, so nothing of the menu is touched afterwards.
    void ExecuteSelected();
};

} // namespace USERINTERFACE
