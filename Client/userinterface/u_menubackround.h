#pragma once
// The picture behind the docked-state menus and the loading screen: one
// textured quad over the whole overlay, at the back.
#include <boost/shared_ptr.hpp>
#include "Client/processing/p_renderprocess.h"

namespace GRAPHICS { class cStandardVBObject; }

namespace USERINTERFACE {

class cMenuBackround : public PROCESSING::cRenderProcess
{
public:
    // Render priority in the docked state.
    static const DWORD kRenderPriority = 11;
    // Texture kind 2 ("effect%i"), number 4.
    static const short kTextureKind = 2;
    static const short kTextureIndex = 4;
    static constexpr float kDepth = 0.99f;

    cMenuBackround();
    ~cMenuBackround() override;
    cMenuBackround(const cMenuBackround&) = delete;
    cMenuBackround& operator=(const cMenuBackround&) = delete;

    void Render() override;

    const boost::shared_ptr<GRAPHICS::cStandardVBObject>& Quad() const { return quad_; }

private:
    boost::shared_ptr<GRAPHICS::cStandardVBObject> quad_;
};

} // namespace USERINTERFACE
