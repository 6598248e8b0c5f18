#pragma once
// The application object with just the graphics managers, on a real device,
// working in a fresh temporary folder with data/shader (the shipped effect
// files) and data/texture (what the test writes).
#include <string>

#include "Client/graphics/g_render.h"
#include "Client/graphics/g_shadermanager.h"
#include "Client/graphics/g_texturestate.h"
#include "Client/graphics/g_vertexbuffermanager.h"
#include "Client/processing/p_resource.h"
#include "support/t_tempfolder.h"
#include "t_gfxdevice.h"

namespace GFXTEST {

class cGfxApp
{
public:
    cGfxApp();
    ~cGfxApp();

    bool ok() const { return device_.ok(); }
    IDirect3DDevice9* device() const { return device_.device(); }
    cTestDevice& testdevice() { return device_; }
    PROCESSING::cResource& resource() { return resource_; }
    GRAPHICS::cRender& render() { return *resource_.render_; }
    GRAPHICS::cShaderManager& shaders() { return *resource_.shaders_; }
    GRAPHICS::cVertexBufferManager& vertexbuffers() { return *resource_.vertexbuffers_; }
    GRAPHICS::cTextureState& textures() { return *resource_.render_->texturestate_; }

    // The whole log so far.
    std::string Log() const;
    // Number of log lines holding `text`.
    int LogCount(const std::string& text) const;

    // Writes data/texture/<file> as an uncompressed 32-bit TGA of one colour
    // (0xAARRGGBB), or as the given raw bytes.
    void WriteTexture(const std::string& file, int width, int height, uint32_t argb);
    void WriteFile(const std::string& file, const std::string& bytes);
    // Writes data/shader/<file>.
    void WriteShader(const std::string& file, const std::string& text);
    void RemoveFile(const std::string& file);

private:
    TESTSUPPORT::cTempFolder folder_;
    cTestDevice device_;
    PROCESSING::cResource resource_;
};

} // namespace GFXTEST
