#pragma once
// The application object with the managers the sky, particles and noise
// use. cFxLogic has no device (the particle arithmetic runs without one);
// cFxApp adds a real device and works in a fresh temporary folder with the
// shipped effect files.
#include <cstdint>
#include <string>
#include <vector>

#include "Client/graphics/g_render.h"
#include "Client/graphics/g_shadermanager.h"
#include "Client/graphics/g_texturestate.h"
#include "Client/graphics/g_vertexbuffermanager.h"
#include "Client/processing/p_resource.h"
#include "support/t_tempfolder.h"
#include "support/t_testdevice.h"

namespace FXTEST {

class cFxLogic
{
public:
    cFxLogic();
    ~cFxLogic();
    PROCESSING::cResource resource_;
};

class cFxApp
{
public:
    static constexpr UINT kWidth = 64;
    static constexpr UINT kHeight = 48;

    cFxApp();
    ~cFxApp();

    bool ok() const { return device_.ok() && folder_.entered(); }
    PROCESSING::cResource& resource() { return resource_; }
    GRAPHICS::cRender& render() { return *resource_.render_; }
    std::string Log() const;
    // data/texture/<file>: an uncompressed 32-bit TGA, rows top first, of
    // 0xAARRGGBB texels.
    void WriteTexture(const std::string& file, int width, int height, const std::vector<uint32_t>& argb);
    // A white particle texture, and the space perspective with the camera at
    // the origin looking down +z.
    void ParticleView();

private:
    TESTSUPPORT::cTempFolder folder_;
    TESTSUPPORT::cTestDevice device_;
    PROCESSING::cResource resource_;
};

// B, G, R, A bytes of a locked A8R8G8B8 texture, rows top first.
std::vector<uint8_t> ReadTarget(GRAPHICS::cTextureObject& target);

} // namespace FXTEST
