/*
 * Thin wrappers around the application's vertex-buffer manager and vertex objects that fail
 * quietly. A missing manager yields a null object, a line in the wrong format or without room
 * returns false, and a null object or zero primitives draws nothing.
 */
#include "Client/userinterface/u_menudraw.h"

#include "Client/graphics/g_standardvbobject.h"
#include "Client/graphics/g_vertexbuffermanager.h"
#include "Client/graphics/g_vertexformats.h"
#include "Client/processing/p_resource.h"

namespace USERINTERFACE {

boost::shared_ptr<GRAPHICS::cStandardVBObject> MakeMenuObject(bool dynamic, DWORD format, DWORD count)
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    if (!res || !res->vertexbuffers_)
        return boost::shared_ptr<GRAPHICS::cStandardVBObject>();
    return res->vertexbuffers_->AddObject(dynamic, format, count);
}

bool SetMenuLine(GRAPHICS::cStandardVBObject& object, DWORD first, float x0, float y0, float x1, float y1,
                 DWORD colour, float z)
{
    // first > count_ is tested before the subtraction so that count_ - first cannot wrap in
    // unsigned arithmetic. Example: with a count of 4, first 3 leaves 1 slot and is refused, and
    // first 2 leaves 2 and is written.
    if (object.format_ != GRAPHICS::VERTEX_D || first > object.count_ || object.count_ - first < 2)
        return false;
    GRAPHICS::cVertex_D* v = reinterpret_cast<GRAPHICS::cVertex_D*>(object.GetVertexData()) + first;
    v[0] = {x0, y0, z, colour};
    v[1] = {x1, y1, z, colour};
    object.changed_ = 1;
    return true;
}

void DrawMenuObject(GRAPHICS::cStandardVBObject* object, bool triangles, DWORD start, DWORD primitives)
{
    if (!object || primitives == 0)
        return;
    object->trianglelist_ = triangles ? 1 : 0;
    object->Draw(start, primitives, nullptr);
}

} // namespace USERINTERFACE
