/*
 * Builds, draws and moves another player's ship. The constructor takes a model, plus one thruster
 * per engine of the hull type, from the shared resources. Render culls against the view and offers
 * the hull to the shared batch when one is set. Update moves the ship before its thrusters, so
 * they follow this frame's movement.
 */
#include "Client/objects/o_networkship.h"

#include "Client/graphics/g_modelbase.h"
#include "Client/graphics/g_modelbatch.h"
#include "Client/graphics/g_modelmanager.h"
#include "Client/graphics/g_render.h"
#include "Client/objects/o_hardpoint.h"
#include "Client/objects/o_objectlist.h"
#include "Client/objects/o_shipdescription.h"
#include "Client/objects/o_thruster.h"
#include "Client/objects/o_turret.h"
#include "Client/processing/p_resource.h"
#include "Shared/math/m_visibility.h"

namespace OBJECTS {

namespace {
const WORD kModelGroupShips = 0;
const float kFullStatus = 100.0f;
}

cNetworkShip::cNetworkShip(DWORD id, DWORD type)
    : hull_(kFullStatus), hullmax_(kFullStatus), shield_(kFullStatus), shieldmax_(kFullStatus)
{
    id_ = id;
    // Keeps the model and catalogue lookups in range, so a type of 7 is stored as 0.
    type_ = type < kShipTypes ? type : 0;
    PROCESSING::cResource* res = PROCESSING::g_resource;
    if (!res)
        return;
    if (res->models_)
        model_ = res->models_->GetModel(kModelGroupShips, static_cast<WORD>(type_));
    if (res->objectlist_) {
        // The hull's engines, one exhaust each.
        if (const cShipDescription* description = res->objectlist_->GetShipDescription(type_))
            for (const cThrusterDesc& thruster : description->thrusters_)
                thrusters_.push_back(new cThruster(thruster));
    }
}

cNetworkShip::~cNetworkShip()
{
    for (cThruster* thruster : thrusters_)
        delete thruster;
}

GRAPHICS::cModelBatch* cNetworkShip::batch_ = nullptr;

void cNetworkShip::Render()
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    // Without its model (a missing file) the ship is not drawn at all.
    if (!model_ || !res || !res->render_)
        return;
    // The cull sphere is the model's radius around the ship's position, so a ship only partly in
    // view is still drawn.
    if (!MATH::SphereInFrustum(Position(), model_->radius_, res->render_->frustum_))
        return;
    // When no batch is set, or the batch does not take the hull, the hull is drawn at once.
    if (!batch_ || !batch_->Add(model_, &movement_.world_))
        model_->Render(&movement_.world_, nullptr, nullptr);
    for (cHardPoint* hardpoint : hardpoints_) {
        if (!hardpoint->turret_)
            continue;
        if (batch_)
            batch_->Before(hardpoint->turret_->model_);
        hardpoint->turret_->Render(this, hardpoint);
    }
}

void cNetworkShip::Update(float dt)
{
    cShip::Update(dt);
    for (cThruster* thruster : thrusters_)
        thruster->Update(dt, movement_);
}

} // namespace OBJECTS
