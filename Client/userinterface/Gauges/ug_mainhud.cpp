/*
 * Registers a GUI element whose rectangle, (0.175, 0.575) to (1.0, 0.75), is covered by one
 * textured quad at depth 0.5. The quad is built once in the constructor and drawn unchanged on
 * every frame.
 */
#include "Client/userinterface/Gauges/ug_mainhud.h"

#include "Client/graphics/g_standardvbobject.h"
#include "Client/graphics/g_vertexbuffermanager.h"
#include "Client/graphics/g_vertexformats.h"
#include "Client/processing/p_resource.h"
#include "Client/userinterface/u_guimanager.h"

namespace USERINTERFACE {
namespace GAUGES {

cMainHud::cMainHud() : cGuiElement(nullptr, 0, MATH::cVector2(0.175f, 0.575f), MATH::cVector2(1.0f, 0.75f))
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    if (res && res->vertexbuffers_)
        quad_ = res->vertexbuffers_->AddObject(false, GRAPHICS::VERTEX_T, 6);
    // If no vertex buffer was created, the element still registers but draws nothing.
    if (quad_) {
        quad_->SetTexturedQuad(0, topLeft.x, topLeft.y, bottomRight.x, bottomRight.y, 0.5f);
        quad_->texturekind_ = 1;
        quad_->textureindex_ = kTextureIndex;
    }
    if (res && res->guimanager_)
        res->guimanager_->AddElement(ptr(this));
}

cMainHud::~cMainHud()
{
}

void cMainHud::Render()
{
    if (quad_)
        quad_->Render(nullptr);
}

// Nothing here changes over time.
void cMainHud::Update(float /*dt*/)
{
}

} // namespace GAUGES
} // namespace USERINTERFACE
