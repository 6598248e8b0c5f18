#include "Client/processing/p_resource.h"

#include <cstdlib>
#include <ctime>
#include <string>
#include "Client/fileio/f_config.h"
#include "Client/processing/p_log.h"
#include "Client/processing/p_timer.h"
#include "Client/window/w_window.h"
#include "Client/processing/p_statebase.h"

namespace PROCESSING {

cResource* g_resource = nullptr;

cResource::cResource()
    : quit_(0), statekind_(0), gameclock_(0), state_(nullptr), loginprocessor_(nullptr)
{
}

bool cResource::Init(HINSTANCE instance)
{
    if (!instance)
        instance = GetModuleHandle(nullptr);

    // 1. Log.
    log_.reset(new cLog("client.log"));

    // 2. Configuration: settings.cfg, else defaults.cfg.
    config_.reset(new FILEIO::cConfig());
    if (!config_->Load("settings.cfg"))
        config_->Load("defaults.cfg");

    // 3. Renderer and the Direct3D object.

    // 4. Capability checks of adapter 0.

    // 5. Adapter enumeration.

    // 6. Seed the random generator.
    std::srand(static_cast<unsigned>(std::time(nullptr)));

    // 7. Winsock 1.1.

    // 8. Packet parser.

    // 9. Login processor for packet type 0.

    // 10. Connection.

    // 11. Launcher; then save settings.cfg.

    // 12. Frame timer.
    timer_.reset(new cTimer(true));

    // 13. Game window.
    {
        const int width = ReadCheckedInt(*config_, "window width", 800, 320, 16384);
        const int height = ReadCheckedInt(*config_, "window height", 600, 240, 16384);
        window_.reset(new WINDOW::cWindow());
        window_->Create(static_cast<DWORD>(width), static_cast<DWORD>(height), instance);
    }

    // 14. Display mode. ("fullscreen adapter" and "fullscreen mode" come from
    //     the user-editable file: read them with ReadCheckedInt against the
    //     enumerated adapters and modes.)

    // 15. Device.

    // 16. Release the enumeration.

    // 17. Input.

    // 18. Sound.

    // 19. Managers: samples, music, models, vertex buffers, fonts, shaders,
    //     GUI manager, Perlin noise, catalogue, key control, loading screen.

    return true;
}

bool cResource::InitGame()
{
    static BYTE guard = 0;
    if (guard)
        return false;
    guard = 1;

    // 2. Scheduler.

    // 3. Packet processors: 5, 1, 2, 3, 4, 6.

    // 4. Particles, console, pointer, overlay.

    // 5. First loading packet.

    return true;
}

cResource::~cResource()
{
    // 1. The current state.
    delete state_;
    state_ = nullptr;

    // 2. Managers, in this order.
    loadinit_.reset();
    loader_.reset();
    ortho_.reset();
    pointer_.reset();
    parser_.reset();
    connection_.reset();
    directinput_.reset();
    models_.reset();
    music_.reset();
    enumeration_.reset();
    window_.reset();
    timer_.reset();
    console_.reset();
    keycontrol_.reset();
    perlin_.reset();
    objectlist_.reset();
    processor_.reset();
    guimanager_.reset();
    samples_.reset();
    shaders_.reset();
    particles_.reset();
    fonts_.reset();
    vertexbuffers_.reset();
    render_.reset();
    log_.reset();

    // 3. Close FMOD; clean up Winsock.

    // 4. Save and release the configuration.
    if (config_) {
        config_->Save("settings.cfg");
        config_.reset();
    }

    // 5.
    g_resource = nullptr;
}

} // namespace PROCESSING
