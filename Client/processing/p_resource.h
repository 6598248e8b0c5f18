#pragma once
// The application object: creates, owns and destroys every manager of the
// client. One instance exists, reachable through PROCESSING::g_resource.
#include <string>
#include <boost/shared_ptr.hpp>
#include "platform/win32/w32_types.h"

namespace PROCESSING {
class cLog;
class cProcessor;
class cLoadInit;
class cTimer;
class cStateBase;
}
namespace USERINTERFACE {
class cKeyControl;
class cDirectInput;
class cGuiManager;
class cMouseJoystickIn;
namespace GAUGES { class cConsole; }
}
namespace GRAPHICS {
class cRender;
class cOrtho;
class cParticleManager;
class cVertexBufferManager;
class cEnumeration;
class cModelManager;
class cShaderManager;
class cFontManager;
class cGpuPerlin;
}
namespace NETWORK {
class cClientConnection;
class cPacketParser;
class cLoginProcessor;
}
namespace SOUND {
class cSampleManager;
class cMusic;
}
namespace OBJECTS { class cObjectList; }
namespace WINDOW {
class cWindow;
class cLoader;
}
namespace FILEIO { class cConfig; }

namespace PROCESSING {

class cResource
{
public:
    cResource();
    ~cResource();

    // First start-up stage, before the frame loop. A null instance means the
    // program's own module.
    bool Init(HINSTANCE instance = nullptr);
    // Second stage, run from the loading screen: once per process (a static
    // guard), false and doing nothing on every later call.
    bool InitGame();
    // The second stage's work: scheduler, packet processors, particles,
    // console, pointer, overlay, then the first loading packet.
    void CreateGameObjects();
    // Start-up's game window: "window width" and "window height" from the
    // settings, used as they are unless no window can have that size.
    void CreateGameWindow(HINSTANCE instance);

    // Members in declaration order; the order is the design's and matters
    // only for readers (release order is explicit in the destructor).
    BYTE quit_;
    DWORD statekind_;
    DWORD gameclock_;
    cStateBase* state_;
    NETWORK::cLoginProcessor* loginprocessor_;
    boost::shared_ptr<cLog> log_;
    boost::shared_ptr<cProcessor> processor_;
    boost::shared_ptr<cLoadInit> loadinit_;
    boost::shared_ptr<cTimer> timer_;
    boost::shared_ptr<USERINTERFACE::cKeyControl> keycontrol_;
    boost::shared_ptr<USERINTERFACE::cDirectInput> directinput_;
    boost::shared_ptr<USERINTERFACE::GAUGES::cConsole> console_;
    boost::shared_ptr<USERINTERFACE::cGuiManager> guimanager_;
    boost::shared_ptr<USERINTERFACE::cMouseJoystickIn> pointer_;
    boost::shared_ptr<GRAPHICS::cRender> render_;
    boost::shared_ptr<GRAPHICS::cOrtho> ortho_;
    boost::shared_ptr<GRAPHICS::cParticleManager> particles_;
    boost::shared_ptr<GRAPHICS::cVertexBufferManager> vertexbuffers_;
    boost::shared_ptr<GRAPHICS::cEnumeration> enumeration_;
    boost::shared_ptr<GRAPHICS::cModelManager> models_;
    boost::shared_ptr<GRAPHICS::cShaderManager> shaders_;
    boost::shared_ptr<GRAPHICS::cFontManager> fonts_;
    boost::shared_ptr<GRAPHICS::cGpuPerlin> perlin_;
    boost::shared_ptr<NETWORK::cClientConnection> connection_;
    boost::shared_ptr<NETWORK::cPacketParser> parser_;
    boost::shared_ptr<SOUND::cSampleManager> samples_;
    boost::shared_ptr<SOUND::cMusic> music_;
    boost::shared_ptr<OBJECTS::cObjectList> objectlist_;
    boost::shared_ptr<WINDOW::cWindow> window_;
    boost::shared_ptr<WINDOW::cLoader> loader_;
    boost::shared_ptr<FILEIO::cConfig> config_;
    std::string errortext_;
};

// The one application object; null before MainLoop creates it and after it
// is destroyed.
extern cResource* g_resource;

} // namespace PROCESSING
