// The client's whole receive path: bytes cut into packets by the
// connection's own frame cutter and dispatched by the packet parser to every
// processor, registered as the game registers them, with the game's
// managers on a real device (offscreen driver). The first byte chooses the
// state the input starts in (bit 0: docked) and whether the last batch is
// drawn (high nibble 0xD: drawing is slow, so only now and then); the rest
// is the byte stream from the server, fed in batches with the frame's
// update after each.
#include <cstdlib>
#include <filesystem>

#include "Client/fileio/f_config.h"
#include "Client/graphics/g_gpuperlin.h"
#include "Client/graphics/g_modelmanager.h"
#include "Client/graphics/g_ortho.h"
#include "Client/graphics/g_particlemanager.h"
#include "Client/graphics/g_render.h"
#include "Client/network/n_clientconnection.h"
#include "Client/network/n_loginprocessor.h"
#include "Client/objects/o_objectlist.h"
#include "Client/processing/p_dockingstate.h"
#include "Client/processing/p_loadinit.h"
#include "Client/processing/p_processor.h"
#include "Client/processing/p_spacestate.h"
#include "Client/sound/s_samplemanager.h"
#include "Client/userinterface/Gauges/ug_console.h"
#include "Client/userinterface/u_guimanager.h"
#include "Client/userinterface/u_keycontrol.h"
#include "Client/userinterface/u_mousejoystickin.h"
#include "Shared/network/n_packetparser.h"
#include "fz_support.h"
#include "support/t_screenapp.h"

using PROCESSING::g_resource;

namespace {

const size_t kBatch = 96;      // bytes per receive
const float kFrameSeconds = 0.05f;

// The first start-up stage as far as packets reach (no launcher, window
// or sound device), then the game's own second stage.
class cReceiveApp : public TESTSUPPORT::cScreenApp
{
public:
    cReceiveApp() : TESTSUPPORT::cScreenApp("fuzz_receive", {"txt0.png", "txt0font.fnt"}, 160, 120)
    {
        if (!ready)
            std::abort();
        FUZZ::CopyRunData("texture");
        FUZZ::CopyRunData("model");
        FUZZ::CopyRunData("sound");
        PROCESSING::cResource& r = resource;
        r.config_.reset(new FILEIO::cConfig());
        r.parser_.reset(new NETWORK::cPacketParser(r.log_.get()));
        r.loginprocessor_ = new NETWORK::cLoginProcessor();
        r.parser_->AddParselet(r.loginprocessor_, 0);
        r.connection_.reset(new NETWORK::cClientConnection(r.parser_.get()));
        r.samples_.reset(new SOUND::cSampleManager());
        r.models_.reset(new GRAPHICS::cModelManager());
        r.guimanager_.reset(new USERINTERFACE::cGuiManager());
        r.perlin_.reset(new GRAPHICS::cGpuPerlin());
        r.objectlist_.reset(new OBJECTS::cObjectList());
        r.keycontrol_.reset(new USERINTERFACE::cKeyControl());
        // The loading screen's first frame runs the second stage.
        r.loadinit_.reset(new PROCESSING::cLoadInit());
        r.render_->RenderFrame();
        r.loadinit_->Update();
        if (r.loadinit_->Stage() != PROCESSING::cLoadInit::STAGE_INITIALISED)
            std::abort();
    }

    ~cReceiveApp() override
    {
        Reset();
        PROCESSING::cResource& r = resource;
        r.processor_.reset();
        r.ortho_.reset();
        r.pointer_.reset();
        r.console_.reset();
        r.particles_.reset();
        r.parser_.reset();
        r.loginprocessor_ = nullptr;
        r.connection_.reset();
        r.loadinit_.reset();
        r.keycontrol_.reset();
        r.objectlist_.reset();
        r.perlin_.reset();
        r.guimanager_.reset();
        r.models_.reset();
        r.samples_.reset();
        r.config_.reset();
    }

    // Nothing of the last input stays: no state, no buffered byte, a new
    // console and catalogue, the same random sequence.
    void Reset()
    {
        PROCESSING::cResource& r = resource;
        delete r.state_;
        r.state_ = nullptr;
        r.connection_->Close();
        r.connection_->ResetStreams();
        r.connection_->idleseconds_ = 0.0f;
        r.console_.reset(new USERINTERFACE::GAUGES::cConsole());
        r.objectlist_.reset(new OBJECTS::cObjectList());
        r.config_.reset(new FILEIO::cConfig());
        r.loadinit_->handshake_ = PROCESSING::cLoadInit::HANDSHAKE_DONE;
        r.gameclock_ = 0;
        r.quit_ = 0;
        r.errortext_.clear();
        std::srand(1);
    }

    void Run(const uint8_t* data, size_t size)
    {
        Reset();
        PROCESSING::cResource& r = resource;
        if (data[0] & 1)
            r.state_ = new PROCESSING::cDockingState();
        else
            r.state_ = new PROCESSING::cSpaceState();
        NETWORK::cClientConnection& connection = *r.connection_;
        for (size_t at = 1; at < size;) {
            const size_t batch = std::min(kBatch, size - at);
            at += connection.Feed(data + at, DWORD(batch));
            connection.Split();
            connection.PollRead();
            // What a frame does after the poll.
            connection.outgoing_.clear();
            r.keycontrol_->Update();
            r.gameclock_ += DWORD(kFrameSeconds * 10000);
            if (r.loadinit_->handshake_ == PROCESSING::cLoadInit::HANDSHAKE_DONE) {
                r.processor_->mathlist_.UpdateAll(kFrameSeconds);
            } else {
                r.loadinit_->Update();
                r.fonts_->Update(kFrameSeconds);
            }
        }
        if ((data[0] & 0xF0) == 0xD0 && r.render_->CheckDevice())
            r.render_->RenderFrame();
    }
};

cReceiveApp* g_app = nullptr;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    if (!g_app) {
        FUZZ::EnterScratch("receive");
        g_app = new cReceiveApp();
        std::atexit([] {
            delete g_app;
            g_app = nullptr;
        });
    }
    g_app->Run(data, size);
    return 0;
}
