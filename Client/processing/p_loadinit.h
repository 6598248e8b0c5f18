#pragma once
// The loading screen: shown after the launcher and again after every state
// switch until the server says loading is finished. It runs the second
// start-up stage once, on the first update after it has been drawn, so the
// player sees "Loading" before the slow part. It is not a scheduler process:
// the frame loop and the renderer call it directly while the handshake flag
// is not HANDSHAKE_DONE.
#include <functional>
#include <boost/scoped_ptr.hpp>
#include <boost/shared_ptr.hpp>
#include "platform/win32/w32_types.h"

namespace GRAPHICS { class cTextObject; }
namespace USERINTERFACE { class cMenuBackround; }

namespace PROCESSING {

class cLoadInit
{
public:
    // Values of the handshake flag that the client itself sets or tests;
    // the server may set any other through the state-change packets.
    enum : BYTE {
        HANDSHAKE_NONE = 0,       // second start-up stage not run yet
        HANDSHAKE_SENT = 1,       // first loading packet queued
        HANDSHAKE_ECHOED = 2,     // server's echo request answered
        HANDSHAKE_CLOCK = 3,      // game clock received and acknowledged
        HANDSHAKE_STATE = 100,    // a game state was just (re)created
        HANDSHAKE_DONE = 0xFF,    // loading finished: the scheduler runs
    };
    enum : int {
        STAGE_UNDRAWN = 0,
        STAGE_DRAWN = 1,
        STAGE_INITIALISED = 2,
    };

    cLoadInit();
    ~cLoadInit();
    cLoadInit(const cLoadInit&) = delete;
    cLoadInit& operator=(const cLoadInit&) = delete;

    void Update();
    void Render();

    int Stage() const { return stage_; }

    BYTE handshake_;

    // The second start-up stage; the application's by default.
    std::function<bool()> initgame_;

private:
    int stage_;
    boost::scoped_ptr<GRAPHICS::cTextObject> text_;
    boost::shared_ptr<USERINTERFACE::cMenuBackround> background_;
};

} // namespace PROCESSING
