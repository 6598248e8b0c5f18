/*
 * Loads the station model once at construction, advances its own movement each update, and draws
 * the model only when a sphere around its position passes the frustum test.
 */
#include "Client/objects/o_spacestation.h"

#include "Client/graphics/g_modelbase.h"
#include "Client/graphics/g_modelmanager.h"
#include "Client/graphics/g_render.h"
#include "Client/processing/p_resource.h"
#include "Shared/math/m_visibility.h"

namespace OBJECTS {

namespace {
const WORD kModelGroupEffects = 1;
const WORD kStationModel = 1;
}

cSpaceStation::cSpaceStation() : model_(nullptr), id_(0), kind_(0)
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    if (res && res->models_)
        model_ = res->models_->GetModel(kModelGroupEffects, kStationModel);
}

void cSpaceStation::Render()
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    // A model that failed to load has nothing to draw.
    if (!model_ || !res || !res->render_)
        return;
    // A model of radius 50 is tested as a sphere of radius 100 around the station's position.
    if (!MATH::SphereInFrustum(Position(), 2.0f * model_->radius_, res->render_->frustum_))
        return;
    model_->Render(&movement_.world_, nullptr, nullptr);
}

void cSpaceStation::Update(float dt)
{
    movement_.Update(dt);
}

MATH::cVector3 cSpaceStation::Position() const
{
    return movement_.world_.GetTranslation();
}

} // namespace OBJECTS
