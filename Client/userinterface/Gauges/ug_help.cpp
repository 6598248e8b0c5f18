/*
 * Builds a GUI element that starts hidden and draws one textured quad over its own rectangle. The
 * element binds F1 for itself; OnKey flips hidden on each press.
 */
#include "Client/userinterface/Gauges/ug_help.h"

#include "Client/graphics/g_standardvbobject.h"
#include "Client/graphics/g_vertexbuffermanager.h"
#include "Client/graphics/g_vertexformats.h"
#include "Client/processing/p_resource.h"
#include "Client/userinterface/u_guimanager.h"
#include "Client/userinterface/u_keycontrol.h"

namespace USERINTERFACE {
namespace GAUGES {

cHelp::cHelp() : cGuiElement(nullptr, 0, MATH::cVector2(0.0f, 0.0f), MATH::cVector2(0.75f, 0.375f))
{
    hidden = 1;
    PROCESSING::cResource* res = PROCESSING::g_resource;
    if (res && res->vertexbuffers_)
        quad_ = res->vertexbuffers_->AddObject(false, GRAPHICS::VERTEX_T, 6);
    // Without a vertex buffer manager quad_ stays empty and Render draws nothing, but the key
    // binding and registration still happen.
    if (quad_) {
        quad_->SetTexturedQuad(0, topLeft.x, topLeft.y, bottomRight.x, bottomRight.y, 0.1f);
        quad_->texturekind_ = 1;
        quad_->textureindex_ = kTextureIndex;
    }
    if (res && res->keycontrol_)
        res->keycontrol_->Bind(sKeyBinding(this, kToggleKey, ACTION_TOGGLE));
    if (res && res->guimanager_)
        res->guimanager_->AddElement(ptr(this));
}

cHelp::~cHelp()
{
}

bool cHelp::OnKey(DWORD action, DWORD state)
{
    // Only a press toggles; releases and other actions are ignored, and every call still returns
    // true.
    if (action == ACTION_TOGGLE && state == cKeyControl::STATE_PRESSED)
        hidden = !hidden;
    return true;
}

void cHelp::Render()
{
    if (quad_)
        quad_->Render(nullptr);
}

void cHelp::Update(float /*dt*/)
{
}

} // namespace GAUGES
} // namespace USERINTERFACE
