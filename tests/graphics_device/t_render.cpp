// The renderer over a real device: present parameters from the settings,
// the lost-device path, the frame and its guarded calls, camera helpers.
#include <gtest/gtest.h>
#include <epoxy/gl.h>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "Client/fileio/f_config.h"
#include "Client/graphics/g_enumeration.h"
#include "Client/graphics/g_ortho.h"
#include "Client/graphics/g_render.h"
#include "Client/graphics/g_shadermanager.h"
#include "Client/graphics/g_vertexbuffermanager.h"
#include "Client/graphics/g_texturestate.h"
#include "Client/processing/p_log.h"
#include "Client/processing/p_outofvideoramexception.h"
#include "Client/processing/p_renderexception.h"
#include "Client/processing/p_resource.h"
#include "Client/window/w_window.h"
#include "Shared/math/m_visibility.h"
#include "platform/d3d9/d3d9_fault.h"
#include "t_devicefixture.h"

using GRAPHICS::cRender;
using PROCESSING::g_resource;

namespace {

// Also the back buffer size the windowed tests expect.
const DWORD kWindowWidth = 64;
const DWORD kWindowHeight = 48;

// The application object with only what the renderer reads: settings, the
// game window, the error text.
class cRenderFixture : public ::testing::Test
{
protected:
    // g_resource is set before the window and renderer exist, since the renderer reads settings,
    // window and error text through that object.
    void SetUp() override
    {
        resource = new PROCESSING::cResource();
        g_resource = resource;
        resource->config_.reset(new FILEIO::cConfig());
        resource->window_.reset(new WINDOW::cWindow());
        ASSERT_TRUE(resource->window_->Create(kWindowWidth, kWindowHeight, nullptr));
        resource->render_.reset(new cRender());
        render = resource->render_.get();
        // Only the Direct3D object is made here; each test creates the device itself, after
        // changing settings where it needs to.
        ASSERT_TRUE(render->CreateDirect3D());
    }
    void TearDown() override
    {
        D3D9::FAULT::Clear();
        // A test that stops mid-frame can leave a scene open; it is ended before the device is
        // torn down.
        if (render && render->device_ && render->device_->InScene())
            render->device_->EndScene();
        // Keep the test from writing settings.cfg at shut-down.
        resource->config_.reset();
        delete resource;
        g_resource = nullptr;
    }
    cRender* render = nullptr;
    PROCESSING::cResource* resource = nullptr;
};

} // namespace

TEST_F(cRenderFixture, PresentParametersFollowTheSettings)
{
    struct sCase
    {
        int depthbits;
        int texturebits;
        bool created;
        D3DFORMAT depth;
        D3DFORMAT textures;
    } cases[] = {
        { 16, 16, true, D3DFMT_D16, D3DFMT_A4R4G4B4 },
        { 24, 32, true, D3DFMT_D24X8, D3DFMT_A8R8G8B8 },
        { 16, 24, true, D3DFMT_D16, D3DFMT_A4R4G4B4 },   // only exactly 32 gives 8 bits a channel
        { 32, 32, false, D3DFMT_UNKNOWN, D3DFMT_UNKNOWN },
    };
    // The old log is deleted first so the search at the end only sees this run's text.
    std::remove("gdev_render.log");
    resource->log_.reset(new PROCESSING::cLog("gdev_render.log"));
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.depthbits);
        // A new renderer per case keeps the previous case's device and texture state out of the
        // next one.
        resource->render_.reset(new cRender());
        render = resource->render_.get();
        ASSERT_TRUE(render->CreateDirect3D());
        resource->config_->SetInt("depth stencil bits", c.depthbits);
        resource->config_->SetInt("texture bits", c.texturebits);
        resource->errortext_.clear();
        // Depth 16 maps to D16 and 24 to D24X8; 32 fails creation, leaving the format UNKNOWN and
        // setting the vertex-processing message.
        EXPECT_EQ(c.created, render->CreateDevice());
        EXPECT_EQ(c.depth, render->presentparameters_.AutoDepthStencilFormat);
        EXPECT_EQ(c.created ? "" : "Could not create Hardware vertex processing D3D device.", resource->errortext_);
        // In a window the back buffer has the window's size, not the mode's.
        EXPECT_EQ(kWindowWidth, render->presentparameters_.BackBufferWidth);
        EXPECT_EQ(kWindowHeight, render->presentparameters_.BackBufferHeight);
        EXPECT_EQ(render->displaymode_.Format, render->presentparameters_.BackBufferFormat);
        EXPECT_EQ(DWORD(D3DPRESENT_INTERVAL_IMMEDIATE), render->presentparameters_.PresentationInterval);
        EXPECT_EQ(TRUE, render->presentparameters_.Windowed);
        EXPECT_EQ(c.created, render->device_ != nullptr);
        if (c.created) {
            ASSERT_TRUE(render->texturestate_);
            // Texture bits of 32 give A8R8G8B8, while 16 and 24 both give A4R4G4B4.
            EXPECT_EQ(c.textures, render->texturestate_->format_);
        }
    }
    // The message speaks of vertex processing; the log says what is wrong.
    resource->log_.reset();
    std::ifstream log("gdev_render.log");
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(std::string::npos, text.find("\"depth stencil bits\" must be 16 or 24, it is 32"));
}

TEST_F(cRenderFixture, FullScreenUsesTheDisplayMode)
{
    // Full screen takes size and refresh rate from displaymode_ instead of the window.
    render->windowed_ = 0;
    render->displaymode_.Width = 800;
    render->displaymode_.Height = 600;
    render->displaymode_.RefreshRate = 75;
    render->CreateDevice();   // may fail without a real display; the parameters are set either way
    EXPECT_EQ(FALSE, render->presentparameters_.Windowed);
    EXPECT_EQ(800u, render->presentparameters_.BackBufferWidth);
    EXPECT_EQ(600u, render->presentparameters_.BackBufferHeight);
    EXPECT_EQ(75u, render->presentparameters_.FullScreen_RefreshRateInHz);
}

TEST_F(cRenderFixture, ALostDeviceIsResetAndDrawsOnlyTheFrameAfter)
{
    ASSERT_TRUE(render->CreateDevice());
    EXPECT_TRUE(render->CheckDevice());
    // One lost answer, then the reset on the next check; only the third check lets a frame draw,
    // and no error text is set on the way.
    D3D9::FAULT::LoseDevice(1);
    EXPECT_FALSE(render->CheckDevice());   // lost
    EXPECT_FALSE(render->CheckDevice());   // reset now, no drawing this frame
    EXPECT_TRUE(render->CheckDevice());
    EXPECT_EQ("", resource->errortext_);
}

TEST_F(cRenderFixture, AFailedResetSaysSoUntilAResetWorks)
{
    ASSERT_TRUE(render->CreateDevice());
    // With no lost queries the first CheckDevice goes straight to a Reset, which the armed fault
    // makes fail and report in errortext_.
    D3D9::FAULT::LoseDevice(0);
    D3D9::FAULT::FailNext("Reset", D3DERR_INVALIDCALL);
    EXPECT_FALSE(render->CheckDevice());
    EXPECT_EQ("Could not reset d3d device", resource->errortext_);
    EXPECT_FALSE(render->CheckDevice());   // the reset that works
    // A working reset clears the message again.
    EXPECT_EQ("", resource->errortext_);
    EXPECT_TRUE(render->CheckDevice());
}

TEST_F(cRenderFixture, AFrameClearsToTransparentBlackAndPresents)
{
    ASSERT_TRUE(render->CreateDevice());
    render->device_->MakeCurrent();
    render->device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0);
    // After the frame rendering_ is back to 0 and no scene is left open.
    render->RenderFrame();
    EXPECT_EQ(0, render->rendering_);
    EXPECT_FALSE(render->device_->InScene());
    // The frame ends orthographic: x 0..1, y 0..0.75 downward.
    MATH::cMatrix ortho;
    // 0.75 is the height of a 4:3 screen of width 1, the same fixed aspect SetPerspective uses
    // further down.
    ortho.SetOrthographic(0.0f, 1.0f, 0.0f, 0.75f, 0.0f, 1.0f);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(ortho.m[i], render->projection_.m[i]);
}

TEST_F(cRenderFixture, AFailedBeginSceneSkipsTheFrameAndClosesIt)
{
    ASSERT_TRUE(render->CreateDevice());
    D3D9::FAULT::FailNext("BeginScene", D3DERR_INVALIDCALL);
    // A failed BeginScene is not an error for the caller: the frame is skipped without an
    // exception.
    EXPECT_NO_THROW(render->RenderFrame());
    EXPECT_EQ(0, render->rendering_);
    EXPECT_FALSE(render->device_->InScene());
}

TEST_F(cRenderFixture, GuardedFrameCallsThrowWithTheirMessages)
{
    ASSERT_TRUE(render->CreateDevice());
    struct sCase
    {
        const char* operation;
        HRESULT result;
        bool outofvideoram;
        const char* message;
    } cases[] = {
        { "Clear", D3DERR_OUTOFVIDEOMEMORY, true, "Ran out of video memory" },
        { "EndScene", D3DERR_INVALIDCALL, false, "Render Failure, Error Code: D3DERR_INVALIDCALL" },
        { "Present", D3DERR_DEVICELOST, false, "Render Failure, Error Code: D3DERR_DEVICELOST" },
        { "Present", HRESULT(0x8876ABCD), false, "Render Failure, Error Code: 8876ABCD" },
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.operation);
        // Each case fails one named call inside the next frame; Clear's out-of-memory result gets
        // its own exception type, the rest name the code as DXGetErrorString9A does, in hex when
        // it has no name.
        D3D9::FAULT::FailNext(c.operation, c.result);
        std::string message;
        bool outofvideoram = false;
        try {
            render->RenderFrame();
        } catch (const cOutOfVideoRamException& e) {
            outofvideoram = true;
            message = e.what();
        } catch (const cRenderException& e) {
            message = e.what();
        }
        EXPECT_EQ(c.outofvideoram, outofvideoram);
        EXPECT_EQ(c.message, message);
        // A throw from Clear leaves the frame's scene open; it is closed so the next case's
        // BeginScene does not count as nesting.
        if (render->device_->InScene())
            render->device_->EndScene();
    }
}

TEST_F(cRenderFixture, OverlayClearsOnlyDepthAndTurnsTo2D)
{
    ASSERT_TRUE(render->CreateDevice());
    IDirect3DDevice9* device = render->device_;
    device->MakeCurrent();
    device->BeginScene();
    // The target is cleared red with depth 0.3 and a 3D camera is set before the overlay runs.
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFFFF0000, 0.3f, 0);
    render->SetPerspective(30.0f, 3.0f, 50000.0f);
    MATH::cMatrix view;
    view.SetTranslation(MATH::cVector3(1.0f, 2.0f, 3.0f));
    render->SetViewMatrix(view);

    GRAPHICS::cOrtho ortho;
    // After the overlay the pixel keeps its red but its depth reads about 1, so only depth was
    // cleared; projection turns orthographic and view becomes identity, i % 5 == 0 picking the
    // diagonal indices 0, 5, 10 and 15.
    ortho.Render();
    DEVTEST::sRGBA p = DEVTEST::ReadGL(5, 5);
    EXPECT_EQ(0xFF, p.r);
    EXPECT_NEAR(1.0f, DEVTEST::ReadDepthGL(5, 5), 1e-3f);
    MATH::cMatrix expected;
    expected.SetOrthographic(0.0f, 1.0f, 0.0f, 0.75f, 0.0f, 1.0f);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(expected.m[i], render->projection_.m[i]);
        EXPECT_EQ(i % 5 == 0 ? 1.0f : 0.0f, render->view_.m[i]);
    }
    // The eye follows the identity view back to the origin.
    EXPECT_EQ(0.0f, render->eye_.x);
    device->EndScene();
}

TEST(cRenderCamera, SnapToPixelUsesTheWidthForBothAxes)
{
    cRender render;
    render.presentparameters_.BackBufferWidth = 1024;
    render.presentparameters_.BackBufferHeight = 768;
    MATH::cVector2 p(0.5f, 0.3f);
    // Both coordinates are scaled by the width 1024: y 0.3 gives 307.2, kept as 307, and 307/1024
    // is about 0.2998, whereas the height 768 would give 230/768, about 0.2995.
    render.SnapToPixel(&p);
    EXPECT_EQ(0.5f, p.x);
    EXPECT_EQ(307.0f / 1024.0f, p.y);
    EXPECT_NEAR(0.2998047f, p.y, 1e-7f);

    cRender nodevice;   // no back buffer yet: nothing to snap to
    MATH::cVector2 q(0.123f, 0.456f);
    nodevice.SnapToPixel(&q);
    EXPECT_EQ(0.123f, q.x);
}

TEST(cRenderCamera, TheEyeOfAShipsInverseIsTheShipsPosition)
{
    // A ship turned about y and placed at (10, -20, 30); the camera's view is
    // the inverse of its world matrix.
    MATH::cMatrix world;
    world.SetRotationY(0.7f);
    world.SetTranslation(MATH::cVector3(10.0f, -20.0f, 30.0f));
    // The view is the inverse of the world matrix: the transposed rotation, with the negated
    // position rotated by it as translation.
    MATH::cMatrix view = world.TransposeRotation();
    MATH::cVector3 t = (-world.GetTranslation()) * view;
    view.SetTranslation(t);

    cRender render;
    render.SetPerspective(30.0f, 3.0f, 50000.0f);
    render.SetViewMatrix(view);
    // SetViewMatrix recovers the eye from the view, so it must come back as the ship's position.
    EXPECT_NEAR(10.0f, render.eye_.x, 1e-4f);
    EXPECT_NEAR(-20.0f, render.eye_.y, 1e-4f);
    EXPECT_NEAR(30.0f, render.eye_.z, 1e-4f);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(view.m[i], render.view_.m[i]);
    // The frustum moved with it: ahead of the ship is inside, behind is not.
    MATH::cVector3 ahead(world.m[8], world.m[9], world.m[10]);
    MATH::cVector3 position(10.0f, -20.0f, 30.0f);
    EXPECT_EQ(2, MATH::SphereInFrustum(position + ahead * 100.0f, 0.5f, render.frustum_));
    EXPECT_EQ(0, MATH::SphereInFrustum(position - ahead * 100.0f, 0.5f, render.frustum_));
}

TEST(cRenderCamera, PerspectiveTakesDegreesAndAFixedAspect)
{
    cRender render;
    render.SetPerspective(30.0f, 3.0f, 50000.0f);
    MATH::cMatrix radians;
    // Expected matrix from 30 degrees in radians and aspect 1.3333334; the aspect stays 4:3 even
    // though this renderer has no back buffer.
    radians.SetPerspective(30.0f * 3.14159265358979f / 180.0f, 1.3333334f, 3.0f, 50000.0f);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(radians.m[i], render.projection_.m[i]);
}

TEST_F(cRenderFixture, AResetDropsTheDynamicBufferAndTheNextFrameRebuildsIt)
{
    ASSERT_TRUE(render->CreateDevice());
    resource->vertexbuffers_.reset(new GRAPHICS::cVertexBufferManager());
    resource->shaders_.reset(new GRAPHICS::cShaderManager());
    // The first frame builds the buffer of slot 1, which the checks below watch.
    boost::shared_ptr<GRAPHICS::cStandardVBObject> quad = resource->vertexbuffers_->AddObject(true, 1, 6);
    ASSERT_TRUE(quad);
    render->RenderFrame();
    EXPECT_NE(nullptr, resource->vertexbuffers_->buffers_[1]);

    D3D9::FAULT::LoseDevice(0);
    // The reset drops slot 1's buffer and zeroes its capacity; the next frame builds it again.
    EXPECT_FALSE(render->CheckDevice());
    EXPECT_EQ(nullptr, resource->vertexbuffers_->buffers_[1]);
    EXPECT_EQ(0u, resource->vertexbuffers_->capacity_[1]);
    ASSERT_TRUE(render->CheckDevice());
    render->RenderFrame();
    EXPECT_NE(nullptr, resource->vertexbuffers_->buffers_[1]);
    // The test's reference is dropped before TearDown deletes the resource that holds the manager.
    quad.reset();
}
