/*
 * Lays out a star system's planets from a hash seeded by the system and planet number, so a given
 * system always gets the same planets. Each planet is made as a cPlanet on the plane y = 6 at its
 * orbit and angle. Render draws the sun model, then the planets under a rotated view, then up to
 * two marker quads: quad 0 for the player's current planet, set in Update from the traces, and
 * quad 1 for the clicked planet, set on mouse down. A right release returns to the star map, and a
 * double click opens the selected planet through the nav panel.
 */
#include "Client/userinterface/Gauges/ug_starsystemdisplaygauge.h"

#include <cmath>
#include <iterator>

#include "Client/graphics/g_modelbase.h"
#include "Client/graphics/g_modelmanager.h"
#include "Client/graphics/g_render.h"
#include "Client/graphics/g_skybox.h"
#include "Client/graphics/g_standardvbobject.h"
#include "Client/graphics/g_vertexbuffermanager.h"
#include "Client/graphics/g_vertexformats.h"
#include "Client/objects/o_planet.h"
#include "Client/processing/p_d3dcheck.h"
#include "Client/processing/p_resource.h"
#include "Client/processing/p_spacestate.h"
#include "Client/processing/p_universe.h"
#include "Client/userinterface/Gauges/ug_stardisplaygauge.h"
#include "Client/userinterface/Gauges/ug_starnavgauge.h"

namespace USERINTERFACE {
namespace GAUGES {

namespace {

const float kPi = 3.14159265f;
const float kPlaneY = 6.0f;
const DWORD kMarkerColour = 0xFF00FFFF;

} // namespace

// Empty unless set, in which case MakePlanet calls it instead of constructing a cPlanet.
cStarSystemDisplayGauge::tPlanetFactory cStarSystemDisplayGauge::planetfactory_;

boost::shared_ptr<OBJECTS::cPlanet> cStarSystemDisplayGauge::MakePlanet(DWORD id, DWORD kind, DWORD seed, DWORD side,
                                                                       DWORD mapside, float size, DWORD grid)
{
    // The factory may return null, and Generate skips such planets.
    if (planetfactory_)
        return planetfactory_(id, kind, seed, side, mapside, size, grid);
    return boost::shared_ptr<OBJECTS::cPlanet>(new OBJECTS::cPlanet(id, kind, seed, side, mapside, size, grid));
}

DWORD cStarSystemDisplayGauge::sSystemHash::H()
{
    // Mixes the 32-bit state with a shift, an xor and a polynomial, then folds the high bits down
    // with the shift by 17. All of it wraps modulo 2^32.
    const DWORD x = state ^ (state << 13);
    state = (x * x * 157311u + 789221u) * x + 1376312589u;
    state = state ^ (state >> 17);
    return state;
}

float cStarSystemDisplayGauge::sSystemHash::Draw()
{
    // Borrows the star generator's step and keeps its new state, so H and Draw calls advance one
    // shared sequence.
    cStarDisplayGauge::sStarHash star(state);
    const float value = star.Draw();
    state = star.state;
    return value;
}

MATH::cVector3 cStarSystemDisplayGauge::sPlanetLayout::Position() const
{
    return MATH::cVector3(std::sin(angle) * orbit, kPlaneY, std::cos(angle) * orbit);
}

std::vector<cStarSystemDisplayGauge::sPlanetLayout> cStarSystemDisplayGauge::Layout(DWORD system)
{
    std::vector<sPlanetLayout> layout;
    float orbit = 0.0f;
    // previous starts at 0.2, which keeps the first orbit at least 0.27 out (0.02 + 0.2 + 0.05).
    // Every later step adds at least 0.09.
    float previous = 0.2f;
    for (DWORD i = 0; i < kMaxPlanets; ++i) {
        sSystemHash s(system, i);
        sPlanetLayout p;
        p.kind = s.H() & 1;
        p.seed = s.H();
        p.size = s.Draw() * 0.05f + 0.02f;
        p.angle = s.Draw() * kPi * 2.0f;
        // The orbit grows by this size, the previous size, 0.05 and up to 0.1 more. For example, a
        // first planet of size 0.05 with a draw of 0.5 gets orbit 0.35.
        orbit = orbit + p.size + previous + 0.05f + s.Draw() * 0.1f;
        p.orbit = orbit;
        layout.push_back(p);
        previous = p.size;
        // The planet that passes 2.0 is kept, and the layout stops after it or at kMaxPlanets.
        if (orbit > 2.0f)
            break;
    }
    return layout;
}

cStarSystemDisplayGauge::cStarSystemDisplayGauge(cStarNavGauge* navgauge, DWORD system)
    : cGuiElement(nullptr, 10, MATH::cVector2(cStarDisplayGauge::kLeft, cStarDisplayGauge::kTop),
                  MATH::cVector2(cStarDisplayGauge::kRight, cStarDisplayGauge::kBottom)),
      time_(0.0f), sunmodel_(nullptr), navgauge_(navgauge), showcurrent_(0), hasselection_(0), selectedplanet_(0)
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    if (res && res->vertexbuffers_)
        markers_ = res->vertexbuffers_->AddObject(true, GRAPHICS::VERTEX_DT, 12);
    if (markers_) {
        markers_->depth_ = 0;
        markers_->texturekind_ = 1;
        markers_->textureindex_ = 2;
        // Both quads start with zero size, so no marker shows until MarkPlanet places one.
        markers_->SetColoredTexturedQuad(0, 0.0f, 0.0f, 0.0f, 0.0f, 0xFF00FF00, 0.05f);
        markers_->SetColoredTexturedQuad(6, 0.0f, 0.0f, 0.0f, 0.0f, 0xFF00FF00, 0.05f);
    }
    if (res && res->models_)
        sunmodel_ = res->models_->GetModel(1, 0);
    Generate(system);
}

cStarSystemDisplayGauge::~cStarSystemDisplayGauge()
{
}

void cStarSystemDisplayGauge::Generate(DWORD system)
{
    // A new system drops any earlier selection and its planets.
    hasselection_ = 0;
    selectedplanet_ = 0;
    planets_.clear();
    layout_ = Layout(system);
    for (DWORD i = 0; i < DWORD(layout_.size()); ++i) {
        const sPlanetLayout& p = layout_[i];
        // The planet's id is its layout index, the same index the traces and the selection use.
        boost::shared_ptr<OBJECTS::cPlanet> planet = MakePlanet(i, p.kind, p.seed, 64, 32, p.size, 10);
        if (!planet)
            continue;
        planet->movement_.world_.SetRotationX(kPi / 2.0f);
        planet->movement_.world_.SetTranslation(p.Position());
        planets_.push_back(planet);
    }
}

void cStarSystemDisplayGauge::MarkPlanet(DWORD quad, DWORD index)
{
    if (index >= planets_.size() || !markers_)
        return;
    const MATH::cVector3 p = (*std::next(planets_.begin(), index))->WorldMatrix().GetTranslation();
    const float r = 2.0f * (*std::next(planets_.begin(), index))->size_;
    // Quad n starts at vertex 6n. The square has a half side of twice the planet's size and is
    // centred at (x, -z) of the planet.
    markers_->SetColoredTexturedQuad(6 * quad, p.x - r, -p.z - r, p.x + r, -p.z + r, kMarkerColour, 6.0f);
}

void cStarSystemDisplayGauge::Update(float dt)
{
    // time_ is held at 5 while hidden, so the sun's texture animation restarts from 5 each time
    // the view is shown and then advances 5 per second.
    time_ = hidden ? 5.0f : time_ + 5.0f * dt;
    for (const auto& planet : planets_)
        planet->Update(dt);

    showcurrent_ = 0;
    PROCESSING::cSpaceState* space = PROCESSING::SpaceState();
    const PROCESSING::cUniverse* universe = space ? space->universe_.get() : nullptr;
    if (!universe || universe->traces_.size() < 2 || !navgauge_ || !navgauge_->StarMap())
        return;
    const OBJECTS::cPositionTrace& system = universe->traces_[0];
    const OBJECTS::cPositionTrace& planet = universe->traces_[1];
    // The current planet is marked only when the star map's chosen star is the player's system,
    // the second trace is a planet, and its id is in range.
    if (navgauge_->StarMap()->selectedstar_ != system.id || planet.kind != kPlanetTrace ||
        planet.id >= planets_.size())
        return;
    MarkPlanet(0, planet.id);
    showcurrent_ = 1;
}

void cStarSystemDisplayGauge::Render()
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    if (!res || !res->render_)
        return;
    GRAPHICS::cRender& render = *res->render_;
    // Switches to a perspective projection for this view. The end of Render restores the saved
    // view and an orthographic projection so that later elements draw in 2-D.
    render.SetPerspective(45.0f, 3.0f, 5000.0f);
    // The panel's frame, drawn just before at overlay depth, would hide the
    // sun and the planets from the depth test: the view is a scene of its own.
    if (render.device_)
        D3DCheck(render.device_->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0));
    if (sunmodel_) {
        MATH::cMatrix world;
        world.SetTranslation(MATH::cVector3(0.0f, 0.0f, 400.0f));
        const std::vector<GRAPHICS::cShaderPramItem> transforms = GRAPHICS::cSkybox::TextureTransforms(time_);
        sunmodel_->Render(&world, &transforms, nullptr);
    }
    const MATH::cMatrix saved = render.view_;
    MATH::cMatrix view = saved;
    view.SetRotationX(kPi / 2.0f);
    render.SetViewMatrix(view);
    for (const auto& planet : planets_) {
        const MATH::cVector3 p = planet->WorldMatrix().GetTranslation();
        // Each planet gets its own light, its horizontal offset negated, which points toward the
        // centre axis where the sun sits.
        render.light_ = MATH::cVector3(-p.x, 0.0f, -p.z);
        planet->Render();
    }
    if (markers_) {
        if (showcurrent_)
            markers_->Draw(0, 2, nullptr);
        if (hasselection_)
            markers_->Draw(6, 2, nullptr);
    }
    render.SetViewMatrix(saved);
    render.SetOrthographic();
}

bool cStarSystemDisplayGauge::PickPlanet(MATH::cVector2 position, DWORD* index) const
{
    // Maps the click onto the planet plane with (0.5, 0.375) at the origin and a scale of 6. For
    // example, (0.6, 0.375) becomes x 0.6, z 0.
    const MATH::cVector3 p((position.x - 0.5f) * 6.0f, kPlaneY, (position.y - 0.375f) * 6.0f);
    float best = kPickDistance * kPickDistance;
    bool found = false;
    DWORD i = 0;
    for (const auto& planet : planets_) {
        const float d = MATH::DistanceSquared(planet->WorldMatrix().GetTranslation(), p);
        // Only a planet strictly nearer than kPickDistance counts, and the first one wins a tie.
        // *index stays untouched when none is found.
        if (d < best) {
            best = d;
            *index = i;
            found = true;
        }
        ++i;
    }
    return found;
}

bool cStarSystemDisplayGauge::OnMouseDown(BYTE button, MATH::cVector2 position)
{
    DWORD index = 0;
    if (button == 0 && PickPlanet(position, &index)) {
        hasselection_ = 1;
        selectedplanet_ = index;
        // Places marker quad 1 on the picked planet. A click that picks nothing keeps the earlier
        // selection.
        MarkPlanet(1, index);
    }
    return true;
}

bool cStarSystemDisplayGauge::OnMouseUp(BYTE button, MATH::cVector2 /*pressed*/, MATH::cVector2 /*released*/)
{
    // A right-button release anywhere on the view goes back to the star map.
    if (button == 1 && navgauge_)
        navgauge_->ShowStarMap();
    return true;
}

bool cStarSystemDisplayGauge::OnMouseDoubleClick(BYTE button, MATH::cVector2 /*position*/)
{
    // The index is checked again because Generate may have rebuilt the planets since the click.
    if (button == 0 && hasselection_ && selectedplanet_ < planets_.size() && navgauge_)
        navgauge_->OpenPlanet(std::next(planets_.begin(), selectedplanet_)->get());
    return true;
}

} // namespace GAUGES
} // namespace USERINTERFACE
