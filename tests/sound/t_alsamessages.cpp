#include <gtest/gtest.h>
#include <dlfcn.h>
#include "platform/fmod/fmod.h"
#include "platform/fmod/fmod_alsamessages.h"
#include "platform/fmod/fmod_layer.h"
#include "sound_fixture.h"

using FMODLAYER::cAlsaMessages;

namespace {

// Asks libasound for a device that does not exist: it always complains.
bool OpenMissingDevice(void* library)
{
    using tOpen = int (*)(void**, const char*, int, int);
    auto open = reinterpret_cast<tOpen>(dlsym(library, "snd_pcm_open"));
    if (!open)
        return false;
    void* pcm = nullptr;
    EXPECT_NE(open(&pcm, "kestrelon_no_such_device", 0, 0), 0);
    return true;
}

} // namespace

// While the device is opened the library's lines are held, not printed;
// released they reach standard error, and afterwards the library prints
// for itself again.
TEST(AlsaMessages, HeldWhileOpeningThenReleasedOrPrintedByTheLibrary)
{
    void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!library)
        GTEST_SKIP() << "libasound is not installed";
    {
        cAlsaMessages alsa;
        testing::internal::CaptureStderr();
        ASSERT_TRUE(OpenMissingDevice(library));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        const auto held = alsa.Held();
        ASSERT_FALSE(held.empty());
        EXPECT_EQ(held.front().rfind("ALSA lib ", 0), 0u) << held.front();

        testing::internal::CaptureStderr();
        alsa.Release();
        EXPECT_NE(testing::internal::GetCapturedStderr().find(held.front()), std::string::npos);
        EXPECT_TRUE(alsa.Held().empty());
    }
    testing::internal::CaptureStderr();
    OpenMissingDevice(library);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("ALSA lib"), std::string::npos);
    // The library stays loaded, as the sound layer keeps it.
}

// Without a sound card the sound layer says so in its own line alone.
TEST(AlsaMessages, AMissingCardIsOneLineOfOurOwn)
{
    SOUNDTEST::cAudioDriver driver("alsa");
    testing::internal::CaptureStderr();
    FSOUND_Init(44100, 8, 0);
    const bool silent = FMODLAYER::IsSilent();
    FSOUND_Close();
    const std::string said = testing::internal::GetCapturedStderr();
    if (!silent)
        GTEST_SKIP() << "this machine has a sound device";
    EXPECT_EQ(said.find("ALSA lib"), std::string::npos) << said;
    EXPECT_NE(said.find("running silent"), std::string::npos) << said;
}
