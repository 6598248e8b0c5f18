/*
 * Builds the background quad once, in the constructor, from the vertex-buffer manager, and draws
 * it on each Render. Without a resource or a manager the quad stays null and Render draws nothing.
 */
#include "Client/userinterface/u_menubackround.h"

#include "Client/graphics/g_standardvbobject.h"
#include "Client/graphics/g_vertexbuffermanager.h"
#include "Client/graphics/g_vertexformats.h"
#include "Client/processing/p_resource.h"

namespace USERINTERFACE {

cMenuBackround::cMenuBackround()
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    if (!res || !res->vertexbuffers_)
        return;
    quad_ = res->vertexbuffers_->AddObject(false, GRAPHICS::VERTEX_T, 6);
    if (!quad_)
        return;
    // The quad spans the full overlay, 1 wide and 0.75 high, at depth 0.99.
    quad_->SetTexturedQuad(0, 0.0f, 0.0f, 1.0f, 0.75f, kDepth);
    quad_->texturekind_ = kTextureKind;
    quad_->textureindex_ = kTextureIndex;
}

cMenuBackround::~cMenuBackround()
{
}

void cMenuBackround::Render()
{
    if (quad_)
        quad_->Render(nullptr);
}

} // namespace USERINTERFACE
