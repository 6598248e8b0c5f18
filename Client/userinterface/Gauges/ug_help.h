#pragma once
// The picture of the key assignments over the upper left of the screen; F1
// shows and hides it. Hidden at the start of every space state.
#include <boost/shared_ptr.hpp>
#include "Client/userinterface/u_guielement.h"

namespace GRAPHICS { class cStandardVBObject; }

namespace USERINTERFACE {
namespace GAUGES {

class cHelp : public cGuiElement
{
public:
    static const DWORD kToggleKey = 59;   // F1
    static const short kTextureIndex = 8;
    enum : DWORD { ACTION_TOGGLE = 0 };

    // Registers itself with the GUI manager, which owns it.
    cHelp();
    ~cHelp() override;

    bool OnKey(DWORD action, DWORD state) override;
    void Render() override;
    void Update(float dt) override;

    const boost::shared_ptr<GRAPHICS::cStandardVBObject>& Quad() const { return quad_; }

private:
    boost::shared_ptr<GRAPHICS::cStandardVBObject> quad_;
};

} // namespace GAUGES
} // namespace USERINTERFACE
