#pragma once
// The fixed frame picture along the bottom of the screen in space.
#include <boost/shared_ptr.hpp>
#include "Client/userinterface/u_guielement.h"

namespace GRAPHICS { class cStandardVBObject; }

namespace USERINTERFACE {
namespace GAUGES {

class cMainHud : public cGuiElement
{
public:
    static const short kTextureIndex = 7;

    // Registers itself with the GUI manager, which owns it.
    cMainHud();
    ~cMainHud() override;

    void Render() override;
    void Update(float dt) override;

    const boost::shared_ptr<GRAPHICS::cStandardVBObject>& Quad() const { return quad_; }

private:
    boost::shared_ptr<GRAPHICS::cStandardVBObject> quad_;
};

} // namespace GAUGES
} // namespace USERINTERFACE
