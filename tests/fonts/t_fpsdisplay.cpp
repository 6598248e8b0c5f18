// The frame-rate display's ring, key and text, and the menu background quad.
#include <limits>
#include <gtest/gtest.h>

#include "Client/graphics/g_standardvbobject.h"
#include "Client/graphics/g_textobject.h"
#include "Client/graphics/g_vertexformats.h"
#include "Client/userinterface/u_fpsdisplay.h"
#include "Client/userinterface/u_menubackround.h"
#include "t_fontapp.h"

using USERINTERFACE::cFpsDisplay;

namespace {

// Each frame calls Render before Update, so the frame is counted in the interval that this Update
// may close; five frames plus one more Render give the 6 in slot 0 of
// LongFrameFillsOneSlotPerInterval.
void Frames(cFpsDisplay& fps, int frames, float dt)
{
    for (int i = 0; i < frames; ++i) {
        fps.Render();
        fps.Update(dt);
    }
}

TEST(FpsDisplay, RingFillsOverTheFirstSecond)
{
    cFpsDisplay fps;
    // 60 frames a second, 0.1 s = 6 frames; dt slightly above 1/60 so that
    // every sixth frame closes an interval.
    const float dt = 0.1f / 6.0f + 1e-5f;
    DWORD last = 0;
    for (int interval = 1; interval <= 10; ++interval) {
        Frames(fps, 6, dt);
        // Sum must grow at each of the first ten intervals because no slot has been reused yet.
        EXPECT_GT(fps.Sum(), last) << interval;
        last = fps.Sum();
    }
    EXPECT_EQ(fps.Sum(), 60u);
    // Once the ring is full, each new interval replaces an old slot, so at a steady rate the sum
    // stays at 60.
    Frames(fps, 60, dt);
    EXPECT_EQ(fps.Sum(), 60u);
}

TEST(FpsDisplay, LongFrameFillsOneSlotPerInterval)
{
    cFpsDisplay fps;
    Frames(fps, 5, 0.01f);
    fps.Render();
    fps.Update(0.35f);   // 0.40 s in all: three slots close
    // Time is 5 x 0.01 + 0.35 = 0.40 s, so all six frames go to the first slot and the next two
    // close empty.
    EXPECT_EQ(fps.Ring()[0], 6u);
    EXPECT_EQ(fps.Ring()[1], 0u);
    EXPECT_EQ(fps.Ring()[2], 0u);
    EXPECT_EQ(fps.RingIndex(), 3u);
}

TEST(FpsDisplay, PauseLongerThanTheRingEmptiesItAtOnce)
{
    cFpsDisplay fps;
    Frames(fps, 30, 0.02f);
    fps.Update(3600.0f);   // an hour in a debugger: no 36000 turns
    EXPECT_EQ(fps.Sum(), 0u);
    EXPECT_EQ(fps.FrameCounter(), 0u);
    // An infinite step must also leave the ring empty, and the twelve frames after it show that
    // counting starts again.
    fps.Update(std::numeric_limits<float>::infinity());
    EXPECT_EQ(fps.Sum(), 0u);
    Frames(fps, 12, 0.0201f);
    EXPECT_GT(fps.Sum(), 0u);
}

TEST(FpsDisplay, F2TogglesAndTwoPressesCancel)
{
    cFpsDisplay fps;
    EXPECT_FALSE(fps.Shown());
    fps.OnKey(cFpsDisplay::ACTION_TOGGLE, 0);
    EXPECT_TRUE(fps.Shown());
    fps.OnKey(cFpsDisplay::ACTION_TOGGLE, 2);   // release: no change
    EXPECT_TRUE(fps.Shown());
    // Two presses in one frame leave it as it was.
    fps.OnKey(cFpsDisplay::ACTION_TOGGLE, 0);
    fps.OnKey(cFpsDisplay::ACTION_TOGGLE, 0);
    EXPECT_TRUE(fps.Shown());
}

TEST(FpsDisplay, TextIsSetWhileHidden)
{
    cFpsDisplay fps;
    Frames(fps, 7, 0.0201f);
    ASSERT_FALSE(fps.Shown());
    // The text is kept current even when it is not shown, so showing it needs no extra update.
    const auto& element = fps.Text()->Elements().at(0);
    EXPECT_EQ(element.text, "Fps: " + std::to_string(fps.Sum()));
    EXPECT_EQ(element.colour, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(element.position.z, 0.1f);
}

TEST(MenuBackround, OneStaticTexturedQuadOverTheOverlay)
{
    FONTTEST::cFontApp app;
    USERINTERFACE::cMenuBackround background;
    const auto& quad = background.Quad();
    ASSERT_TRUE(quad);
    EXPECT_EQ(quad->count_, 6u);
    EXPECT_EQ(quad->kind_, DWORD(GRAPHICS::cBaseVBObject::KIND_STATIC));
    EXPECT_EQ(quad->texturekind_, 2);
    EXPECT_EQ(quad->textureindex_, 4);
    const auto* v = reinterpret_cast<const GRAPHICS::cVertex_T*>(quad->vertices_.data());
    // As in the layout quads, vertex 4 is the top-left corner and vertex 2 the bottom-right one; y
    // is in width units, so 0.75 is the bottom of a 4:3 overlay.
    EXPECT_FLOAT_EQ(v[4].x, 0.0f);
    EXPECT_FLOAT_EQ(v[4].y, 0.0f);
    EXPECT_FLOAT_EQ(v[2].x, 1.0f);
    EXPECT_FLOAT_EQ(v[2].y, 0.75f);
    EXPECT_FLOAT_EQ(v[2].z, 0.99f);
}

} // namespace
