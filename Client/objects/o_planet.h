#pragma once
// A planet of the current star system; the universe owns it and draws it as
// part of the far background. (Mesh, generated textures and drawing come
// with the world objects.)
#include "platform/win32/w32_types.h"
#include "Client/processing/p_mathprocess.h"
#include "Client/processing/p_renderprocess.h"
#include "Shared/math/m_matrix.h"

namespace OBJECTS {

class cPlanet : public PROCESSING::cRenderProcess, public PROCESSING::cMathProcess
{
public:
    cPlanet() : kind_(0), id_(0), size_(0.0f) {}
    virtual ~cPlanet() {}

    // Where the planet's own movement places it.
    virtual const MATH::cMatrix& WorldMatrix() const = 0;
    // Draws the six faces with the given world matrix and size; the
    // universe passes a matrix moved relative to the player.
    virtual void Draw(const MATH::cMatrix* world, float size) = 0;

    DWORD kind_;   // 0 earth-like, 1 gas giant
    DWORD id_;     // the server's planet id
    float size_;
};

} // namespace OBJECTS
