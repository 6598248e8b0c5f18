#pragma once
// A single text button. Enter or a double click sends the parent id; Down
// and Up send id + 1 and id + 2 (the focus leaves), a click id + 3.
#include <string>
#include <boost/scoped_ptr.hpp>
#include "Client/userinterface/u_guielement.h"

namespace GRAPHICS { class cTextObject; }

namespace USERINTERFACE {

class cButtonMenu : public cGuiElement
{
public:
    static constexpr float kWidth = 0.25f;
    static constexpr float kHeight = 0.02f;

    cButtonMenu(const std::string& text, cBaseAction* parent, DWORD id, float x, float y);
    ~cButtonMenu() override;

    bool OnKey(DWORD action, DWORD state) override;
    void Render() override;
    void Update(float dt) override;
    bool OnMouseDown(BYTE button, MATH::cVector2 position) override;
    bool OnMouseDoubleClick(BYTE button, MATH::cVector2 position) override;

    boost::scoped_ptr<GRAPHICS::cTextObject> text;
    std::string label;
    BYTE highlight;

private:
    void Notify(DWORD code);
};

} // namespace USERINTERFACE
