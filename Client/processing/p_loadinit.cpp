#include "Client/processing/p_loadinit.h"

#include "Client/graphics/g_textobject.h"
#include "Client/processing/p_resource.h"
#include "Client/userinterface/u_menubackround.h"

namespace PROCESSING {

namespace {

bool RunInitGame()
{
    return g_resource && g_resource->InitGame();
}

} // namespace

// The screen shows the menu background and the word "Loading".
cLoadInit::cLoadInit()
    : handshake_(HANDSHAKE_NONE), initgame_(RunInitGame), stage_(STAGE_UNDRAWN),
      text_(new GRAPHICS::cTextObject(GRAPHICS::cTextObject::STATIC)),
      background_(new USERINTERFACE::cMenuBackround())
{
    text_->SetText(0, 0.4375f, 0.375f, 0.1f, "Loading", 0xFFFFFFFF);
}

cLoadInit::~cLoadInit()
{
}

void cLoadInit::Render()
{
    background_->Render();
    text_->Render();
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
