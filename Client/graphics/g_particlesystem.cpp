#include "Client/graphics/g_particlesystem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "Client/graphics/g_render.h"
#include "Client/graphics/g_shadermanager.h"
#include "Client/graphics/g_standardvbobject.h"
#include "Client/graphics/g_vertexbuffermanager.h"
#include "Client/graphics/g_vertexformats.h"
#include "Client/processing/p_resource.h"

namespace GRAPHICS {

namespace {

const DWORD kParticleShader = 5;
const DWORD kTextureKindEffect = 2;
const DWORD kParticleTexture = 7;
// Below this many particles a second no emitter goes, however far away.
const float kMinRate = 10.0f;

} // namespace

cParticleSystem::cParticleSystem()
    : carry_(0.0f), finished_(0), stop_(0), emitting_(1), randomage_(0), startsize_(0.1f), endsize_(0.3f),
      startcolor_{255, 32, 32, 255}, endcolor_{0, 0, 0, 79}, lifetime_(0.2f), rate_(1000.0f), maxperupdate_(500.0f),
      positionspread_(0.2f), velocityspread_(0.2f), velocitymode_(0)
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    if (res && res->vertexbuffers_)
        vertices_ = res->vertexbuffers_->AddObject(true, VERTEX_DT, 0);
}

cParticleSystem::~cParticleSystem()
{
}

float cParticleSystem::Random()
{
    return float(std::rand()) / float(RAND_MAX);
}

D3DCOLOR cParticleSystem::PackColor(const BYTE color[4])
{
    return DWORD(color[0]) << 24 | DWORD(color[1]) << 16 | DWORD(color[2]) << 8 | DWORD(color[3]);
}

MATH::cVector3 cParticleSystem::PlayerPosition()
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    return res && res->render_ ? res->render_->eye_ : MATH::cVector3();
}

D3DCOLOR cParticleSystem::ColorAt(float f) const
{
    // Kept in 0..1 so that no byte leaves 0..255 (f is 1 exactly at the end
    // of a life, give or take rounding).
    f = std::clamp(f, 0.0f, 1.0f);
    const float g = 1.0f - f;
    BYTE c[4];
    for (int i = 0; i < 4; ++i)
        c[i] = BYTE(float(startcolor_[i]) * g + float(endcolor_[i]) * f);
    return PackColor(c);
}

void cParticleSystem::AgeParticles(float dt, bool keepAtLifetime)
{
    size_t kept = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        cParticle p = particles_[i];
        p.age += dt;
        const bool expired = keepAtLifetime ? p.age > p.lifetime : !(p.age < p.lifetime);
        if (expired)
            continue;
        p.position += p.velocity * dt;
        const float f = p.age * p.inverselifetime;
        const float g = std::max(1.0f - f, 0.0f);
        p.size = endsize_ * f + startsize_ * g;
        p.color = ColorAt(f);
        particles_[kept++] = p;
    }
    particles_.resize(kept);
}

void cParticleSystem::Update(float dt)
{
    // 1. How many particles are due: the rate falls with the squared
    // distance to the player. At the player's very position the rate is
    // infinite and the cap per update decides. No time, no particles (and
    // no 0 x infinity in the carry, which would stop the emitter for good).
    DWORD emit = 0;
    if (dt > 0.0f) {
        const float d2 = MATH::DistanceSquared(origin_, PlayerPosition());
        float rate = d2 > 0.0f ? rate_ / d2 * 100.0f : std::numeric_limits<float>::infinity();
        if (!(rate >= kMinRate))
            rate = kMinRate;
        // Particles born longer than a lifetime ago would have died by the
        // end of this step: after a long frame (a hitch, a load) only the
        // last lifetime's worth is born, not a whole long frame's worth
        // crowded into one lifetime, which would make the next frame slower
        // still. At any ordinary frame rate the step is far shorter than a
        // lifetime and this changes nothing.
        const float span = lifetime_ > 0.0f && lifetime_ < dt ? lifetime_ : dt;
        float n = span * rate;
        if (!(n <= maxperupdate_))
            n = std::max(maxperupdate_, 0.0f);
        carry_ += n;
        const float whole = std::floor(carry_);
        // Only a count that no DWORD holds is cut, as the conversion needs.
        emit = whole < 4294967296.0f ? DWORD(whole) : 0xFFFFFFFFu;
        carry_ -= whole;
        if (!(carry_ < 1.0f))
            carry_ = 0.0f;
    }

    // 2. Age.
    AgeParticles(dt, true);

    // 3. Emit, or end once empty.
    if (!stop_) {
        const float w = (std::fabs(emittervelocity_.x) + std::fabs(emittervelocity_.y) +
                         std::fabs(emittervelocity_.z)) * velocityspread_;
        for (; emit > 0 && emitting_; --emit) {
            cParticle p;
            p.position = origin_;
            p.position.x += Centred(positionspread_);
            p.position.y += Centred(positionspread_);
            p.position.z += Centred(positionspread_);
            p.velocity = emittervelocity_ + addedvelocity_;
            p.velocity.x += Centred(w);
            p.velocity.y += Centred(w);
            p.velocity.z += Centred(w);
            p.size = startsize_;
            p.lifetime = lifetime_;
            p.inverselifetime = Inverse(lifetime_);
            if (!randomage_) {
                p.age = 0.0f;
                p.color = PackColor(startcolor_);
            } else {
                p.age = Random() * std::min(dt, lifetime_);
                p.position += emittervelocity_ * p.age;
                p.color = ColorAt(p.age * p.inverselifetime);
            }
            particles_.push_back(p);
        }
    } else if (particles_.empty()) {
        finished_ = 1;
    }

    // 4. Quads.
    FillVertices();
}

void cParticleSystem::FillVertices()
{
    if (!vertices_)
        return;
    PROCESSING::cResource* res = PROCESSING::g_resource;
    const MATH::cMatrix view = res && res->render_ ? res->render_->view_ : MATH::cMatrix();
    vertices_->Resize(DWORD(particles_.size()) * kVerticesPerParticle);
    // A refused resize (while drawing) leaves the old size: write what fits.
    const size_t quads = std::min<size_t>(particles_.size(), vertices_->count_ / kVerticesPerParticle);
    cVertex_DT* v = reinterpret_cast<cVertex_DT*>(vertices_->GetVertexData());
    static const float kCornerX[kVerticesPerParticle] = {1, -1, -1, -1, 1, 1};
    static const float kCornerY[kVerticesPerParticle] = {1, 1, -1, -1, -1, 1};
    MATH::cVector3 low, high;
    float largest = 0.0f;
    for (size_t k = 0; k < quads; ++k) {
        const cParticle& p = particles_[k];
        MATH::cVector3 c = p.position * view;
        c += view.GetTranslation();
        if (k == 0) {
            low = high = c;
        } else {
            low = MATH::cVector3(std::min(low.x, c.x), std::min(low.y, c.y), std::min(low.z, c.z));
            high = MATH::cVector3(std::max(high.x, c.x), std::max(high.y, c.y), std::max(high.z, c.z));
        }
        largest = std::max(largest, std::fabs(p.size));
        for (DWORD i = 0; i < kVerticesPerParticle; ++i) {
            cVertex_DT& out = v[k * kVerticesPerParticle + i];
            out.x = c.x + kCornerX[i] * p.size;
            out.y = c.y + kCornerY[i] * p.size;
            out.z = c.z;
            out.color = p.color;
            out.tu = kCornerX[i] > 0 ? 1.0f : 0.0f;
            out.tv = kCornerY[i] > 0 ? 1.0f : 0.0f;
        }
    }
    // The box of the centres, widened by the largest quad's corner.
    viewcentre_ = (low + high) * 0.5f;
    viewradius_ = std::sqrt(MATH::DistanceSquared(low, high)) * 0.5f + largest * 1.4142136f;
    vertices_->changed_ = 1;
}

void cParticleSystem::Render()
{
    if (const UINT quads = DrawableQuads())
        DrawQuads(quads);
}

UINT cParticleSystem::DrawableQuads() const
{
    if (particles_.empty())
        return 0;
    PROCESSING::cResource* res = PROCESSING::g_resource;
    if (!vertices_ || !res || !res->render_ || !res->shaders_ || !res->vertexbuffers_)
        return 0;
    // Only what the buffer holds for this object is drawn: an object not
    // placed yet, or holding fewer quads than particles, would otherwise
    // draw from beyond its own range.
    cVertexBufferManager* buffers = res->vertexbuffers_.get();
    const DWORD kind = vertices_->kind_;
    if (!buffers->GetVertexBuffer(kind) || vertices_->offset_ > buffers->capacity_[kind] ||
        vertices_->Bytes() > buffers->capacity_[kind] - vertices_->offset_)
        return 0;
    return UINT(std::min<size_t>(particles_.size(), vertices_->count_ / kVerticesPerParticle));
}

void cParticleSystem::DrawQuads(UINT quads)
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    cShader* shader = res->shaders_->GetShader(kParticleShader);
    shader->Begin("Partical");
    shader->SetMatrix("Proj", res->render_->projection_);
    vertices_->SetStreamSource(0);
    vertices_->SetVertexDeclaration();
    shader->SetTexture("Diffuse", kTextureKindEffect, kParticleTexture);
    shader->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2 * quads);
}

} // namespace GRAPHICS
