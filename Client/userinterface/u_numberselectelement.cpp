/*
 * Builds the two arrow quads of one digit cell once, at construction, and draws them. The up arrow
 * fills the cell's top kSize square. The down arrow is the same size but starts kDownArrowTop
 * lower. Each takes one half of the same hud texture.
 */
#include "Client/userinterface/u_numberselectelement.h"

#include "Client/graphics/g_standardvbobject.h"
#include "Client/graphics/g_vertexformats.h"
#include "Client/userinterface/u_menudraw.h"

namespace USERINTERFACE {

namespace {

const short kArrowTextureKind = 1;   // hud
const short kArrowTextureIndex = 6;

} // namespace

cNumberSelectElement::cNumberSelectElement(float x, float y) : position(x, y)
{
    // Either object may come back null. Every later use checks for that, so the cell is then just
    // missing that arrow.
    upArrow = MakeMenuObject(false, GRAPHICS::VERTEX_T, 6);
    downArrow = MakeMenuObject(false, GRAPHICS::VERTEX_T, 6);
    if (upArrow) {
        upArrow->SetTexturedQuadUV(0, x, y, x + kSize, y + kSize, 0.01f, 0.01f, 0.99f, 0.51f, 0.5f);
        upArrow->texturekind_ = kArrowTextureKind;
        upArrow->textureindex_ = kArrowTextureIndex;
    }
    if (downArrow) {
        downArrow->SetTexturedQuadUV(0, x, y + kDownArrowTop, x + kSize, y + kDownArrowTop + kSize, 0.01f, 0.51f, 0.99f,
                                     0.99f, 0.5f);
        downArrow->texturekind_ = kArrowTextureKind;
        downArrow->textureindex_ = kArrowTextureIndex;
    }
}

cNumberSelectElement::~cNumberSelectElement()
{
}

void cNumberSelectElement::Render()
{
    if (upArrow)
        upArrow->Render(nullptr);
    if (downArrow)
        downArrow->Render(nullptr);
}

} // namespace USERINTERFACE
