#include "Client/processing/p_loadinit.h"

#include "Client/processing/p_resource.h"

namespace PROCESSING {

namespace {

bool RunInitGame()
{
    return g_resource && g_resource->InitGame();
}

} // namespace

// The screen shows the menu background and the word "Loading" (white, at
// x 0.4375, y 0.375, depth 0.1, static text of vertex kind 0). Both are
// created and drawn here once the menu background and text objects exist;
// until then the loading screen is an empty frame.
cLoadInit::cLoadInit()
    : handshake_(HANDSHAKE_NONE), initgame_(RunInitGame), stage_(STAGE_UNDRAWN)
{
}

cLoadInit::~cLoadInit()
{
}

void cLoadInit::Render()
{
    // Background, then text: see the constructor.
    if (stage_ == STAGE_UNDRAWN)
        stage_ = STAGE_DRAWN;
}

void cLoadInit::Update()
{
    if (stage_ != STAGE_DRAWN)
        return;
    if (!initgame_ || !initgame_()) {
        // The frame loop ends quietly; the stage stays, so nothing reruns.
        if (g_resource)
            g_resource->quit_ = 1;
        return;
    }
    stage_ = STAGE_INITIALISED;
}

} // namespace PROCESSING
