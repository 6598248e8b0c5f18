/*
 * Fixtures for the effects tests, each built around its own cResource. cFxLogic points the global
 * resource at its own, with a renderer and vertex buffer manager but no device, and clears that
 * pointer in its destructor after resetting the managers. cFxApp makes the temporary folder and
 * the test device in its initialiser list, then starts the log and renderer and attaches the
 * device; its destructor frees the state and managers before stopping them.
 */
#include "t_fxapp.h"

#include <fstream>

#include "Client/graphics/g_textureobject.h"
#include "Client/graphics/g_gpuperlin.h"
#include "Client/graphics/g_particlemanager.h"
#include "Client/processing/p_processor.h"
#include "Client/processing/p_statebase.h"
#include "support/t_testapp.h"

namespace FXTEST {

cFxLogic::cFxLogic()
{
    PROCESSING::g_resource = &resource_;
    resource_.render_.reset(new GRAPHICS::cRender());
    resource_.vertexbuffers_.reset(new GRAPHICS::cVertexBufferManager());
}

cFxLogic::~cFxLogic()
{
    resource_.particles_.reset();
    resource_.vertexbuffers_.reset();
    resource_.render_.reset();
    PROCESSING::g_resource = nullptr;
}

cFxApp::cFxApp() : folder_("fx"), device_(kWidth, kHeight)
{
    // Without a device or folder, the resource is left without a log or renderer.
    if (!ok())
        return;
    TESTSUPPORT::StartLogAndRender(resource_);
    TESTSUPPORT::AttachDevice(resource_, device_);
    resource_.render_->presentparameters_.BackBufferWidth = kWidth;
    resource_.render_->presentparameters_.BackBufferHeight = kHeight;
}

cFxApp::~cFxApp()
{
    delete resource_.state_;
    resource_.state_ = nullptr;
    resource_.perlin_.reset();
    resource_.particles_.reset();
    resource_.processor_.reset();
    TESTSUPPORT::StopLogAndRender(resource_);
}

std::string cFxApp::Log() const
{
    return TESTSUPPORT::ReadTextFile(folder_.dir() + "/client.log");
}

void cFxApp::WriteTexture(const std::string& file, int width, int height, const std::vector<uint32_t>& argb)
{
    std::ofstream out(folder_.dir() + "/data/texture/" + file, std::ios::binary);
    out << TESTSUPPORT::TgaBytes(width, height, argb);
}

void cFxApp::ParticleView()
{
    // A 2 by 2 texture of opaque white texels.
    WriteTexture("effect7.tga", 2, 2, std::vector<uint32_t>(4, 0xFFFFFFFFu));
    render().SetPerspective(30.0f, 3.0f, 50000.0f);
    render().SetViewMatrix(MATH::cMatrix());
}

std::vector<uint8_t> ReadTarget(GRAPHICS::cTextureObject& target)
{
    return TESTSUPPORT::ReadTexels(target);
}

} // namespace FXTEST
