/*
 * Holds a model looked up by hull number and an orientation that Update turns each frame. Render
 * sets a perspective and a light on the shared renderer, draws the model with that orientation,
 * and then draws a cOrtho to return to the overlay's projection.
 */
#include "Client/userinterface/u_shippreview.h"

#include <cmath>
#include "Client/graphics/g_modelbase.h"
#include "Client/graphics/g_modelmanager.h"
#include "Client/graphics/g_ortho.h"
#include "Client/graphics/g_render.h"
#include "Client/processing/p_resource.h"
#include "Shared/math/m_matrix.h"
#include "Shared/math/m_vector3.h"

namespace USERINTERFACE {

cShipPreview::cShipPreview() : model(nullptr)
{
    orientation.SetIdentity();
}

void cShipPreview::SetShipType(DWORD shipType)
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    // Hull numbers above 0xFFFF do not fit the WORD the cache takes. They give no model rather
    // than a cut-down number.
    model = (res && res->models_ && shipType <= 0xFFFF) ? res->models_->GetModel(0, WORD(shipType)) : nullptr;
}

void cShipPreview::Update(float dt)
{
    MATH::cQuaternion turn;
    turn.SetFromEuler(MATH::cVector3(0.5f * dt, 0.0f, 0.0f));
    orientation *= turn;
}

void cShipPreview::Render(float distance)
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    if (!model || !res || !res->render_ || !std::isfinite(distance) || !(distance > 0.0f))
        return;
    GRAPHICS::cRender* render = res->render_.get();
    render->light_ = MATH::cVector3(0.1f, 0.0f, -1.0f);
    render->SetPerspective(45.0f, 3.0f, 5000.0f);
    MATH::cMatrix world;
    world.SetRotation(orientation);
    // Example: distance 10 puts the hull at (1, -2, 10). Both offsets grow with the distance, so
    // the hull keeps the same spot on screen at any distance.
    world.SetTranslation(MATH::cVector3(0.1f * distance, -0.2f * distance, distance));
    model->Render(&world, nullptr, nullptr);
    GRAPHICS::cOrtho ortho;
    ortho.Render();
}

} // namespace USERINTERFACE
