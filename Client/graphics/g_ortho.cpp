/*
 * Sets up 2-D drawing for the rest of the frame, and does nothing when there is no renderer or
 * device.
 */
#include "Client/graphics/g_ortho.h"

#include "Client/graphics/g_render.h"
#include "Client/processing/p_d3dcheck.h"
#include "Client/processing/p_resource.h"

namespace GRAPHICS {

cOrtho::cOrtho() {}

cOrtho::~cOrtho() {}

void cOrtho::Render()
{
    cRender* render = PROCESSING::g_resource ? PROCESSING::g_resource->render_.get() : nullptr;
    if (!render || !render->device_)
        return;
    render->SetOrthographic();
    render->SetViewMatrix(MATH::cMatrix());
    // Only depth is cleared, to 1; the 3-D colours stay.
    D3DCheck(render->device_->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0));
}

} // namespace GRAPHICS
