#pragma once
// Owner of the live particle systems of the in-space state: updates them
// every frame, deletes those that have finished, and draws them. Filed by
// the in-space state as update and render process of priority 5; cleared
// when a state ends.
#include <vector>
#include "Client/processing/p_mathprocess.h"
#include "Client/processing/p_renderprocess.h"
#include "Shared/math/m_matrix.h"

namespace GRAPHICS {

class cParticleSystem;

class cParticleManager : public PROCESSING::cRenderProcess, public PROCESSING::cMathProcess
{
public:
    cParticleManager();
    ~cParticleManager() override;
    cParticleManager(const cParticleManager&) = delete;
    cParticleManager& operator=(const cParticleManager&) = delete;

    // The manager owns the system from now on. Null and a system already
    // listed are refused (a second entry would be deleted twice).
    void Add(cParticleSystem* system);
    // Updates every unfinished system; deletes the finished ones (those
    // finished before the update without updating them). A system whose
    // quads lie wholly outside the view is left out of the vertex buffer.
    void Process(float dt);
    void Update(float dt) override { Process(dt); }
    // The systems in order; those next to each other in the vertex buffer
    // in one draw.
    void Render() override;
    // Deletes every system.
    void Clear();

    std::vector<cParticleSystem*> systems_;

private:
    // The projection of the last Render, which the next Process culls with.
    MATH::cMatrix drawprojection_;
    bool drawn_ = false;
};

} // namespace GRAPHICS
