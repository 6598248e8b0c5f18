#include <gtest/gtest.h>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>
#include "platform/fmod/fmod.h"
#include "platform/fmod/fmod_layer.h"
#include "sound_fixture.h"

using namespace SOUNDTEST;

namespace {

const float kOrigin[3] = {0, 0, 0};

void FaceAlongZ()
{
    FSOUND_3D_Listener_SetAttributes(kOrigin, kOrigin, 0, 0, 1, 0, 1, 0);
}

// Updates until the channel's sound has ended and its handle went stale.
bool WaitUntilStale(int channel, double seconds = 5.0)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        FSOUND_Update();
        if (!FSOUND_SetVolume(channel, 255))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

} // namespace

TEST(SoundPosition, GainFollowsInverseDistanceAndHoldsPastMax)
{
    const FMODLAYER::sListener listener{{0, 0, 0}, {0, 0, 0}, {0, 0, 1}, {0, 1, 0}};
    struct { float distance, min, max, rolloff, gain; } cases[] = {
        {10, 30, 90, 1, 1.0f},           // inside min: full volume
        {30, 30, 90, 1, 1.0f},
        {60, 30, 90, 1, 0.5f},           // 2 x min
        {90, 30, 90, 1, 1.0f / 3},       // at max
        {1000, 30, 90, 1, 1.0f / 3},     // past max: no further fall-off
        {60, 30, 90, 2, 1.0f / 3},       // rolloff doubles the fall-off
        {60, 30, 90, 0, 1.0f},           // rolloff 0: no fall-off
        {1e20f, 30, 90, 1, 1.0f / 3},    // its square overflows a float: still the level at max
        {3e38f, 1, 1e9f, 1, 1e-9f},
    };
    for (const auto& c : cases) {
        const FMODLAYER::sGainPan gp = FMODLAYER::Compute3D(listener, {0, 0, c.distance}, c.min, c.max, c.rolloff);
        EXPECT_NEAR(gp.gain, c.gain, 1e-5) << "distance " << c.distance << " rolloff " << c.rolloff;
        EXPECT_NEAR(gp.pan, 0.0f, 1e-6);
    }
}

TEST(SoundPosition, PanFollowsTheListenersFrame)
{
    // Left-handed: x right, y up, z ahead.
    const FMODLAYER::sListener ahead{{0, 0, 0}, {0, 0, 0}, {0, 0, 1}, {0, 1, 0}};
    const FMODLAYER::sListener turned{{5, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}};   // facing +x
    struct { const FMODLAYER::sListener* listener; FMODLAYER::sVec3 source; float pan; } cases[] = {
        {&ahead, {10, 0, 0}, 1.0f},
        {&ahead, {-10, 0, 0}, -1.0f},
        {&ahead, {0, 10, 0}, 0.0f},
        {&ahead, {0, 0, 0}, 0.0f},        // on the listener: centred
        {&ahead, {-1e25f, 0, 1e25f}, -0.7071068f},
        {&turned, {5, 0, -10}, 1.0f},     // -z is on the right when facing +x
        {&turned, {5, 0, 10}, -1.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(FMODLAYER::Compute3D(*c.listener, c.source, 1, 100, 1).pan, c.pan, 1e-5)
            << c.source.x << "," << c.source.y << "," << c.source.z;

    unsigned char left, right;
    FMODLAYER::PanToLevels(0.0f, left, right);
    EXPECT_EQ(left, 255);
    EXPECT_EQ(right, 255);
    FMODLAYER::PanToLevels(1.0f, left, right);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(right, 255);
}

class SoundLayer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WriteTone(scratch_.Path() / "tone.wav", 0.05);
        ASSERT_TRUE(FSOUND_Init(44100, 4, FSOUND_INIT_STREAM_FROM_MAIN_THREAD));
        sample_ = FSOUND_Sample_Load(FSOUND_UNMANAGED, (scratch_.Path() / "tone.wav").c_str(), FSOUND_LOOP_OFF, 0, 0);
        ASSERT_NE(sample_, nullptr);
    }
    void TearDown() override { FSOUND_Close(); }

    cScratch scratch_;
    FSOUND_SAMPLE* sample_ = nullptr;
    cAudioDriver driver_{"dummy"};   // a real mixer, whatever the environment says
};

TEST_F(SoundLayer, ChannelHandlesAreNeverZeroAndGoStale)
{
    // Nothing plays yet: handle 0 (what the weapons keep before they fire)
    // names no channel.
    EXPECT_FALSE(FSOUND_3D_SetAttributes(0, kOrigin, kOrigin));
    EXPECT_FALSE(FSOUND_SetPaused(0, FALSE));

    const int first = FSOUND_PlaySoundEx(FSOUND_FREE, sample_, nullptr, TRUE);
    ASSERT_GT(first, 0);
    EXPECT_FALSE(FSOUND_3D_SetAttributes(0, kOrigin, kOrigin));
    EXPECT_TRUE(FSOUND_3D_SetAttributes(first, kOrigin, kOrigin));

    // The sound ends: its handle goes stale, and a new sound on the same
    // channel gets a different handle.
    EXPECT_TRUE(FSOUND_SetPaused(first, FALSE));
    ASSERT_TRUE(WaitUntilStale(first));
    const int second = FSOUND_PlaySoundEx(FSOUND_FREE, sample_, nullptr, TRUE);
    ASSERT_GT(second, 0);
    EXPECT_NE(second, first);
    EXPECT_FALSE(FSOUND_SetPaused(first, FALSE));
    EXPECT_TRUE(FSOUND_3D_SetAttributes(second, kOrigin, kOrigin));

    // Freeing the sample ends its channels; freeing it twice is harmless.
    FSOUND_Sample_Free(sample_);
    EXPECT_FALSE(FSOUND_SetPaused(second, FALSE));
    FSOUND_Sample_Free(sample_);
    EXPECT_EQ(FSOUND_PlaySoundEx(FSOUND_FREE, sample_, nullptr, FALSE), -1);
    EXPECT_EQ(FSOUND_PlaySoundEx(FSOUND_FREE, nullptr, nullptr, FALSE), -1);
}

TEST_F(SoundLayer, PositionsThatAreNotNumbersNeverReachTheMixer)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const int channel = FSOUND_PlaySoundEx(FSOUND_FREE, sample_, nullptr, TRUE);
    const float good[3] = {1, 2, 3};
    ASSERT_TRUE(FSOUND_3D_SetAttributes(channel, good, kOrigin));
    const float bad[][3] = {{nan, 0, 0}, {0, inf, 0}, {0, 0, -inf}};
    for (const auto& p : bad)
        EXPECT_FALSE(FSOUND_3D_SetAttributes(channel, p, kOrigin));
    const FMODLAYER::sChannel* c = FMODLAYER::FindChannel(channel);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->position.x, 1);
    EXPECT_EQ(c->position.y, 2);
    EXPECT_EQ(c->position.z, 3);

    // A listener with a bad position or a frame without direction keeps
    // what it had.
    FaceAlongZ();
    const float badpos[3] = {nan, 0, 0};
    FSOUND_3D_Listener_SetAttributes(badpos, kOrigin, nan, 0, 1, 0, 1, 0);
    FSOUND_3D_Listener_SetAttributes(nullptr, nullptr, 0, 1, 0, 0, 1, 0);   // forward parallel to up
    const FMODLAYER::sListener& l = FMODLAYER::State().listener;
    EXPECT_EQ(l.position.x, 0);
    EXPECT_EQ(l.forward.z, 1);
    EXPECT_EQ(l.up.y, 1);

    FSOUND_3D_SetRolloffFactor(nan);
    EXPECT_EQ(FMODLAYER::State().rolloff, 1.0f);
    EXPECT_FALSE(FSOUND_Sample_SetMinMaxDistance(sample_, nan, 10));
    EXPECT_FALSE(FSOUND_Sample_SetMinMaxDistance(sample_, 0, 10));
    EXPECT_TRUE(FSOUND_Sample_SetMinMaxDistance(sample_, 30, 100000));
}

TEST(SoundSilent, WithoutADeviceEveryCallStillSucceeds)
{
    cScratch scratch;
    WriteTone(scratch.Path() / "tone.wav", 0.05);
    WriteTone(scratch.Path() / "music.wav", 0.05);
    cAudioDriver driver("no-such-driver");
    ASSERT_TRUE(FSOUND_Init(44100, 32, FSOUND_INIT_STREAM_FROM_MAIN_THREAD));
    EXPECT_TRUE(FMODLAYER::IsSilent());

    FSOUND_SAMPLE* sample = FSOUND_Sample_Load(FSOUND_UNMANAGED, (scratch.Path() / "tone.wav").c_str(), FSOUND_LOOP_OFF, 0, 0);
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(FSOUND_Sample_Load(FSOUND_UNMANAGED, (scratch.Path() / "missing.wav").c_str(), FSOUND_LOOP_OFF, 0, 0), nullptr);
    EXPECT_TRUE(FSOUND_Sample_SetMinMaxDistance(sample, 30, 100000));
    const int channel = FSOUND_PlaySoundEx(FSOUND_FREE, sample, nullptr, TRUE);
    ASSERT_GT(channel, 0);
    EXPECT_TRUE(FSOUND_3D_SetAttributes(channel, kOrigin, kOrigin));
    EXPECT_TRUE(FSOUND_SetPaused(channel, FALSE));
    EXPECT_TRUE(WaitUntilStale(channel, 1.0));

    FSOUND_STREAM* stream = FSOUND_Stream_Open((scratch.Path() / "music.wav").c_str(), FSOUND_NORMAL | FSOUND_LOOP_NORMAL | FSOUND_2D, 0, 0);
    ASSERT_NE(stream, nullptr);
    const int music = FSOUND_Stream_Play(FSOUND_FREE, stream);
    EXPECT_GT(music, 0);
    EXPECT_TRUE(FSOUND_SetPan(music, FSOUND_STEREOPAN));
    EXPECT_TRUE(FSOUND_SetVolume(music, 80));
    EXPECT_TRUE(FSOUND_Stream_Stop(stream));
    EXPECT_TRUE(FSOUND_Stream_Close(stream));
    EXPECT_FALSE(FSOUND_Stream_Close(stream));   // a second close is refused, not a double free
    FSOUND_Sample_Free(sample);
    FSOUND_Close();
}

// Mixing into a file with the disk driver, as fast as the machine goes, and
// measuring what came out of each speaker.
class SoundOnDisk : public ::testing::Test
{
protected:
    struct sEnergy
    {
        double left = 0, right = 0;
    };

    void SetUp() override
    {
        WriteTone(scratch_.Path() / "tone.wav", 0.1);
        output_ = (scratch_.Path() / "mix.raw").string();
        setenv("SDL_DISKAUDIOFILE", output_.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "0", 1);
    }
    void TearDown() override
    {
        unsetenv("SDL_DISKAUDIOFILE");
        unsetenv("SDL_DISKAUDIODELAY");
    }

    // Plays the tone once from `position` (started paused and unpaused, as
    // the weapons do, unless `unpause` is false) and returns the energy of
    // the whole output.
    sEnergy Measure(const float position[3], float min, float max, bool unpause = true)
    {
        cAudioDriver driver("disk");
        EXPECT_TRUE(FSOUND_Init(44100, 32, FSOUND_INIT_STREAM_FROM_MAIN_THREAD));
        EXPECT_FALSE(FMODLAYER::IsSilent());
        FSOUND_3D_SetRolloffFactor(1.0f);
        FaceAlongZ();
        FSOUND_SAMPLE* sample = FSOUND_Sample_Load(FSOUND_UNMANAGED, (scratch_.Path() / "tone.wav").c_str(), FSOUND_LOOP_OFF, 0, 0);
        EXPECT_NE(sample, nullptr);
        FSOUND_Sample_SetMinMaxDistance(sample, min, max);
        const int channel = FSOUND_PlaySoundEx(FSOUND_FREE, sample, nullptr, TRUE);
        FSOUND_3D_SetAttributes(channel, position, kOrigin);
        if (unpause) {
            FSOUND_SetPaused(channel, FALSE);
            EXPECT_TRUE(WaitUntilStale(channel));
        } else {
            for (int i = 0; i < 20; ++i) {
                FSOUND_Update();
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        FSOUND_Sample_Free(sample);
        FSOUND_Close();

        sEnergy e;
        std::ifstream in(output_, std::ios::binary);
        int16_t frame[2];
        while (in.read(reinterpret_cast<char*>(frame), sizeof frame)) {
            e.left += double(frame[0]) * frame[0];
            e.right += double(frame[1]) * frame[1];
        }
        return e;
    }

    cScratch scratch_;
    std::string output_;
};

TEST_F(SoundOnDisk, SourceOnTheRightIsLouderOnTheRight)
{
    const float right[3] = {10, 0, 0};
    const sEnergy e = Measure(right, 30, 1000);
    EXPECT_GT(e.right, 0.0);
    EXPECT_GT(e.right, 10.0 * e.left);
}

TEST_F(SoundOnDisk, PastMaxDistanceTheLevelIsTheModelsLevelAtMax)
{
    const float nearby[3] = {0, 0, 30};
    const float far[3] = {0, 0, 900};   // ten times the max distance
    const sEnergy full = Measure(nearby, 30, 90);
    const sEnergy held = Measure(far, 30, 90);
    ASSERT_GT(full.left, 0.0);
    // Gain at max is 30 / (30 + 60) = 1/3 (as amplitude); the mixer's
    // volume steps are 1/128.
    EXPECT_NEAR(std::sqrt(held.left / full.left), 1.0 / 3, 0.02);
    EXPECT_NEAR(std::sqrt(held.right / full.right), 1.0 / 3, 0.02);
}

TEST_F(SoundOnDisk, PausedChannelIsSilentUntilUnpaused)
{
    const float ahead[3] = {0, 0, 10};
    const sEnergy paused = Measure(ahead, 30, 1000, false);
    EXPECT_EQ(paused.left + paused.right, 0.0);
    const sEnergy played = Measure(ahead, 30, 1000, true);
    EXPECT_GT(played.left, 0.0);
}
