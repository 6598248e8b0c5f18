/*
 * Builds the star map once from a hash and keeps the view as pan_ and zoom_, which ScreenPosition
 * applies to every star and marker. Key presses set pan and zoom rates that Update applies with
 * dt, while the wheel and a right-button drag change zoom and pan directly. One dynamic vertex
 * object holds the backdrop quad in vertices 0 to 5 and two marker triangles in 6 to 11: the
 * selected star and the current system. The visible stars follow as points from kFirstStarVertex,
 * which gives 12 + 100 = 112 vertices. A left click selects a star, and a double click hands its
 * number to the nav panel.
 */
#include "Client/userinterface/Gauges/ug_stardisplaygauge.h"

#include <algorithm>
#include <cmath>

#include "Client/graphics/g_render.h"
#include "Client/graphics/g_shader.h"
#include "Client/graphics/g_shadermanager.h"
#include "Client/graphics/g_standardvbobject.h"
#include "Client/graphics/g_vertexbuffermanager.h"
#include "Client/processing/p_resource.h"
#include "Client/processing/p_spacestate.h"
#include "Client/processing/p_universe.h"
#include "Client/userinterface/Gauges/ug_starnavgauge.h"
#include "Client/userinterface/u_keycontrol.h"

namespace USERINTERFACE {
namespace GAUGES {

// Each pair is bound to this element in the constructor, and its action number reaches OnKey.
const DWORD cStarDisplayGauge::kKeys[6][2] = {{208, 1}, {200, 2}, {203, 3}, {205, 4}, {210, 6}, {211, 7}};

namespace {

const float kPi = 3.14159265f;
const DWORD kVertices = 112;
const float kMarkerDepth = 0.01f;
// Nothing is this near: "no star found yet".
const float kNoStar = 1000.0f;

} // namespace

// Mixes the 32-bit state with a shift, an xor and a polynomial, all wrapping modulo 2^32. The new
// state is then scaled by 1/2^32.
float cStarDisplayGauge::sStarHash::Draw()
{
    const DWORD x = state ^ (state << 13);
    state = (x * x * 15731u + 789221u) * x + 1376312589u;
    return float(double(state) * (1.0 / 4294967296.0));
}

// A fresh generator per call means star i always gets the same two draws. The radius is pow(u,
// 1.3)/3, at most 1/3 map units, and the exponent pulls stars toward the centre. For example, u =
// 0.5 gives about 0.406/3, or 0.135.
MATH::cVector3 cStarDisplayGauge::StarPosition(DWORD i)
{
    sStarHash hash(i);
    const float angle = hash.Draw() * kPi * 2.0f;
    const float r = std::pow(hash.Draw(), 1.3f) * (1.0f / 3.0f);
    return MATH::cVector3(std::sin(angle) * r, std::cos(angle) * r, 0.0f);
}

cStarDisplayGauge::cStarDisplayGauge(cStarNavGauge* navgauge)
    : cGuiElement(nullptr, 0, MATH::cVector2(kLeft, kTop), MATH::cVector2(kRight, kBottom)), zoom_(1.0f),
      zoomrate_(0.0f), visiblestars_(0), navgauge_(navgauge), hasselection_(0), selectedstar_(0)
{
    // Hidden from the start until the nav panel shows it.
    hidden = 1;
    PROCESSING::cResource* res = PROCESSING::g_resource;
    if (res && res->keycontrol_)
        for (const auto& key : kKeys)
            res->keycontrol_->Bind(sKeyBinding(this, key[0], key[1]));
    if (res && res->vertexbuffers_)
        quads_ = res->vertexbuffers_->AddObject(true, GRAPHICS::VERTEX_D, kVertices);
    if (quads_) {
        quads_->alpha_ = 1;
        quads_->SetColoredQuad(0, kLeft, kTop, kRight, kBottom, 0x9F000000, 0.1f);
    }
    // stars_ keeps map coordinates rather than screen ones, and Update maps them through
    // ScreenPosition each frame.
    for (DWORD i = 0; i < kStars; ++i) {
        const MATH::cVector3 p = StarPosition(i);
        stars_.push_back({p.x, p.y, p.z, 0xFFFFFFFF});
    }
}

cStarDisplayGauge::~cStarDisplayGauge()
{
}

MATH::cVector3 cStarDisplayGauge::ScreenPosition(const MATH::cVector3& star) const
{
    // Pan is added before zooming, so it is in map units. The map origin with zero pan sits at
    // (0.5, 0.375), about the box centre. For example, star (0.1, 0) at zoom 2 appears at (0.7,
    // 0.375).
    MATH::cVector3 p = star + pan_;
    p *= zoom_;
    return p + MATH::cVector3(0.5f, 0.375f, 0.0f);
}

bool cStarDisplayGauge::OnKey(DWORD action, DWORD state)
{
    // A press sets a rate and any other state clears it. A positive pan.x shifts the stars right
    // on the screen.
    const bool pressed = state == cKeyControl::STATE_PRESSED;
    switch (action) {
    case ACTION_DOWN: panvelocity_.y = pressed ? -0.5f : 0.0f; break;
    case ACTION_UP: panvelocity_.y = pressed ? 0.5f : 0.0f; break;
    case ACTION_LEFT: panvelocity_.x = pressed ? 0.5f : 0.0f; break;
    case ACTION_RIGHT: panvelocity_.x = pressed ? -0.5f : 0.0f; break;
    case ACTION_ZOOMIN: zoomrate_ = pressed ? 1.0f : 0.0f; break;
    case ACTION_ZOOMOUT: zoomrate_ = pressed ? -1.0f : 0.0f; break;
    default: break;
    }
    return false;
}

void cStarDisplayGauge::PlaceMarker(DWORD first, DWORD star, DWORD colour)
{
    if (!quads_)
        return;
    GRAPHICS::cVertex_D* v = reinterpret_cast<GRAPHICS::cVertex_D*>(quads_->GetVertexData()) + first;
    // Update passes kStars when there is no current system, which gives a zero-area triangle.
    if (star >= kStars) {
        // No such star on the map: the marker folds to nothing.
        v[0] = v[1] = v[2] = {0.0f, 0.0f, 0.0f, colour};
        return;
    }
    const MATH::cVector3 s = ScreenPosition(MATH::cVector3(stars_[star].x, stars_[star].y, 0.0f));
    // The marker is clamped to the box, so an off-screen star's marker waits at the edge. The apex
    // is at p, and the base lies 0.006 away in y and is 0.008 wide.
    MATH::cVector2 p(std::clamp(s.x, kLeft, kRight), std::clamp(s.y + 0.004f, kTop, kBottom));
    PROCESSING::cResource* res = PROCESSING::g_resource;
    if (res && res->render_)
        res->render_->SnapToPixel(&p);
    v[0] = {p.x + 0.004f, p.y + 0.006f, kMarkerDepth, colour};
    v[1] = {p.x - 0.004f, p.y + 0.006f, kMarkerDepth, colour};
    v[2] = {p.x, p.y, kMarkerDepth, colour};
}

void cStarDisplayGauge::Update(float dt)
{
    if (hidden)
        return;
    visiblestars_ = 0;
    // Zoom changes by a fraction of itself and is clamped to [1, 100]. For example, zoom 2, rate 1
    // and dt 0.1 give 2.2.
    const float zoom = zoom_ + zoomrate_ * dt * zoom_;
    // A frame time that is no number leaves the view as it was.
    if (std::isfinite(zoom))
        zoom_ = std::clamp(zoom, kMinZoom, kMaxZoom);
    // Pan speed is divided by zoom, so the stars move 0.5 screen units per second at any zoom.
    const MATH::cVector3 pan = pan_ + panvelocity_ * dt / zoom_;
    if (std::isfinite(pan.x) && std::isfinite(pan.y))
        pan_ = pan;

    GRAPHICS::cVertex_D* v =
        quads_ ? reinterpret_cast<GRAPHICS::cVertex_D*>(quads_->GetVertexData()) + kFirstStarVertex : nullptr;
    for (const GRAPHICS::cVertex_D& star : stars_) {
        MATH::cVector3 p = ScreenPosition(MATH::cVector3(star.x, star.y, 0.0f));
        p.z = 0.01f;
        // Only stars strictly inside the box are packed from vertex 12. At most 100 fit the 112
        // vertices.
        if (p.x > kLeft && p.x < kRight && p.y > kTop && p.y < kBottom) {
            if (v)
                v[visiblestars_] = {p.x, p.y, p.z, 0xFFFFFFFF};
            ++visiblestars_;
        }
    }
    // The selected star's marker uses vertices 6 to 8 and the current system's uses 9 to 11.
    if (hasselection_)
        PlaceMarker(6, selectedstar_, 0xFF00FF00);
    // The system the player is in: position trace 0 of the current world.
    PROCESSING::cSpaceState* space = PROCESSING::SpaceState();
    const PROCESSING::cUniverse* universe = space ? space->universe_.get() : nullptr;
    PlaceMarker(9, universe && !universe->traces_.empty() ? universe->traces_[0].id : kStars, 0xFF0000FF);
    if (quads_)
        quads_->changed_ = 1;
}

void cStarDisplayGauge::Render()
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    if (!quads_ || !res || !res->render_)
        return;
    if (hasselection_)
        quads_->Draw(0, 2, nullptr);
    // Two triangles from vertex 6 draw both markers.
    quads_->Draw(6, 2, nullptr);
    if (visiblestars_ == 0 || !res->shaders_)
        return;
    // The vertex object draws triangles and lines only; the stars are
    // points, drawn here with the same set-up.
    GRAPHICS::cShader* shader = res->shaders_->GetShader(4);
    if (!shader)
        return;
    quads_->SetVertexDeclaration();
    quads_->SetStreamSource(0);
    shader->Begin(quads_->TechniqueName());
    shader->SetMatrix("Proj", res->render_->projection_);
    // Draws visiblestars_ points from vertex 12, which are the ones Update packed.
    shader->DrawPrimitive(D3DPT_POINTLIST, kFirstStarVertex, visiblestars_);
}

bool cStarDisplayGauge::OnMouseDown(BYTE button, MATH::cVector2 position)
{
    if (button == 0) {
        // The selection is cleared first. It stays cleared, with selectedstar_ set to 0, when no
        // star is nearer than kNoStar. Otherwise the strictly nearest star wins, and the first one
        // wins a tie.
        hasselection_ = 0;
        float best = kNoStar;
        DWORD candidate = 0;
        for (DWORD i = 0; i < DWORD(stars_.size()); ++i) {
            const MATH::cVector3 s = ScreenPosition(MATH::cVector3(stars_[i].x, stars_[i].y, 0.0f));
            const float d = MATH::DistanceSquared2D(MATH::cVector2(s.x, s.y), position);
            if (d < best) {
                hasselection_ = 1;
                candidate = i;
                best = d;
            }
        }
        selectedstar_ = candidate;
    } else if (button == 1) {
        draganchor_ = position;
    }
    return true;
}

bool cStarDisplayGauge::OnMouseDrag(BYTE button, MATH::cVector2 /*pressed*/, MATH::cVector2 current)
{
    if (button != 1)
        return true;
    // The screen movement divided by zoom gives map units. The anchor then moves so the next call
    // adds only new movement. For example, at zoom 4 a move of 0.04 pans 0.01.
    const MATH::cVector2 step = (current - draganchor_) / zoom_;
    pan_ += step.ToVector3();
    draganchor_ = current;
    return true;
}

bool cStarDisplayGauge::OnMouseDoubleClick(BYTE button, MATH::cVector2 /*position*/)
{
    // The star number is passed as the system number.
    if (button == 0 && hasselection_ && navgauge_)
        navgauge_->OpenSystem(selectedstar_);
    return true;
}

bool cStarDisplayGauge::OnMouseWheel(MATH::cVector2 /*position*/, float delta)
{
    // For example, a delta of 120 at zoom 10 gives 11.2.
    const float zoom = zoom_ + delta * zoom_ * 0.001f;
    if (std::isfinite(zoom))
        zoom_ = std::clamp(zoom, kMinZoom, kMaxZoom);
    return true;
}

} // namespace GAUGES
} // namespace USERINTERFACE
