/*
 * Draws the round direction display from the user ship each frame. Update rebuilds the marker
 * triangles for the ship's velocity and for nearby network ships, all turned into ship axes, and
 * advances the two dashed-line phases from the angular velocity. Render then draws markers, lines
 * and the textured frame, centred on the element's box. DiscPoint gives markers their place on the
 * disc, and the lines use the same radius scale. The marker vertices live in a vector that Update
 * fills and copies into the vertex object and that Render clears after drawing.
 */
#include "Client/userinterface/Gauges/ug_sphererothud.h"

#include <cmath>
#include <cstring>

#include "Client/graphics/g_render.h"
#include "Client/graphics/g_standardvbobject.h"
#include "Client/graphics/g_vertexbuffermanager.h"
#include "Client/objects/o_networkship.h"
#include "Client/objects/o_usership.h"
#include "Client/processing/p_resource.h"
#include "Client/processing/p_spacestate.h"
#include "Client/processing/p_universe.h"
#include "Client/userinterface/Gauges/ug_targeting.h"
#include "Client/userinterface/u_guimanager.h"
#include "Shared/math/m_visibility.h"

namespace USERINTERFACE {
namespace GAUGES {

// Both phases start at zero and keep adding up over the run. In this file only UpdateLines writes
// them, so every instance shows the same line positions.
float cSphereRotHud::rollphase_ = 0.0f;
float cSphereRotHud::swingphase_ = 0.0f;

namespace {

const float kPi = 3.14159265f;
const float kMarkerSize = 0.003f;

} // namespace

// The box spans x 0 to 0.175 and y 0.575 to 0.75, so HalfWidth is 0.0875. The frame quad, the disc
// radius and the render centre are all derived from it, so moving the box moves the whole display.
cSphereRotHud::cSphereRotHud() : cGuiElement(nullptr, 0, MATH::cVector2(0.0f, 0.575f), MATH::cVector2(0.175f, 0.75f))
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    if (res && res->vertexbuffers_) {
        // The frame holds six vertices, one quad of two triangles. The lines get a fixed 30, and
        // the markers start empty because Update resizes them each frame.
        frame_ = res->vertexbuffers_->AddObject(false, GRAPHICS::VERTEX_T, 6);
        lines_ = res->vertexbuffers_->AddObject(true, GRAPHICS::VERTEX_P, kLineVertices);
        markers_ = res->vertexbuffers_->AddObject(true, GRAPHICS::VERTEX_D, 0);
    }
    if (frame_) {
        frame_->SetTexturedQuad(0, topLeft.x, topLeft.y, bottomRight.x, bottomRight.y, 0.5f);
        frame_->texturekind_ = 1;
        frame_->textureindex_ = kTextureIndex;
    }
    if (lines_)
        lines_->trianglelist_ = 0;
    if (res && res->guimanager_)
        res->guimanager_->AddElement(ptr(this));
}

cSphereRotHud::~cSphereRotHud()
{
}

// angles.x is the angle off the nose and becomes the distance from the centre. With r = 0.0875 *
// 0.795 / pi, a direction straight behind (pi) lands 0.0696 out, which is 0.795 of the half width.
MATH::cVector2 cSphereRotHud::DiscPoint(const MATH::cVector3& direction) const
{
    const MATH::cVector2 angles = MATH::DirectionToAngles(direction);
    const float r = HalfWidth() * 0.795f / kPi;
    return MATH::cVector2(std::sin(angles.y) * angles.x * r, -std::cos(angles.y) * angles.x * r);
}

void cSphereRotHud::AddMarker(const MATH::cVector3& direction, DWORD colour)
{
    // A direction that is no number (a broken velocity or position) has no
    // place on the disc.
    if (!std::isfinite(direction.x) || !std::isfinite(direction.y) || !std::isfinite(direction.z))
        return;
    const MATH::cVector2 c = DiscPoint(direction);
    const float theta = MATH::DirectionToAngles(direction).x;
    const float s = kMarkerSize;
    // Directions in the front half (theta up to pi/2) get a triangle with its apex at +s in y.
    // Those behind get the flipped one, so ahead and behind stay apart even at nearby disc points.
    // With s = 0.003 each triangle is 0.006 wide.
    if (theta <= kPi / 2.0f) {
        markervertices_.push_back({c.x, c.y + s, 0.0f, colour});
        markervertices_.push_back({c.x - s, c.y - s, 0.0f, colour});
        markervertices_.push_back({c.x + s, c.y - s, 0.0f, colour});
    } else {
        markervertices_.push_back({c.x, c.y - s, 0.0f, colour});
        markervertices_.push_back({c.x + s, c.y + s, 0.0f, colour});
        markervertices_.push_back({c.x - s, c.y + s, 0.0f, colour});
    }
}

void cSphereRotHud::UpdateLines(const MATH::cVector3& w, float dt)
{
    // phi is the direction of the x/y turn axis on the screen and m its rate. Swing phase grows by
    // m/pi per second and roll phase by w.z radians per second. For example, m = pi and dt = 0.5
    // add 0.5 to swing.
    const float phi = MATH::cVector2(w.x, -w.y).Angle();
    const float m = std::sqrt(w.x * w.x + w.y * w.y);
    // A step that is no number would leave the phases broken for the rest
    // of the run: such a frame does not turn the lines.
    const float swing = swingphase_ + m * dt / kPi;
    const float roll = rollphase_ + w.z * dt;
    if (std::isfinite(swing))
        swingphase_ = swing;
    if (std::isfinite(roll))
        rollphase_ = roll;

    // The phases advance even without a usable buffer. The vertices are written only when all 30
    // fit.
    if (!lines_ || lines_->count_ < kLineVertices)
        return;
    GRAPHICS::cVertex_P* v = reinterpret_cast<GRAPHICS::cVertex_P*>(lines_->GetVertexData());
    const float rho = HalfWidth() * 0.865f;
    // u = swing * pi/2 and f = frac(u) * 2/pi, so the dash offset f runs from 0 up to about 0.64
    // and then jumps back. Swing 0.5 gives u = 0.785 and f = 0.5. The 10 points then step pi/10
    // along the diameter at angle phi.
    const float u = swingphase_ * kPi / 2.0f;
    const float f = (u - std::trunc(u)) * 2.0f / kPi;
    float a = f - kPi / 2.0f;
    for (DWORD i = 0; i < 10; ++i, a += kPi / 10.0f)
        v[i] = {std::sin(a) * std::sin(phi) * rho, std::sin(a) * std::cos(phi) * rho, std::cos(a) * 0.1f + 0.2f};
    float b = rollphase_;
    // Vertices 10 to 29 are 20 points pi/10 apart, one full turn starting at the roll phase. Their
    // radius is 0.865 of the half width, just outside the markers' 0.795.
    for (DWORD i = 10; i < kLineVertices; ++i, b += kPi / 10.0f)
        v[i] = {std::sin(b) * rho, std::cos(b) * rho, 0.1f};
    lines_->changed_ = 1;
}

void cSphereRotHud::Update(float dt)
{
    PROCESSING::cSpaceState* space = PROCESSING::SpaceState();
    OBJECTS::cUserShip* ship = space ? space->usership_.get() : nullptr;
    // Each update starts the frame's markers afresh, also when no draw took
    // the last ones.
    markervertices_.clear();
    if (!ship)
        return;
    // The transposed rotation undoes the ship's rotation, turning world directions into ship axes.
    // Velocity and offsets are directions, so translation plays no part.
    const MATH::cMatrix toship = ship->WorldMatrix().TransposeRotation();
    AddMarker(ship->movement_.velocity_ * toship, 0xFFFFFFFF);

    const cTargeting* targeting = space->targeting_;
    if (space->universe_) {
        const MATH::cVector3 position = ship->Position();
        for (const auto& entry : space->universe_->networkships_) {
            if (!entry.second)
                continue;
            const MATH::cVector3 d = entry.second->Position() - position;
            // Written as a negation so that a NaN distance is skipped too. 4000000 is 2000
            // squared.
            if (!(d.LengthSquared() < kRangeSquared))
                continue;
            const bool target = targeting && targeting->ShipTargeted() && targeting->TargetShipId() == entry.first;
            AddMarker(d * toship, target ? 0xFF00FF00 : 0xFFFF0000);
        }
    }

    UpdateLines(ship->movement_.angularvelocity_, dt);

    if (markers_) {
        // Each marker adds three vertices. The copy is skipped when there are none, and the object
        // is resized to zero.
        markers_->Resize(DWORD(markervertices_.size()));
        if (!markervertices_.empty())
            std::memcpy(markers_->GetVertexData(), markervertices_.data(),
                        markervertices_.size() * sizeof(GRAPHICS::cVertex_D));
        markers_->changed_ = 1;
    }
}

void cSphereRotHud::Render()
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    if (!res || !res->render_)
        return;
    MATH::cMatrix m;
    // Moves disc coordinates onto the box centre (0.0875, 0.6625) at depth 0.1, then applies the
    // projection. The frame is drawn with no matrix because its quad already has screen
    // coordinates.
    m.SetTranslation(MATH::cVector3(topLeft.x + HalfWidth(), topLeft.y + (bottomRight.y - topLeft.y) / 2.0f, 0.1f));
    m = m * res->render_->projection_;
    if (!markervertices_.empty()) {
        if (markers_ && markers_->count_ > 0)
            markers_->Render(&m);
        // Cleared after drawing, so a second Render with no Update in between draws no markers.
        markervertices_.clear();
    }
    if (lines_)
        lines_->Render(&m);
    if (frame_)
        frame_->Render(nullptr);
}

} // namespace GAUGES
} // namespace USERINTERFACE
