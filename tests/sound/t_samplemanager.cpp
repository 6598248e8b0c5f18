/*
 * Checks the sample cache's lookup rules. GetSample loads a file once and then hands back the same
 * FMOD sample for that exact name string. A name that fails to load is not remembered, so it is
 * tried again on every request. Destroying the cache frees every sample it loaded, as FMOD's own
 * sample list shows. The fixture starts FMOD before each test and closes it after, so each cache
 * built inside a test body is destroyed while FMOD is still open.
 */
#include <gtest/gtest.h>
#include "Client/sound/s_samplemanager.h"
#include "platform/fmod/fmod.h"
#include "platform/fmod/fmod_layer.h"
#include "sound_fixture.h"

using namespace SOUNDTEST;

class SampleManager : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every test needs a running FMOD, since GetSample returns FMOD samples; the test stops
        // here if FMOD cannot start.
        ASSERT_TRUE(FSOUND_Init(44100, 32, FSOUND_INIT_STREAM_FROM_MAIN_THREAD));
    }
    // TearDown runs after the test body's locals are gone, so each cache frees its samples before
    // FMOD is closed.
    void TearDown() override { FSOUND_Close(); }

    cScratch scratch_;
    // work_ is built from scratch_'s path, so it must stay declared after scratch_: members are
    // initialised in declaration order.
    cWorkIn work_{scratch_.Path()};
    cAudioDriver driver_{"dummy"};   // a real mixer, whatever the environment says
};

TEST_F(SampleManager, EachNameIsLoadedOnceAndKept)
{
    WriteTone("data/sound/a.wav", 0.05);
    SOUND::cSampleManager samples;
    FSOUND_SAMPLE* first = samples.GetSample("data\\sound\\a.wav");
    ASSERT_NE(first, nullptr);
    // Kept, not read again: the file can go and the same sample comes back.
    std::filesystem::remove("data/sound/a.wav");
    EXPECT_EQ(samples.GetSample("data\\sound\\a.wav"), first);
}

TEST_F(SampleManager, SpellingsOfOneFileAreDifferentNames)
{
    WriteTone("data/sound/a.wav", 0.05);
    SOUND::cSampleManager samples;
    FSOUND_SAMPLE* backslashed = samples.GetSample("data\\sound\\a.wav");
    FSOUND_SAMPLE* slashed = samples.GetSample("data/sound/a.wav");
    ASSERT_NE(backslashed, nullptr);
    ASSERT_NE(slashed, nullptr);
    // Both spellings load, yet each gets its own sample: the cache keys on the string as given,
    // not on the file it names.
    EXPECT_NE(backslashed, slashed);
}

TEST_F(SampleManager, MissingFileIsTriedAgainOnEveryRequest)
{
    SOUND::cSampleManager samples;
    EXPECT_EQ(samples.GetSample("data\\sound\\late.wav"), nullptr);
    // The failed load is not cached as null: the second request tries the file again, and so does
    // the third once the file exists.
    EXPECT_EQ(samples.GetSample("data\\sound\\late.wav"), nullptr);
    WriteTone("data/sound/late.wav", 0.05);
    EXPECT_NE(samples.GetSample("data\\sound\\late.wav"), nullptr);
}

// The cache owns its samples: they are freed with it (FMOD closes after the
// cache at shut-down), also while a channel still plays one.
TEST_F(SampleManager, DestructionFreesEverySample)
{
    WriteTone("data/sound/a.wav", 0.05);
    WriteTone("data/sound/b.wav", 0.05);
    {
        SOUND::cSampleManager samples;
        ASSERT_NE(samples.GetSample("data\\sound\\a.wav"), nullptr);
        FSOUND_SAMPLE* b = samples.GetSample("data\\sound\\b.wav");
        ASSERT_NE(b, nullptr);
        // A failed name adds nothing to FMOD's sample list, so the count below is 2 for the two
        // loaded files.
        EXPECT_EQ(samples.GetSample("data\\sound\\missing.wav"), nullptr);
        // Playing b on a free channel does not stop the cache from freeing it when the scope ends.
        EXPECT_GT(FSOUND_PlaySoundEx(FSOUND_FREE, b, nullptr, FALSE), 0);
        EXPECT_EQ(FMODLAYER::State().samples.size(), 2u);
    }
    EXPECT_TRUE(FMODLAYER::State().samples.empty());
}

TEST_F(SampleManager, GeneratedWeaponSamplesLoad)
{
    cWorkIn run(KESTRELON_RUN_DIR);
    SOUND::cSampleManager samples;
    // Each generated sound must both load and start on a free channel; the test requires a channel
    // number above zero.
    for (const char* name : {"data\\sound\\forcefld.wav", "data\\sound\\missile1.wav"}) {
        FSOUND_SAMPLE* sample = samples.GetSample(name);
        ASSERT_NE(sample, nullptr) << name;
        const int channel = FSOUND_PlaySoundEx(FSOUND_FREE, sample, nullptr, FALSE);
        EXPECT_GT(channel, 0) << name;
    }
}
