#pragma once
// The in-space state of a busy sector on a real device, made as the client
// makes it: the application object's managers, the space state with its
// skybox, universe, particle manager and (optionally) HUD gauges, then N
// other players' ships of all four hull types with their engines burning,
// the station and planets. Frame() runs one frame as the main loop does:
// every update process, then the renderer's frame, then glFinish so the
// GPU work is really done.
//
// The caller is in a folder holding data/ (models, textures, shaders,
// fonts) and has chosen the video driver.
#include <string>

#include <vector>

#include "Client/processing/p_resource.h"
#include "support/b_benchdevice.h"

namespace BENCHSUPPORT {

struct sSceneOptions
{
    unsigned width = 800;
    unsigned height = 600;
    unsigned ships = 2;
    unsigned planets = 2;
    bool gauges = true;    // the HUD gauges and the fonts they need
    unsigned seed = 1;     // of std::rand, so particle emission repeats
    float nearest = 25.0f; // ships ahead lie this far and up to `reach` further
    float reach = 400.0f;
};

class cSpaceScene
{
public:
    explicit cSpaceScene(const sSceneOptions& options);
    ~cSpaceScene();
    cSpaceScene(const cSpaceScene&) = delete;
    cSpaceScene& operator=(const cSpaceScene&) = delete;

    // Empty when the scene is ready, else what is missing.
    const std::string& error() const { return error_; }
    // Update by dt, draw, present, finish.
    void Frame(float dt);
    // The back buffer of the last frame drawn (drawn again without present
    // when needed), rows top first, B, G, R, A bytes.
    std::vector<unsigned char> ReadBack();
    // Live particles of every system.
    size_t Particles() const;
    PROCESSING::cResource& resource() { return resource_; }

    // `count` more ships, announced at once as the status processor makes
    // them (ids after the last ones), placed and thrusting like the first.
    void AddShips(unsigned count);
    // Every other ship removed as the server removes it (no explosion);
    // their exhaust dies away over the next frames.
    void RemoveShips();
    // The player leaves space: the in-space state ends (and with it what
    // the scheduler, the GUI and the particle manager held).
    void LeaveSpace();
    // A launch from the star base: a new in-space state with the station,
    // the planets and `ships` ships.
    void EnterSpace(unsigned ships);

private:
    // The station and planets of a new in-space state.
    void FillSpace();

    sSceneOptions options_;
    cBenchDevice bench_;
    PROCESSING::cResource resource_;
    std::string error_;
    unsigned added_ = 0;   // ships made so far, for the next ids
    unsigned lcg_;         // where the ships' placing generator stands
};

} // namespace BENCHSUPPORT
