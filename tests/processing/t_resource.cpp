/*
 * Tests for PROCESSING::cResource's shutdown and window creation. The first test gives every
 * shared member a tracker that records its name when its last owner lets go. It then deletes the
 * resource and checks the release order, that g_resource is cleared, and that the config is saved
 * to settings.cfg with owner-only permissions, all inside a folder of its own. The second builds a
 * fresh resource for each case from parsed settings text and checks the window size
 * CreateGameWindow picks.
 */
#include <gtest/gtest.h>
#include <boost/shared_ptr.hpp>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include "Client/fileio/f_config.h"
#include "Client/processing/p_resource.h"
#include "Client/window/w_window.h"

namespace {

// Names in the order the trackers' deleters ran; cleared at the start of the test that reads it.
std::vector<std::string> g_released;

// A member that holds nothing but notes when it is released: an empty
// pointer sharing ownership of a token whose deleter records the name.
template <class T>
void Track(boost::shared_ptr<T>& member, const char* name)
{
    // A shared_ptr given a deleter calls it even for a null pointer, so the name is recorded when
    // the last owner goes.
    boost::shared_ptr<void> token(static_cast<void*>(nullptr), [name](void*) { g_released.push_back(name); });
    // The aliasing constructor shares token's count but stores null; once token leaves scope,
    // member is the only owner, so its release alone fires the deleter.
    member = boost::shared_ptr<T>(token, static_cast<T*>(nullptr));
}

} // namespace

TEST(Resource, ShutDownReleasesInOrderAndSavesSettingsLast)
{
    // settings.cfg is written in the working folder: use one of our own, as
    // other test programs run beside this one.
    const char* folder = "t_resource_run";
    ::mkdir(folder, 0700);
    // Asserted so that a failed change of folder stops the test before anything is written in the
    // wrong place.
    ASSERT_EQ(::chdir(folder), 0);
    const char* settings = "settings.cfg";
    // A leftover file would let the Load below pass even if the destructor wrote nothing.
    std::remove(settings);
    g_released.clear();
    // Allocated on the heap so that the destructor runs at the delete below, after every member is
    // tracked.
    auto* resource = new PROCESSING::cResource();
    EXPECT_EQ(resource->quit_, 0);
    EXPECT_EQ(resource->gameclock_, 0u);
    EXPECT_EQ(resource->state_, nullptr);
    // Set by hand so the check after the delete shows that the destructor clears it.
    PROCESSING::g_resource = resource;

    Track(resource->log_, "log");
    Track(resource->processor_, "scheduler");
    Track(resource->loadinit_, "loading screen");
    Track(resource->timer_, "frame timer");
    Track(resource->keycontrol_, "key control");
    Track(resource->directinput_, "input");
    Track(resource->console_, "console");
    Track(resource->guimanager_, "gui manager");
    Track(resource->pointer_, "pointer");
    Track(resource->render_, "renderer");
    Track(resource->ortho_, "overlay");
    Track(resource->particles_, "particles");
    Track(resource->vertexbuffers_, "vertex buffers");
    Track(resource->enumeration_, "enumeration");
    Track(resource->models_, "models");
    Track(resource->shaders_, "shaders");
    Track(resource->fonts_, "fonts");
    Track(resource->perlin_, "perlin");
    Track(resource->connection_, "connection");
    Track(resource->parser_, "parser");
    Track(resource->samples_, "samples");
    Track(resource->music_, "music");
    Track(resource->objectlist_, "catalogue");
    Track(resource->window_, "window");
    Track(resource->loader_, "launcher");
    // A real config, holding one value, so that the destructor has something to write and the
    // reload can find it.
    resource->config_.reset(new FILEIO::cConfig());
    resource->config_->SetString("login username", "pilot");

    delete resource;

    // The release order the destructor must keep, which differs from the order the members were
    // set above.
    const std::vector<std::string> expected = {
        "loading screen", "launcher", "overlay", "pointer", "parser", "connection", "input", "models",
        "music", "enumeration", "window", "frame timer", "console", "key control", "perlin", "catalogue",
        "scheduler", "gui manager", "samples", "shaders", "particles", "fonts", "vertex buffers", "renderer",
        "log"};
    EXPECT_EQ(g_released, expected);
    EXPECT_EQ(PROCESSING::g_resource, nullptr);

    FILEIO::cConfig saved;
    ASSERT_TRUE(saved.Load(settings));
    std::string name;
    EXPECT_TRUE(saved.GetString("login username", &name));
    EXPECT_EQ(name, "pilot");
    struct stat info {};
    ASSERT_EQ(::stat(settings, &info), 0);
    // Only the permission bits are compared: read and write for the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    std::remove(settings);
    // Back to the parent first, since rmdir removes only an empty folder that is not the working
    // one.
    ASSERT_EQ(::chdir(".."), 0);
    ::rmdir(folder);
}

TEST(Resource, GameWindowTakesTheSizeAsWritten)
{
    // Any size a window can have is used, small ones too; a size no window
    // can have gives the default.
    struct sCase {
        const char* settings;
        DWORD width, height;
    };
    // 300x200 and 1x1 are taken as written; 0 and 16385 are out of range, and -640 and 480.0 are
    // not plain positive integers, so each of those cases falls back to 800x600.
    const sCase cases[] = {
        {"", 800, 600},
        {"window width = 300\r\nwindow height = 200\r\n", 300, 200},
        {"window width = 1\r\nwindow height = 1\r\n", 1, 1},
        {"window width = 0\r\nwindow height = 16385\r\n", 800, 600},
        {"window width = -640\r\nwindow height = 480.0\r\n", 800, 600},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.settings);
        PROCESSING::cResource resource;
        resource.config_.reset(new FILEIO::cConfig());
        resource.config_->Parse(c.settings, false);
        resource.CreateGameWindow(nullptr);
        resource.config_.reset();   // no settings.cfg from a test
        ASSERT_TRUE(resource.window_);
        EXPECT_NE(resource.window_->GetHandle(), nullptr);
        EXPECT_EQ(resource.window_->GetWidth(), c.width);
        EXPECT_EQ(resource.window_->GetHeight(), c.height);
    }
}
