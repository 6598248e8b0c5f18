/*
 * Shows one planet of the navigation panel, enlarged over the star display's rectangle, with an
 * icon for each place in entries_. The constructor copies the source planet through MakePlanet and
 * sends the request for its places. Update advances the copy. Render draws the copy and the icons
 * in a perspective scene of its own, then restores the view and the orthographic projection for
 * the GUI drawn after it. A left click picks the nearest place, a double click sends it, and
 * releasing button 1 hands control back to the panel.
 */
#include "Client/userinterface/Gauges/ug_planetdisplaygauge.h"

#include <cmath>
#include "Client/graphics/g_render.h"
#include "Client/graphics/g_standardvbobject.h"
#include "Client/graphics/g_vertexbuffermanager.h"
#include "Client/graphics/g_vertexformats.h"
#include "Client/network/n_clientconnection.h"
#include "Client/objects/o_planet.h"
#include "Client/processing/p_d3dcheck.h"
#include "Client/processing/p_resource.h"
#include "Client/userinterface/Gauges/ug_stardisplaygauge.h"
#include "Client/userinterface/Gauges/ug_starnavgauge.h"
#include "Client/userinterface/Gauges/ug_starsystemdisplaygauge.h"
#include "Shared/network/n_packet.h"

namespace USERINTERFACE {
namespace GAUGES {

namespace {

const float kPi = 3.14159265f;

} // namespace

cPlanetDisplayGauge::cPlanetDisplayGauge(cStarNavGauge* navgauge, const OBJECTS::cPlanet* source)
    : cGuiElement(nullptr, 0, MATH::cVector2(cStarDisplayGauge::kLeft, cStarDisplayGauge::kTop),
                  MATH::cVector2(cStarDisplayGauge::kRight, cStarDisplayGauge::kBottom)),
      navgauge_(navgauge), entryselected_(0), selectedentry_(0)
{
    // Without a source no planet is made and no request is sent.
    if (source) {
        planet_ = cStarSystemDisplayGauge::MakePlanet(source->id_, source->kind_, source->seed_, 256, 128,
                                                      source->size_, 10);
        if (planet_)
            planet_->movement_ = source->movement_;
        // The request carries the system that the star map has selected at this moment, and the
        // planet's id.
        Send(REQUEST_PLACES, System(), source->id_);
    }
    PROCESSING::cResource* res = PROCESSING::g_resource;
    if (res && res->vertexbuffers_)
        icon_ = res->vertexbuffers_->AddObject(false, GRAPHICS::VERTEX_T, 6);
    if (icon_) {
        icon_->depth_ = 0;
        icon_->texturekind_ = 1;
        icon_->textureindex_ = 9;
        // The icon is a quad 0.2 units square, centred on the origin; Render moves it to each
        // place.
        icon_->SetTexturedQuad(0, -0.1f, -0.1f, 0.1f, 0.1f, 0.0f);
    }
}

cPlanetDisplayGauge::~cPlanetDisplayGauge()
{
}

DWORD cPlanetDisplayGauge::System() const
{
    // 0 when there is no panel or no star map.
    return navgauge_ && navgauge_->StarMap() ? navgauge_->StarMap()->selectedstar_ : 0;
}

void cPlanetDisplayGauge::Send(BYTE request, DWORD system, DWORD id)
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    if (!res || !res->connection_)
        return;
    // Packet type 2: the request byte, the system, then the id.
    NETWORK::cPacket packet(2);
    packet.AppendByte(request);
    packet.AppendInt(system);
    packet.AppendInt(id);
    res->connection_->Send(packet);
}

void cPlanetDisplayGauge::Update(float dt)
{
    if (planet_)
        planet_->Update(dt);
}

void cPlanetDisplayGauge::Render()
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    if (!res || !res->render_)
        return;
    GRAPHICS::cRender& render = *res->render_;
    render.SetPerspective(45.0f, 3.0f, 5000.0f);
    // The panel's frame, drawn just before at overlay depth, would hide the
    // planet from the depth test: the view is a scene of its own.
    if (render.device_)
        D3DCheck(render.device_->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0));
    // The view is restored at the end, so drawing after this scene sees the original view.
    const MATH::cMatrix saved = render.view_;
    MATH::cMatrix view = saved;
    // A quarter turn about the X axis.
    view.SetRotationX(kPi / 2.0f);
    render.SetViewMatrix(view);
    if (planet_) {
        // The planet's own position is used only for the light: the planet is drawn at (0, 6, 0),
        // and a planet at (3, 1, -4) sets light_ to (-3, 0, 4).
        MATH::cMatrix world = planet_->WorldMatrix();
        const MATH::cVector3 p = world.GetTranslation();
        world.SetTranslation(MATH::cVector3(0.0f, 6.0f, 0.0f));
        render.light_ = MATH::cVector3(-p.x, 0.0f, -p.z);
        planet_->Draw(&world, planet_->size_ * 10.0f);
    }
    if (icon_) {
        for (const cNavSectorData& entry : entries_) {
            // An entry is kept as the server sent it; one whose place is no
            // number has nowhere to be drawn (nor can a click come near it).
            if (!std::isfinite(entry.position.x) || !std::isfinite(entry.position.y) ||
                !std::isfinite(entry.position.z))
                continue;
            MATH::cMatrix place;
            // x and z times ten become the icon's x and y; for example (0.5, 2, -0.1) goes to (5,
            // -1, 6). The matrix is this translation times the projection, without the view.
            place.SetTranslation(MATH::cVector3(entry.position.x * 10.0f, entry.position.z * 10.0f, 6.0f));
            const MATH::cMatrix proj = place * render.projection_;
            icon_->Render(&proj);
        }
    }
    render.SetViewMatrix(saved);
    render.SetOrthographic();
}

bool cPlanetDisplayGauge::OnMouseDown(BYTE button, MATH::cVector2 position)
{
    if (button != 0)
        return true;
    // Maps the click into the plane of the places: (0.5, 0.375) goes to the origin, each screen
    // unit becomes 6, and y turns into -z. For example (0.6, 0.275) gives (0.6, 0, 0.6).
    const MATH::cVector3 p((position.x - 0.5f) * 6.0f, 0.0f, -(position.y - 0.375f) * 6.0f);
    // Only places within 0.2 can be picked; the distance is taken over all three axes of position
    // times ten. If none is close enough, the earlier pick remains.
    float best = kPickDistance * kPickDistance;
    for (const cNavSectorData& entry : entries_) {
        const float d = MATH::DistanceSquared(entry.position * 10.0f, p);
        if (d < best) {
            best = d;
            selectedentry_ = entry.id;
            entryselected_ = 1;
        }
    }
    return true;
}

bool cPlanetDisplayGauge::OnMouseDoubleClick(BYTE /*button*/, MATH::cVector2 /*position*/)
{
    // Nothing is sent until a place has been picked; after that, the last pick is sent wherever
    // the double click lands.
    if (entryselected_)
        Send(REQUEST_CHOOSE, System(), selectedentry_);
    return true;
}

bool cPlanetDisplayGauge::OnMouseUp(BYTE button, MATH::cVector2 /*pressed*/, MATH::cVector2 /*released*/)
{
    // The panel releases this view: nothing of it may be touched after.
    if (button == 1 && navgauge_)
        navgauge_->CloseSystemPlanet();
    return true;
}

} // namespace GAUGES
} // namespace USERINTERFACE
