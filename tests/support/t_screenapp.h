#pragma once
// The application drawing on a real device (offscreen driver) in a fresh
// runtime folder: the log, the shipped textures the test names, renderer,
// shaders, vertex buffers and the generated fonts. A screen fixture derives
// from it and adds the managers it needs.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>
#include <boost/scoped_ptr.hpp>

#include "Client/graphics/g_fontmanager.h"
#include "Client/graphics/g_render.h"
#include "Client/processing/p_resource.h"
#include "support/t_tempfolder.h"
#include "support/t_testdevice.h"

namespace TESTSUPPORT {

class cScreenApp
{
public:
    // `tag` names the temporary folder; `textures` are copied from the run
    // folder's data/texture.
    cScreenApp(const std::string& tag, std::initializer_list<const char*> textures, UINT width, UINT height);
    virtual ~cScreenApp();
    cScreenApp(const cScreenApp&) = delete;
    cScreenApp& operator=(const cScreenApp&) = delete;

    // One frame of `draw` over black; the back buffer as B, G, R, A.
    template <class F>
    std::vector<uint8_t> Frame(F draw)
    {
        resource.fonts_->Process(0.0f, 0);
        GRAPHICS::cRender& render = *resource.render_;
        render.BeginRender();
        render.device_->BeginScene();
        render.device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x00000000, 1.0f, 0);
        render.SetOrthographic();
        draw();
        render.EndRender();
        render.device_->EndScene();
        return ReadBackBuffer(render.device_, width_, height_);
    }

    cTempFolder folder;
    boost::scoped_ptr<cTestDevice> device;
    PROCESSING::cResource resource;
    // The device and the fonts are there.
    bool ready = false;

private:
    UINT width_;
    UINT height_;
};

} // namespace TESTSUPPORT
