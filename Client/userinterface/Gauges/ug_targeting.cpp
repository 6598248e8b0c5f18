/*
 * Runs the targeting gauge. A key press picks the other player's ship or the station nearest the
 * user ship's nose within range. A ship target is mirrored into the user ship's target fields and
 * sent to the server. Each frame, Update refreshes the readouts and drops a ship target that is
 * gone or out of range, and Render draws the wedge marks, one lead mark per armed turret, the
 * bars, the text and the reticle. The targeted flags and ids are shared by OnKey, Update and
 * Render. The geometry helpers are static and touch no gauge state.
 */
#include "Client/userinterface/Gauges/ug_targeting.h"

#include <algorithm>
#include <cmath>

#include "Client/graphics/g_render.h"
#include "Client/graphics/g_standardvbobject.h"
#include "Client/graphics/g_textobject.h"
#include "Client/graphics/g_vertexbuffermanager.h"
#include "Client/graphics/g_vertexformats.h"
#include "Client/objects/o_hardpoint.h"
#include "Client/objects/o_networkship.h"
#include "Client/objects/o_spacestation.h"
#include "Client/objects/o_turret.h"
#include "Client/objects/o_usership.h"
#include "Client/objects/o_weaponbase.h"
#include "Client/network/n_clientconnection.h"
#include "Client/processing/p_resource.h"
#include "Client/processing/p_spacestate.h"
#include "Client/processing/p_universe.h"
#include "Client/userinterface/u_guimanager.h"
#include "Client/userinterface/u_keycontrol.h"
#include "Shared/math/m_visibility.h"
#include "Shared/network/n_packet.h"

namespace USERINTERFACE {
namespace GAUGES {

// Each code's position in this array is the action number bound to it in the constructor and
// handed back to OnKey.
const DWORD cTargeting::kKeys[4] = {20, 21, 34, 35};
const MATH::cVector3 cTargeting::kGunOffset(0.0f, -1.0f, 5.5f);

namespace {

// Used only by MarkerPosition to place a clamped mark along the screen edge.
const float kPi = 3.14159265f;
// Nothing lies this far from the nose: "nothing found yet".
const float kNoAngle = 100.0f;
const float kTextDepth = 0.1f;
const float kBarDepth = 0.45f;
// Readout rows are this far apart, for example row 3 sits at kY1 + 0.0675.
const float kRowStep = 0.0225f;

struct sWedge
{
    float size;
    DWORD colour;
};
// One triangle per wedge, indexed by WEDGE_SHIP, WEDGE_LEAD and WEDGE_STATION; size is the
// half-width of the wedge's base.
const sWedge kWedges[3] = {{0.005f, 0xFF00FF00}, {0.0025f, 0xFFFF0000}, {0.0087f, 0xFF0000FF}};

// The screen rectangle inside which a mark stays where it is, centre-relative.
const float kEdgeX = 0.49375f;
const float kEdgeY = 0.36875f;

// The low byte of the integer part; a value that is no number, or too
// large for an integer, gives what its clamp gives.
DWORD LowByte(float v)
{
    // NaN must be caught first because std::clamp passes it through and converting it to an
    // integer is undefined.
    if (std::isnan(v))
        return 0;
    v = std::clamp(v, -1.0e9f, 1.0e9f);
    // Going through long long keeps negative values defined before the mask, so out-of-range
    // inputs wrap instead of saturating: 510 gives 254, and -1.5 becomes -1 and gives 255.
    return DWORD(static_cast<long long>(v)) & 0xFF;
}

// Both helpers give null when there is no space state; every caller checks the result.
OBJECTS::cUserShip* UserShip()
{
    PROCESSING::cSpaceState* space = PROCESSING::SpaceState();
    return space ? space->usership_.get() : nullptr;
}

PROCESSING::cUniverse* Universe()
{
    PROCESSING::cSpaceState* space = PROCESSING::SpaceState();
    return space ? space->universe_.get() : nullptr;
}

// Positive while the distance grows.
float ClosingSpeed(const MATH::cVector3& user, const MATH::cVector3& uservelocity, const MATH::cVector3& target,
                   const MATH::cVector3& targetvelocity)
{
    // n is the unit line from user to target, so the result is the relative velocity along that
    // line.
    MATH::cVector3 n = target - user;
    n.Normalize();
    return targetvelocity.Dot(n) - uservelocity.Dot(n);
}

} // namespace

// Text slots are fixed: labels 0-4 are the left column and 5-8 the right column; values 0-5 belong
// to the ship and 6-8 to the station. The RenderElements ranges in Render follow these numbers.
cTargeting::cTargeting()
    : cGuiElement(nullptr, 0, MATH::cVector2(kX1, kY1), MATH::cVector2(0.5f, 0.5f)),
      labels_(new GRAPHICS::cTextObject(GRAPHICS::cTextObject::STATIC)),
      values_(new GRAPHICS::cTextObject(GRAPHICS::cTextObject::DYNAMIC)), shiptargeted_(0), targetshipid_(0),
      stationtargeted_(0), targetstationid_(0)
{
    // The left labels start at row 1, leaving row 0 for the target's name (value slot 0).
    static const char* const kLeft[5] = {"Shield", "Hull", "Distance", "Speed", "Closing"};
    for (DWORD i = 0; i < 5; ++i)
        labels_->SetText(i, kX1 + 0.015f, kY1 + kRowStep * float(i + 1), kTextDepth, kLeft[i], 0xFFFFFFFF);
    static const char* const kRight[4] = {"Nav", "Distance:", "Speed:", "Closing:"};
    for (DWORD i = 0; i < 4; ++i)
        labels_->SetText(5 + i, kX1 + 0.14f, kY1 + kRowStep * float(i), kTextDepth, kRight[i], 0xFFFFFFFF);

    PROCESSING::cResource* res = PROCESSING::g_resource;
    // Without the resource or its manager the four vertex objects stay empty, and every later use
    // checks them first.
    if (res && res->vertexbuffers_) {
        GRAPHICS::cVertexBufferManager& vb = *res->vertexbuffers_;
        // Nine vertices make three triangles of three vertices each; the bars get a single quad
        // that SetShipReadout rewrites on every update.
        marker_ = vb.AddObject(false, GRAPHICS::VERTEX_D, 9);
        reticle_ = vb.AddObject(false, GRAPHICS::VERTEX_T, 6);
        shieldbar_ = vb.AddObject(true, GRAPHICS::VERTEX_D, 6);
        hullbar_ = vb.AddObject(true, GRAPHICS::VERTEX_D, 6);
    }
    if (marker_) {
        GRAPHICS::cVertex_D* v = reinterpret_cast<GRAPHICS::cVertex_D*>(marker_->GetVertexData());
        // Each wedge has its apex at the origin and its base at y = s. For the ship wedge that is
        // (0,0), (0.005,0.005) and (-0.005,0.005). DrawMarker later moves the apex onto the mark's
        // screen position.
        for (DWORD k = 0; k < 3; ++k) {
            const float s = kWedges[k].size;
            const DWORD c = kWedges[k].colour;
            v[3 * k + 0] = {0.0f, 0.0f, 0.0f, c};
            v[3 * k + 1] = {s, s, 0.0f, c};
            v[3 * k + 2] = {-s, s, 0.0f, c};
        }
        // The vertex memory was written directly, so the object is flagged as changed.
        marker_->changed_ = 1;
    }
    if (reticle_) {
        // This quad is centred on (0.5, 0.375), the same screen centre that MarkerPosition offsets
        // from.
        reticle_->SetTexturedQuad(0, 0.48f, 0.35f, 0.52f, 0.4f, 0.5f);
        reticle_->texturekind_ = 1;
        reticle_->textureindex_ = 1;
    }
    // The bars start with zero width, so nothing shows until a ship readout sets their lengths.
    for (auto* bar : {&shieldbar_, &hullbar_})
        if (*bar)
            (*bar)->SetColoredQuad(0, kX1, kY1, kX1, kY1, 0xFF000000, kBarDepth);

    if (res && res->keycontrol_)
        for (DWORD action = 0; action < 4; ++action)
            res->keycontrol_->Bind(sKeyBinding(this, kKeys[action], action));
    if (res && res->guimanager_)
        res->guimanager_->AddElement(ptr(this));
}

cTargeting::~cTargeting()
{
}

// Subtracting the translation and applying the transposed rotation carries the point into ship
// axes. The squared distance is the same before and after the rotation.
float cTargeting::NoseAngle(const MATH::cMatrix& ship, const MATH::cVector3& point, float* distanceSquared)
{
    MATH::cVector3 d = point - ship.GetTranslation();
    d *= ship.TransposeRotation();
    if (distanceSquared)
        *distanceSquared = d.LengthSquared();
    return MATH::DirectionToAngles(d).x;
}

bool cTargeting::Pick(const MATH::cMatrix& ship, const std::vector<sCandidate>& candidates, float rangeSquared,
                      DWORD* id)
{
    // Any real angle is at most pi, so the first candidate in range always beats the sentinel. The
    // strict < keeps the first of equal angles, and *id is left untouched when nothing qualifies.
    float best = kNoAngle;
    for (const sCandidate& c : candidates) {
        float distance = 0.0f;
        const float angle = NoseAngle(ship, c.position, &distance);
        if (angle < best && distance < rangeSquared) {
            best = angle;
            *id = c.id;
        }
    }
    // For example, with A at angle 0.4 and d² = 1e6 and B at angle 0.1 and d² = 5e6, against the
    // ship range 4e6, B is rejected and A is returned.
    return best != kNoAngle;
}

DWORD cTargeting::BarColour(float f)
{
    // Red is (1 - f) * 255 and green is f * 150. For f = 0.5, red 127.5 becomes 127 and green is
    // 75, giving 0xFF7F4B00.
    return 0xFF000000 | (LowByte((1.0f - f) * 255.0f) << 16) | (LowByte(f * 150.0f) << 8);
}

float cTargeting::Fraction(float value, float maximum)
{
    // A zero, negative or NaN maximum fails the test and gives 0, so there is no division by zero.
    return maximum > 0.0f ? value / maximum : 0.0f;
}

// The target is moved into viewer axes like in NoseAngle, then projected with this fixed
// perspective.
MATH::cVector2 cTargeting::MarkerPosition(const MATH::cMatrix& viewer, const MATH::cVector3& target)
{
    MATH::cVector3 p = target - viewer.GetTranslation();
    p *= viewer.TransposeRotation();
    MATH::cMatrix projection;
    projection.SetPerspective(0.5235988f, 1.3333334f, 3.0f, 5000.0f);
    MATH::cVector3 q = p * projection;
    // A depth near zero is forced to +0.001 so the divisions below stay finite.
    if (q.z > -0.001f && q.z < 0.001f)
        q.z = 0.001f;
    // These are centre-relative coordinates on a screen 1 wide and 0.75 high, with y flipped.
    float x = (q.x / q.z) * 0.5f;
    float y = (q.y / q.z) * -0.375f;
    // A mark outside the edge rectangle, or behind the viewer, is moved onto the edge. A point
    // behind is mirrored through the centre first, and the direction angle a then picks the edge
    // and the place along it.
    if (x > kEdgeX || x < -kEdgeX || y > kEdgeY || y < -kEdgeY || q.z < 0.0f) {
        if (q.z < 0.0f) {
            x = -x;
            y = -y;
            q.z = -q.z;
        }
        const float a = MATH::DirectionToAngles(MATH::cVector3(x, y, q.z)).y;
        if (a > -1.0f && a < 0.93f) {
            // For example, a = 0.5 gives x = 0.2625 and y = kEdgeY, so the final screen position
            // is (0.7625, 0.74375).
            x = a * 0.5f * 1.05f;
            y = kEdgeY;
        }
        if (a > 0.93f && a < 2.21f) {
            x = kEdgeX;
            // For example, a = pi/2 gives y = 0, which is the middle of the x = kEdgeX edge.
            y = (kPi / 2.0f - a) * 0.375f * 1.49f;
        }
        if (a > 2.21f) {
            x = (kPi - a) * 0.5f * 1.05f;
            y = -kEdgeY;
        }
        if (a < -2.21f) {
            x = (a + kPi) * 0.5f * -1.05f;
            y = -kEdgeY;
        }
        if (a > -2.21f && a < -0.93f) {
            x = -kEdgeX;
            y = (a + kPi / 2.0f) * 0.375f * 1.49f;
        }
    }
    // A position that is no number (a broken target) is kept off the
    // screen's middle: it goes to the bottom edge.
    if (!std::isfinite(x) || !std::isfinite(y))
        return MATH::cVector2(0.5f, 0.375f + kEdgeY);
    // Adding the centre turns centre-relative coordinates back into screen coordinates.
    return MATH::cVector2(x + 0.5f, y + 0.375f);
}

float cTargeting::LeadTime(const sGun& gun, const MATH::cVector3& gunposition, const MATH::cVector3& target,
                           const MATH::cVector3& targetvelocity, const MATH::cVector3& uservelocity)
{
    // Missiles use their own speed alone. Other shots add the component of the target's velocity
    // relative to the user along the gun-to-target line.
    const MATH::cVector3 d = target - gunposition;
    float s = gun.projectilespeed;
    if (!gun.missile) {
        MATH::cVector3 n = d;
        n.Normalize();
        s += targetvelocity.Dot(n) - uservelocity.Dot(n);
    }
    // The floor keeps the division positive and finite when that sum is tiny or negative.
    if (s < 0.01f)
        s = 0.01f;
    // For example, a distance of 1000 at speed 500 gives 2 seconds, which maxleadtime 1.5 would
    // cut to 1.5.
    float t = std::sqrt(d.LengthSquared()) / s;
    t = std::min(t, gun.maxleadtime);
    // std::min and std::max pass a NaN t through because their comparisons fail, so the check
    // below is what catches it.
    t = std::max(t, 0.001f);
    // No number (a broken speed or position): the shortest lead.
    return std::isnan(t) ? 0.001f : t;
}

void cTargeting::SendTarget(BYTE mode, DWORD id)
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    // With no connection nothing is sent, but the local targeting state is still set by the
    // caller.
    if (!res || !res->connection_)
        return;
    // The callers send mode 1 with a ship id to target and mode 0 with id 0 to clear.
    NETWORK::cPacket packet(2);
    packet.AppendByte(4);
    packet.AppendByte(mode);
    packet.AppendInt(id);
    res->connection_->Send(packet);
}

void cTargeting::TargetShip(OBJECTS::cUserShip* user)
{
    PROCESSING::cUniverse* universe = Universe();
    if (!universe || universe->networkships_.empty())
        return;
    std::vector<sCandidate> candidates;
    // The map key is used as the ship's id; null entries are skipped.
    for (const auto& entry : universe->networkships_)
        if (entry.second)
            candidates.push_back({entry.first, entry.second->Position()});
    DWORD id = 0;
    // When no ship is in range, the previous target, flag and id stay as they were.
    if (!Pick(user->WorldMatrix(), candidates, kShipRangeSquared, &id))
        return;
    targetshipid_ = id;
    user->targetmode_ = OBJECTS::cShip::TARGET_NETWORKSHIP;
    user->targetid_ = id;
    SendTarget(1, id);
    shiptargeted_ = 1;
}

// This clears the flag but keeps targetshipid_, and it tells the server even when nothing was
// targeted.
void cTargeting::ClearShip(OBJECTS::cUserShip* user)
{
    shiptargeted_ = 0;
    user->targetmode_ = OBJECTS::cShip::TARGET_NONE;
    user->targetid_ = 0;
    SendTarget(0, 0);
}

// Station targeting stays local: no message is sent and the user ship's target fields are not
// touched.
void cTargeting::TargetStation(OBJECTS::cUserShip* user)
{
    PROCESSING::cUniverse* universe = Universe();
    if (!universe || universe->stations_.empty())
        return;
    std::vector<sCandidate> candidates;
    for (OBJECTS::cSpaceStation* station : universe->stations_)
        if (station)
            candidates.push_back({station->id_, station->Position()});
    DWORD id = 0;
    if (!Pick(user->WorldMatrix(), candidates, kStationRangeSquared, &id))
        return;
    targetstationid_ = id;
    stationtargeted_ = 1;
}

bool cTargeting::OnKey(DWORD action, DWORD state)
{
    // Only the press acts, so holding a key does not re-pick every frame.
    if (state != cKeyControl::STATE_PRESSED)
        return true;
    // The keys belong to the space state; without its ship there is
    // nothing to aim from or to tell.
    OBJECTS::cUserShip* user = UserShip();
    if (!user)
        return true;
    switch (action) {
    case ACTION_TARGETSHIP: TargetShip(user); break;
    case ACTION_CLEARSHIP: ClearShip(user); break;
    case ACTION_TARGETSTATION: TargetStation(user); break;
    // This clear is local only, like station targeting itself.
    case ACTION_CLEARSTATION:
        stationtargeted_ = 0;
        targetstationid_ = 0;
        break;
    default: break;
    }
    return true;
}

void cTargeting::SetShipReadout(const std::string& name, float fs, float fh, const MATH::cVector3& user,
                                const MATH::cVector3& uservelocity, const MATH::cVector3& target,
                                const MATH::cVector3& targetvelocity)
{
    // A width that is no number draws no bar.
    const float shield = std::isfinite(fs) ? kBarWidth * fs : 0.0f;
    const float hull = std::isfinite(fh) ? kBarWidth * fh : 0.0f;
    if (shieldbar_)
        shieldbar_->SetColoredQuad(0, kX1, kY1 + kRowStep, kX1 + shield, kY1 + 2 * kRowStep, BarColour(fs), kBarDepth);
    if (hullbar_)
        hullbar_->SetColoredQuad(0, kX1, kY1 + 2 * kRowStep, kX1 + hull, kY1 + 3 * kRowStep, BarColour(fh),
                                 kBarDepth);
    values_->SetText(0, kX1 + 0.025f, kY1, kTextDepth, name, 0xFFFFFFFF);
    const float x = kX1 + 0.082f;
    values_->SetNumber(1, x, kY1 + kRowStep * 1, kTextDepth, (fs + 0.00001f) * 100.0f, 3, false);
    values_->SetNumber(2, x, kY1 + kRowStep * 2, kTextDepth, fh * 100.0f, 3, false);
    const float squared = MATH::DistanceSquared(target, user);
    // Below 0.0001 the squared value is shown as is, which is 0 for coinciding positions.
    const float distance = squared > 0.0001f ? std::sqrt(squared) : squared;
    values_->SetNumber(3, x, kY1 + kRowStep * 3, kTextDepth, distance, 4, false);
    // This is the length of the relative velocity.
    const float speed = std::sqrt((targetvelocity - uservelocity).LengthSquared());
    values_->SetNumber(4, x, kY1 + kRowStep * 4, kTextDepth, speed, 4, false);
    values_->SetNumber(5, x, kY1 + kRowStep * 5, kTextDepth, ClosingSpeed(user, uservelocity, target, targetvelocity),
                       4, false);
}

void cTargeting::SetStationReadout(const MATH::cVector3& user, const MATH::cVector3& uservelocity,
                                   const MATH::cVector3& station, const MATH::cVector3& stationvelocity)
{
    // These values sit in rows 1-3 of the right column, beside the "Distance:", "Speed:" and
    // "Closing:" labels at kX1 + 0.14.
    const float x = kX1 + 0.22f;
    values_->SetNumber(6, x, kY1 + kRowStep * 1, kTextDepth, std::sqrt(MATH::DistanceSquared(station, user)), 4,
                       false);
    values_->SetNumber(7, x, kY1 + kRowStep * 2, kTextDepth,
                       std::sqrt((uservelocity - stationvelocity).LengthSquared()), 4, false);
    values_->SetNumber(8, x, kY1 + kRowStep * 3, kTextDepth,
                       ClosingSpeed(user, uservelocity, station, stationvelocity), 4, false);
}

void cTargeting::Update(float /*dt*/)
{
    OBJECTS::cUserShip* user = UserShip();
    PROCESSING::cUniverse* universe = Universe();
    if (!user || !universe)
        return;
    const MATH::cVector3 position = user->Position();
    const MATH::cVector3& velocity = user->movement_.velocity_;
    if (shiptargeted_) {
        OBJECTS::cNetworkShip* t = universe->FindNetworkShip(targetshipid_);
        // Written so that a position that is no number counts as too far.
        if (!t || !(MATH::DistanceSquared(t->Position(), position) <= kShipRangeSquared)) {
            // Dropping here clears the ship's target fields and the flag but sends nothing to the
            // server. The early return also skips the station readouts for this frame.
            user->targetmode_ = OBJECTS::cShip::TARGET_NONE;
            user->targetid_ = 0;
            shiptargeted_ = 0;
            return;
        }
        // Fraction turns a zero maximum into 0 instead of dividing by it.
        SetShipReadout(t->name_, Fraction(t->shield_, t->shieldmax_), Fraction(t->hull_, t->hullmax_), position,
                       velocity, t->Position(), t->movement_.velocity_);
    }
    if (stationtargeted_) {
        // When the station is not found, the flag stays set and the old readouts remain; Render
        // checks the station again each frame.
        if (OBJECTS::cSpaceStation* station = universe->FindStation(targetstationid_))
            SetStationReadout(position, velocity, station->Position(), station->movement_.velocity_);
    }
}

void cTargeting::DrawMarker(const MATH::cMatrix& viewer, const MATH::cVector3& target, DWORD wedge)
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    if (!marker_ || !res || !res->render_)
        return;
    const MATH::cVector2 screen = MarkerPosition(viewer, target);
    MATH::cMatrix world;
    world.SetTranslation(MATH::cVector3(screen.x, screen.y, 0.0f));
    // The wedge's apex is translated to the mark's screen position and combined with the
    // renderer's projection. Only the one triangle starting at vertex 3 * wedge is drawn.
    const MATH::cMatrix proj = world * res->render_->projection_;
    marker_->Draw(3 * wedge, 1, &proj);
}

void cTargeting::Render()
{
    OBJECTS::cUserShip* user = UserShip();
    PROCESSING::cUniverse* universe = Universe();
    // The ship is looked up again each frame; if it has vanished, the flag is cleared here, before
    // the next Update.
    OBJECTS::cNetworkShip* t = universe ? universe->FindNetworkShip(targetshipid_) : nullptr;
    if (!t)
        shiptargeted_ = 0;
    if (shiptargeted_ && user) {
        const MATH::cMatrix& viewer = user->WorldMatrix();
        DrawMarker(viewer, t->Position(), WEDGE_SHIP);
        // The gun point is the offset taken through the ship matrix, then shifted by the ship's
        // position.
        MATH::cVector3 gun = kGunOffset * viewer;
        gun += user->Position();
        for (OBJECTS::cHardPoint* hardpoint : user->hardpoints_) {
            if (!hardpoint || !hardpoint->turret_ || !hardpoint->turret_->weapon_)
                continue;
            OBJECTS::cWeaponBase* w = hardpoint->turret_->weapon_;
            const sGun g = {w->GetProjectileSpeed(), w->GetMaxLeadTime(),
                            w->kind_ == OBJECTS::cWeaponBase::kMissileLauncher};
            const float lead = LeadTime(g, gun, t->Position(), t->movement_.velocity_, user->movement_.velocity_);
            // The copy's velocity is made relative to the user before extrapolating by the lead
            // time. The lead mark goes at where the target would then be, without changing the
            // real target.
            MATH::cThrustMovement copy = t->movement_;
            copy.velocity_ -= user->movement_.velocity_;
            copy.Extrapolate(lead);
            DrawMarker(viewer, copy.world_.GetTranslation(), WEDGE_LEAD);
        }
        if (shieldbar_)
            shieldbar_->Render(nullptr);
        if (hullbar_)
            hullbar_->Render(nullptr);
        // Labels 0-4 and values 0-5 are the ship readouts; the station uses labels 5-8 and values
        // 6-8.
        labels_->RenderElements(0, 5, MATH::cVector3());
        values_->RenderElements(0, 6, MATH::cVector3());
    }
    if (stationtargeted_ && user && universe) {
        if (OBJECTS::cSpaceStation* station = universe->FindStation(targetstationid_)) {
            DrawMarker(user->WorldMatrix(), station->Position(), WEDGE_STATION);
            labels_->RenderElements(5, 9, MATH::cVector3());
            values_->RenderElements(6, 9, MATH::cVector3());
        }
    }
    // The reticle is drawn on every frame, with or without a target or a user ship.
    if (reticle_)
        reticle_->Render(nullptr);
}

} // namespace GAUGES
} // namespace USERINTERFACE
