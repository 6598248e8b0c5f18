#pragma once
// The application object with what text needs (log, vertex buffers, and on
// request a real device with the renderer, texture cache and shader
// manager), working in a fresh temporary folder. Fonts are made by the test:
// a small synthetic one, or the generated ones of the runtime folder.
#include <cstdint>
#include <string>
#include <vector>

#include <boost/scoped_ptr.hpp>

#include "Client/graphics/g_fontmanager.h"
#include "Client/processing/p_resource.h"
#include "platform/d3d9/d3d9.h"
#include "support/t_tempfolder.h"
#include "support/t_testdevice.h"

namespace FONTTEST {

// Back-buffer width of the synthetic font: one pixel is 0.01.
const DWORD kWidth = 100;

// A descriptor for kWidth: 'A', 'B', 'C' and 0xE9 ('é'), and the pair (A, B)
// listed twice (-1 and -2 pixels).
std::string SyntheticDescriptor(bool withcommon = true);

class cFontApp
{
public:
    // Device size when `device` is true (the back-buffer width chooses the
    // font); no renderer at all otherwise.
    static const UINT kDeviceWidth = 320;
    static const UINT kDeviceHeight = 240;

    explicit cFontApp(bool device = false);
    ~cFontApp();

    bool ok() const { return !device_ || devicecreated_; }
    PROCESSING::cResource& resource() { return resource_; }
    const std::string& dir() const { return folder_.dir(); }
    std::string TextureDir() const { return dir() + "/data/texture/"; }

    // data/texture/<name> with these bytes.
    void WriteTexture(const std::string& name, const std::string& bytes);
    // The generated data/texture files of the runtime folder.
    void CopyGeneratedFonts();
    // The generated menu background (effect4).
    void CopyGeneratedBackground();
    // Creates the application's font manager: for `width` from this
    // folder's data/texture.
    GRAPHICS::cFontManager& MakeFonts(DWORD width);
    // As the game makes it: for the renderer's back buffer.
    GRAPHICS::cFontManager& MakeGameFonts();
    void DropFonts();

    int LogCount(const std::string& text) const;

    // The back buffer, rows top first, as B, G, R, A bytes.
    std::vector<uint8_t> ReadBackBuffer();

private:
    TESTSUPPORT::cTempFolder folder_;
    bool device_;
    bool devicecreated_ = false;
    // Window and Direct3D object; the renderer owns the device.
    boost::scoped_ptr<TESTSUPPORT::cTestDevice> testdevice_;
    PROCESSING::cResource resource_;
};

} // namespace FONTTEST
