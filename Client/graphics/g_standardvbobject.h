#pragma once
// A vertex object drawn with the GUI effect (shader 4), with the quad
// writers the gauges, menus, pointer and text are made of. Coordinates are
// screen units, y downward.
#include <string>
#include "Client/graphics/g_basevbobject.h"

namespace GRAPHICS {

class cStandardVBObject : public cBaseVBObject
{
public:
    cStandardVBObject();

    void Render(const MATH::cMatrix* proj) override;
    void Draw(UINT startVertex, UINT primitiveCount, const MATH::cMatrix* proj) override;

    // "Gui" + "Tex" + "Color" + "Alpha" + "NoDepth" as the flags say.
    std::string TechniqueName() const;

    // Six vertices (two triangles) from vertex `first`; (x0, y0) is the
    // top-left corner. Texture coordinates default to 0.01..0.99.
    void SetTexturedQuad(DWORD first, float x0, float y0, float x1, float y1, float z);
    void SetTexturedQuadUV(DWORD first, float x0, float y0, float x1, float y1, float tu0, float tv0, float tu1,
                           float tv1, float z);
    void SetColoredTexturedQuad(DWORD first, float x0, float y0, float x1, float y1, D3DCOLOR color, float z);
    void SetColoredQuad(DWORD first, float x0, float y0, float x1, float y1, D3DCOLOR color, float z);

    short texturekind_;
    short textureindex_;

private:
    // Whether six vertices of `format` fit at `first`; logs when not.
    bool QuadFits(DWORD first, DWORD format, const char* writer) const;
};

} // namespace GRAPHICS
