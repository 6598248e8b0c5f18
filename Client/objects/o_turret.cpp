/*
 * Runs a turret on a ship. The constructor sets x limits of π/2 ± 0.6 and y limits of ±1.6, a
 * small z offset and a model. Read replaces the record only after it passes its checks. SetAngles
 * clamps requested angles and reports whether they fit, and UpdateMatrix turns the stored angles
 * into the local rotation. Update only forwards the frame to the weapon. Render draws the model
 * when the ship's bounding sphere is in the view frustum.
 */
#include "Client/objects/o_turret.h"

#include <cmath>
#include "Client/graphics/g_modelbase.h"
#include "Client/graphics/g_modelmanager.h"
#include "Client/graphics/g_render.h"
#include "Client/objects/o_hardpoint.h"
#include "Client/objects/o_ship.h"
#include "Client/objects/o_weaponbase.h"
#include "Client/processing/p_log.h"
#include "Client/processing/p_resource.h"
#include "Shared/math/m_visibility.h"
#include "Shared/network/n_packet.h"

namespace OBJECTS {

namespace {
const float kHalfPi = 1.5707964f;
}

cTurret::cTurret()
    : minangles_(kHalfPi - 0.6f, -1.6f), maxangles_(kHalfPi + 0.6f, 1.6f), angles_(kHalfPi, 0.0f), type_(0),
      index_(0), id_(0), weapon_(nullptr), values_{0.0f, 0.0f}, model_(nullptr)
{
    // The translation is set before UpdateMatrix, which preserves it while rebuilding the
    // rotation.
    local_.SetTranslation(MATH::cVector3(0.0f, 0.0f, 0.05f));
    UpdateMatrix();
    PROCESSING::cResource* res = PROCESSING::g_resource;
    // Without resources or a model manager, model_ stays null and Render draws nothing.
    if (res && res->models_)
        model_ = res->models_->GetModel(1, 3);
}

cTurret::~cTurret()
{
    delete weapon_;
}

bool cTurret::Read(NETWORK::cPacket* packet)
{
    // Every value is read into a local, so a refused record leaves the turret exactly as it was.
    const DWORD type = packet->ReadInt();
    const DWORD id = packet->ReadInt();
    MATH::cVector2 minangles, maxangles;
    minangles.x = packet->ReadFloat();
    minangles.y = packet->ReadFloat();
    maxangles.x = packet->ReadFloat();
    maxangles.y = packet->ReadFloat();
    const DWORD index = packet->ReadInt();
    float values[2];
    values[0] = packet->ReadFloat();
    values[1] = packet->ReadFloat();
    if (packet->Bad()) {
        PROCESSING::LogLine(__FILE__, __LINE__, "Turret record cut short, ignored", 0);
        return false;
    }
    // Only the four limits are checked. The two stored values are accepted as read, whatever they
    // are.
    if (!std::isfinite(minangles.x) || !std::isfinite(minangles.y) || !std::isfinite(maxangles.x) ||
        !std::isfinite(maxangles.y)) {
        // Clamping against a limit that is not a number lets any angle through.
        PROCESSING::LogLine(__FILE__, __LINE__, "Turret with angle limits that are not numbers, ignored", 0);
        return false;
    }
    type_ = type;
    id_ = id;
    minangles_ = minangles;
    maxangles_ = maxangles;
    index_ = index;
    values_[0] = values[0];
    values_[1] = values[1];
    return true;
}

bool cTurret::SetAngles(float x, float y)
{
    // Example with the default limits (x 0.97 to 2.17): a request of x = 3 is stored as 2.17, and
    // the call returns false.
    bool free = true;
    if (std::isnan(x)) {
        x = angles_.x;
        free = false;
    }
    if (std::isnan(y)) {
        y = angles_.y;
        free = false;
    }
    // The minimum test comes second, so crossed limits end at the minimum.
    if (x > maxangles_.x) {
        x = maxangles_.x;
        free = false;
    }
    if (x < minangles_.x) {
        x = minangles_.x;
        free = false;
    }
    if (y > maxangles_.y) {
        y = maxangles_.y;
        free = false;
    }
    if (y < minangles_.y) {
        y = minangles_.y;
        free = false;
    }
    angles_.x = x;
    angles_.y = y;
    return free;
}

void cTurret::UpdateMatrix()
{
    // The z rotation by the y angle is applied after the x rotation by the x angle. The
    // translation is saved before SetRotationX and restored after the product, so only the
    // rotation part changes.
    MATH::cMatrix rz;
    rz.SetRotationZ(angles_.y);
    const MATH::cVector3 translation = local_.GetTranslation();
    local_.SetRotationX(angles_.x);
    local_ = local_ * rz;
    local_.SetTranslation(translation);
}

void cTurret::Update(float dt, cHardPoint* hardpoint, cShip* /*ship*/, cShip* target)
{
    if (weapon_)
        weapon_->Update(dt, hardpoint, target);
}

void cTurret::Render(cShip* ship, cHardPoint* hardpoint)
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    if (!ship || !hardpoint || !model_ || !res || !res->render_)
        return;
    const MATH::cMatrix& shipworld = ship->movement_.world_;
    // A ship whose hull is not loaded yet has no radius: the turret is then
    // judged by a point at the ship's centre.
    const float radius = ship->model_ ? ship->model_->radius_ : 0.0f;
    // Culling uses the whole ship's bounding sphere, not the turret's own, so a turret is drawn
    // whenever any part of its ship may be visible.
    if (!MATH::SphereInFrustum(shipworld.GetTranslation(), radius, res->render_->frustum_))
        return;
    // Vectors multiply on the left, so the turret's local transform applies first, then the hard
    // point's mount, then the ship's world matrix.
    const MATH::cMatrix world = local_ * hardpoint->mount_ * shipworld;
    model_->Render(&world, nullptr, nullptr);
}

} // namespace OBJECTS
