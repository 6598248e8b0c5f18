#include "Client/graphics/g_particlemanager.h"

#include <cmath>
#include <vector>

#include "Client/graphics/g_particlesystem.h"
#include "Client/graphics/g_render.h"
#include "Client/graphics/g_standardvbobject.h"
#include "Client/graphics/g_vertexbuffermanager.h"
#include "Client/processing/p_log.h"
#include "Client/processing/p_resource.h"
#include "Shared/math/m_visibility.h"

namespace GRAPHICS {

namespace {

// The frustum of a projection, in view space, with unit normals, so that a
// plane's value at a point is its distance.
void ViewPlanes(const MATH::cMatrix& projection, MATH::sPlane planes[MATH::FRUSTUM_PLANES])
{
    MATH::FrustumPlanesFromMatrix(projection, planes);
    for (int i = 0; i < MATH::FRUSTUM_PLANES; ++i) {
        MATH::sPlane& p = planes[i];
        const float length = std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
        if (length > 0.0f) {
            p.a /= length;
            p.b /= length;
            p.c /= length;
            p.d /= length;
        }
    }
}

// Wholly beyond one of the planes.
bool Outside(const MATH::cVector3& centre, float radius, const MATH::sPlane planes[MATH::FRUSTUM_PLANES])
{
    for (int i = 0; i < MATH::FRUSTUM_PLANES; ++i) {
        const MATH::sPlane& p = planes[i];
        if (p.a * centre.x + p.b * centre.y + p.c * centre.z + p.d < -radius)
            return true;
    }
    return false;
}

// A crowd's systems, their particles and their vertices lie scattered over
// the heap, far more of them than the caches hold, and each is only a few
// particles: a walk over them waits on memory, not on arithmetic. So it
// asks for what lies ahead while it works on the system in hand: the
// system itself from this far ahead, ...
const size_t kFetchSystemAhead = 4;
// ... and, once that has come, what the system points to.
const size_t kFetchContentsAhead = 2;

void Fetch(const void* p)
{
    if (p)
        __builtin_prefetch(p);
}

// Before the walk reaches system i of the list. Every walk reads the
// systems and their vertex objects; the update also their particles and
// the vertex objects' CPU copies, which drawing leaves alone.
void FetchAhead(const std::vector<cParticleSystem*>& systems, size_t i, bool updating)
{
    if (i + kFetchSystemAhead < systems.size())
        Fetch(systems[i + kFetchSystemAhead]);
    if (i + kFetchContentsAhead < systems.size())
        if (const cParticleSystem* system = systems[i + kFetchContentsAhead]) {
            const cStandardVBObject* v = system->vertices_.get();
            Fetch(v);
            if (updating) {
                Fetch(system->particles_.data());
                if (v)
                    Fetch(v->vertices_.data());
            }
        }
}

} // namespace

cParticleManager::cParticleManager()
{
}

cParticleManager::~cParticleManager()
{
    Clear();
}

void cParticleManager::Add(cParticleSystem* system)
{
    if (!system)
        return;
    if (system->listed_) {
        PROCESSING::LogLine(__FILE__, __LINE__, "Particle system added twice");
        return;
    }
    system->listed_ = 1;
    systems_.push_back(system);
}

void cParticleManager::Process(float dt)
{
    // The quads are written in view space: the projection they are drawn
    // with alone says whether they can be seen. That is the one of the last
    // drawing (between frames the renderer holds the overlay's), which in
    // space never changes.
    PROCESSING::cResource* res = PROCESSING::g_resource;
    const bool cull = drawn_ && res && res->vertexbuffers_;
    MATH::sPlane planes[MATH::FRUSTUM_PLANES];
    if (cull)
        ViewPlanes(drawprojection_, planes);
    // The list is closed up in the same walk: each system kept moves down
    // over the gaps of those removed before it. A system appended while
    // the walk runs is reached in it, as the last.
    size_t kept = 0;
    for (size_t i = 0; i < systems_.size(); ++i) {
        FetchAhead(systems_, i, true);
        cParticleSystem* system = systems_[i];
        if (!system)   // appended straight to the list by someone
            continue;
        if (!system->finished_) {
            system->Update(dt);
            // Quads wholly outside the view light no pixel: they are not
            // even handed to the buffer.
            if (cull && system->vertices_ && system->vertices_->count_ &&
                Outside(system->viewcentre_, system->viewradius_, planes))
                system->vertices_->Resize(0);
        }
        if (system->finished_) {
            systems_[i] = nullptr;
            delete system;
        } else {
            systems_[kept++] = system;
        }
    }
    systems_.resize(kept);
}

void cParticleManager::Render()
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    if (res && res->render_) {
        drawprojection_ = res->render_->projection_;
        drawn_ = true;
    }
    // Every system uses the same effect and texture, and the shared buffer
    // packs them in the order they were made, which is the order here: a
    // run of systems whose ranges follow one another is one draw, with the
    // quads in the same order as system by system.
    cParticleSystem* first = nullptr;
    UINT quads = 0;
    DWORD end = 0;
    for (size_t i = 0; i < systems_.size(); ++i) {
        FetchAhead(systems_, i, false);
        cParticleSystem* system = systems_[i];
        const UINT q = system ? system->DrawableQuads() : 0;
        if (q == 0)
            continue;
        const cStandardVBObject& v = *system->vertices_;
        if (first && v.kind_ == first->vertices_->kind_ && v.offset_ == end) {
            quads += q;
        } else {
            if (first)
                first->DrawQuads(quads);
            first = system;
            quads = q;
        }
        end = v.offset_ + q * cParticleSystem::kVerticesPerParticle * v.stride_;
    }
    if (first)
        first->DrawQuads(quads);
}

void cParticleManager::Clear()
{
    // Emptied first: a destructor that looks at the manager finds no
    // system it is about to lose.
    std::vector<cParticleSystem*> systems;
    systems.swap(systems_);
    for (cParticleSystem* system : systems)
        delete system;
}

} // namespace GRAPHICS
