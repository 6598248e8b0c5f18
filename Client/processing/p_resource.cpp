#include "Client/processing/p_resource.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include "Client/fileio/f_config.h"
#include "Client/graphics/g_enumeration.h"
#include "Client/graphics/g_fontmanager.h"
#include "Client/graphics/g_gpuperlin.h"
#include "Client/graphics/g_modelmanager.h"
#include "Client/graphics/g_ortho.h"
#include "Client/graphics/g_particlemanager.h"
#include "Client/graphics/g_render.h"
#include "Client/graphics/g_shadermanager.h"
#include "Client/graphics/g_vertexbuffermanager.h"
#include "Client/network/n_clientconnection.h"
#include "Client/network/n_consoleprocessor.h"
#include "Client/network/n_loginprocessor.h"
#include "Client/network/n_shipprocessor.h"
#include "Client/network/n_starbaseprocessor.h"
#include "Client/network/n_statechangeprocessor.h"
#include "Client/network/n_statusprocessor.h"
#include "Client/network/n_weaponprocessor.h"
#include "Client/objects/o_objectlist.h"
#include "Client/processing/p_loadinit.h"
#include "Client/processing/p_log.h"
#include "Client/processing/p_processor.h"
#include "Client/processing/p_statebase.h"
#include "Client/processing/p_timer.h"
#include "Client/sound/s_music.h"
#include "Client/sound/s_samplemanager.h"
#include "Client/userinterface/Gauges/ug_console.h"
#include "Client/userinterface/u_directinput.h"
#include "Client/userinterface/u_guimanager.h"
#include "Client/userinterface/u_keycontrol.h"
#include "Client/userinterface/u_mousejoystickin.h"
#include "Client/window/w_loader.h"
#include "Client/window/w_window.h"
#include "Shared/network/n_packetparser.h"
#include "platform/fmod/fmod.h"
#include "platform/winsock/ws_winsock.h"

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
    render_.reset(new GRAPHICS::cRender());
    if (!render_->CreateDirect3D())
        return false;

    // 4. Capability checks of adapter 0.
    {
        D3DCAPS9 caps;
        std::memset(&caps, 0, sizeof caps);
        render_->d3d_->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &caps);
        if (caps.PixelShaderVersion < D3DPS_VERSION(2, 0)) {
            errortext_ = "Video card does not support PS2.0, Check min specs";
            return false;
        }
        if (!(caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT)) {
            errortext_ = "Video card does not support Hardware transformation and lighting, Check min specs";
            return false;
        }
        if (!(caps.DevCaps2 & D3DDEVCAPS2_STREAMOFFSET)) {
            errortext_ = "Video card does not support Stream offsets, Contact author on forum and list video card model";
            return false;
        }
    }

    // 5. Adapter enumeration.
    enumeration_.reset(new GRAPHICS::cEnumeration());
    enumeration_->Enumerate(render_->d3d_);

    // 6. Seed the random generator.
    std::srand(static_cast<unsigned>(std::time(nullptr)));

    // 7. Winsock 1.1.
    WINSOCK::WSADATA wsadata;
    if (WINSOCK::WSAStartup(0x0101, &wsadata) != 0)
        return false;

    // 8. Packet parser.
    parser_.reset(new NETWORK::cPacketParser(log_.get()));

    // 9. Login processor for packet type 0.
    loginprocessor_ = new NETWORK::cLoginProcessor();
    parser_->AddParselet(loginprocessor_, 0);

    // 10. Connection.
    connection_.reset(new NETWORK::cClientConnection(parser_.get()));

    // 11. Launcher; then save settings.cfg.
    {
        loader_.reset(new WINDOW::cLoader());
        const bool loggedin = loader_->Run(instance);
        const bool nodisplay = loader_->NoDisplay();
        loader_.reset();
        config_->Save("settings.cfg");
        // Without a display there is no launcher and so no way to log in;
        // unlike a player closing it, that is an error worth a message.
        if (nodisplay)
            errortext_ = "No X display could be opened: the launcher window needs one (is DISPLAY set?)";
        if (!loggedin)
            return false;
    }

    // 12. Frame timer.
    timer_.reset(new cTimer(true));

    // 13. Game window.
    CreateGameWindow(instance);

    // 14. Display mode. ("fullscreen adapter" and "fullscreen mode" come from
    //     the user-editable file; a pair naming no enumerated mode gives a
    //     window, with a log line.)
    render_->ChooseDisplayMode(*config_, enumeration_.get());

    // 15. Device.
    if (!render_->CreateDevice())
        return false;

    // 16. Release the enumeration.
    enumeration_.reset();

    // 17. Input; no click made before the game counts.
    directinput_.reset(new USERINTERFACE::cDirectInput(instance, window_ ? window_->GetHandle() : nullptr));
    directinput_->FlushMouse(0);

    // 18. Sound. Results are not tested: without a device the sound layer
    //     runs silent and everything else goes on.
    FSOUND_SetDriver(0);
    FSOUND_SetMinHardwareChannels(16);
    FSOUND_SetSpeakerMode(FSOUND_SPEAKERMODE_STEREO);
    FSOUND_SetOutput(FSOUND_OUTPUT_DSOUND);
    FSOUND_SetHWND(window_ ? window_->GetHandle() : nullptr);
    FSOUND_Init(44100, 32, FSOUND_INIT_STREAM_FROM_MAIN_THREAD);
    FSOUND_3D_SetRolloffFactor(1.0f);

    // 19. Managers: samples, music, models, vertex buffers, fonts, shaders,
    //     GUI manager, Perlin noise, catalogue, key control, loading screen.
    samples_.reset(new SOUND::cSampleManager());
    music_.reset(new SOUND::cMusic());
    models_.reset(new GRAPHICS::cModelManager());
    vertexbuffers_.reset(new GRAPHICS::cVertexBufferManager());
    fonts_.reset(new GRAPHICS::cFontManager());
    shaders_.reset(new GRAPHICS::cShaderManager());
    guimanager_.reset(new USERINTERFACE::cGuiManager());
    perlin_.reset(new GRAPHICS::cGpuPerlin());
    objectlist_.reset(new OBJECTS::cObjectList());
    keycontrol_.reset(new USERINTERFACE::cKeyControl());
    loadinit_.reset(new cLoadInit());

    return true;
}

bool cResource::InitGame()
{
    static BYTE guard = 0;
    if (guard)
        return false;
    guard = 1;
    CreateGameObjects();
    return true;
}

void cResource::CreateGameWindow(HINSTANCE instance)
{
    // Any size a window can have; the rest would give no window at all.
    const int width = ReadCheckedInt(*config_, "window width", 800, 1, W32_MAX_WINDOW_SIZE);
    const int height = ReadCheckedInt(*config_, "window height", 600, 1, W32_MAX_WINDOW_SIZE);
    window_.reset(new WINDOW::cWindow());
    window_->Create(static_cast<DWORD>(width), static_cast<DWORD>(height), instance);
}

void cResource::CreateGameObjects()
{
    // 2. Scheduler.
    processor_.reset(new cProcessor());

    // 3. Packet processors: 5, 1, 2, 3, 4, 6.
    if (parser_) {
        parser_->AddParselet(new NETWORK::cStarBaseProcessor(), 5);
        parser_->AddParselet(new NETWORK::cConsoleProcessor(), 1);
        parser_->AddParselet(new NETWORK::cStatusProcessor(), 2);
        parser_->AddParselet(new NETWORK::cWeaponProcessor(), 3);
        parser_->AddParselet(new NETWORK::cStateChangeProcessor(), 4);
        parser_->AddParselet(new NETWORK::cShipProcessor(), 6);
    }

    // 4. Particles, console, pointer, overlay.
    particles_.reset(new GRAPHICS::cParticleManager());
    console_.reset(new USERINTERFACE::GAUGES::cConsole());
    pointer_.reset(new USERINTERFACE::cMouseJoystickIn());
    ortho_.reset(new GRAPHICS::cOrtho());

    // 5. First loading packet.
    NETWORK::cStateChangeProcessor::SendFirstLoadingPacket(connection_.get());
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
    loginprocessor_ = nullptr;   // the parser owned and deleted it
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
    FSOUND_Close();
    WINSOCK::WSACleanup();

    // 4. Save and release the configuration.
    if (config_) {
        config_->Save("settings.cfg");
        config_.reset();
    }

    // 5.
    g_resource = nullptr;
}

} // namespace PROCESSING
