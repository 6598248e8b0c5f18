/*
 * Sets up a real drawing application for screen tests inside the fresh working folder. It installs
 * the resource as the application object, opens the log and copies the named textures, then
 * creates a device and hands it to a renderer along with texture state, shaders, vertex buffers
 * and fonts. Every early return leaves ready false, so a test checks it before drawing. The
 * destructor releases the parts in reverse and clears the global application object.
 */
#include "support/t_screenapp.h"

#include <filesystem>

#include "Client/graphics/g_shadermanager.h"
#include "Client/graphics/g_texturestate.h"
#include "Client/graphics/g_vertexbuffermanager.h"
#include "Client/processing/p_log.h"

namespace TESTSUPPORT {

namespace fs = std::filesystem;

cScreenApp::cScreenApp(const std::string& tag, std::initializer_list<const char*> textures, UINT width,
                       UINT height)
    : folder(tag), width_(width), height_(height)
{
    // Without the folder as working directory, the relative paths below (client.log, data/texture)
    // would land in the caller's directory, so nothing is set up.
    if (!folder.entered())
        return;
    PROCESSING::g_resource = &resource;
    resource.log_.reset(new PROCESSING::cLog("client.log"));
    const std::string from = std::string(KESTRELON_RUN_DIR) + "/data/texture/";
    // cTempFolder already made data/texture, so this is then a no-op.
    fs::create_directories("data/texture");
    for (const char* name : textures)
        fs::copy_file(from + name, std::string("data/texture/") + name, fs::copy_options::overwrite_existing);
    device.reset(new cTestDevice(width, height));
    if (!device->ok())
        return;
    resource.render_.reset(new GRAPHICS::cRender());
    resource.render_->presentparameters_ = WindowedParameters(device->window(), width, height);
    // Detach leaves the renderer holding the only reference, so the cTestDevice no longer releases
    // the device.
    resource.render_->device_ = device->Detach();
    resource.render_->texturestate_.reset(new GRAPHICS::cTextureState(D3DFMT_A8R8G8B8));
    resource.render_->SetOrthographic();
    resource.shaders_.reset(new GRAPHICS::cShaderManager());
    resource.vertexbuffers_.reset(new GRAPHICS::cVertexBufferManager());
    resource.fonts_.reset(new GRAPHICS::cFontManager(width, "data/texture/"));
    // True only when the device was created and the font manager found a font.
    ready = resource.fonts_->HasFont();
}

cScreenApp::~cScreenApp()
{
    // Fonts go first and the log last, so the log still exists while everything else shuts down.
    resource.fonts_.reset();
    resource.shaders_.reset();
    resource.vertexbuffers_.reset();
    resource.render_.reset();
    device.reset();
    resource.log_.reset();
    PROCESSING::g_resource = nullptr;
}

} // namespace TESTSUPPORT
