/*
 * Builds a screen test app that, once fonts have loaded, creates the processor, key control, GUI
 * manager and pointer. EnterSpace then makes the in-space state, and each Frame advances the GUI
 * manager by a fixed 0.02 step, starts a vertex buffer frame and renders the manager through the
 * base class into read-back pixels.
 */
#include "t_hudscreenapp.h"

#include "Client/graphics/g_vertexbuffermanager.h"
#include "Client/processing/p_processor.h"
#include "Client/userinterface/u_guimanager.h"
#include "Client/userinterface/u_keycontrol.h"
#include "Client/userinterface/u_mousejoystickin.h"

namespace HUDTEST {

cHudScreen::cHudScreen(const char* tag, std::initializer_list<const char*> textures, UINT width, UINT height)
    : TESTSUPPORT::cScreenApp(tag, textures, width, height)
{
    // Without fonts none of these parts are made, so EnterSpace makes no state and Frame, which
    // uses the GUI manager, cannot run.
    if (!resource.fonts_)
        return;
    resource.processor_.reset(new PROCESSING::cProcessor());
    resource.keycontrol_.reset(new USERINTERFACE::cKeyControl());
    resource.guimanager_.reset(new USERINTERFACE::cGuiManager());
    resource.pointer_.reset(new USERINTERFACE::cMouseJoystickIn());
}

cHudScreen::~cHudScreen()
{
    delete resource.state_;
    resource.state_ = nullptr;
    resource.guimanager_.reset();
}

void cHudScreen::EnterSpace()
{
    if (resource.guimanager_)
        resource.state_ = new PROCESSING::cSpaceState();
}

std::vector<uint8_t> cHudScreen::Frame()
{
    resource.guimanager_->Update(0.02f);
    resource.vertexbuffers_->BeginFrame();
    return cScreenApp::Frame([&] { resource.guimanager_->Render(); });
}

} // namespace HUDTEST
