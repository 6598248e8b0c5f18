/*
 * Tests of how the music player picks files under data/music and steps through them, checked
 * through Files(), Current(), Play, OnKey and the sound layer's State(). The fixture starts the
 * layer on the dummy driver inside a fresh scratch folder, and every test lays out its files
 * before building cMusic, so the player sees the finished tree.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include "Client/sound/s_music.h"
#include "platform/fmod/fmod.h"
#include "platform/fmod/fmod_layer.h"
#include "sound_fixture.h"

using namespace SOUNDTEST;

namespace {
// OnKey moves only on kPress; the cases below expect kRelease to change nothing.
const DWORD kPress = 0;
const DWORD kRelease = 2;
}

class Music : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FSOUND_Init(44100, 32, FSOUND_INIT_STREAM_FROM_MAIN_THREAD));
    }
    void TearDown() override { FSOUND_Close(); }

    // Takes the list by value and sorts the copy, for tests where the file system's listing order
    // is not fixed.
    std::vector<std::string> Sorted(std::vector<std::string> v)
    {
        std::sort(v.begin(), v.end());
        return v;
    }

    // Members are built in this order, so the scratch folder exists before work_ enters it and the
    // driver is chosen before SetUp calls FSOUND_Init; they are destroyed in reverse after
    // TearDown has closed the layer.
    cScratch scratch_;
    cWorkIn work_{scratch_.Path()};
    cAudioDriver driver_{"dummy"};   // a real mixer, whatever the environment says
};

TEST_F(Music, RecognisesTheMusicExtensions)
{
    // The folder exists but holds no music; the text file only keeps it in place.
    WriteText("data/music/keep-folder-empty.txt", "");
    SOUND::cMusic music;
    // Extensions are compared without regard to case; a name starting with a dot is refused even
    // when its extension is known, and so is a name with nothing after its last dot.
    struct { const char* name; bool music; } cases[] = {
        {"a.mp3", true}, {"A.MP3", true}, {"song.Mid", true}, {"x.midi", true}, {"y.sgt", true},
        {"z.xm", true}, {"w.aiff", true}, {"many.dots.ogg", true},
        {"b.mp2", true}, {"c.wav", true}, {"d.mod", true}, {"e.s3m", true}, {"f.IT", true}, {"g.rmi", true},
        {"h.aif", false}, {"i.flac", false}, {"j.mpeg", false}, {"k.ogg.txt", false}, {"l.", false},
        {".x.mp3", false}, {".mp3", false}, {"noext", false}, {"a.mp", false}, {"a.mp3x", false},
        {"a.txt", false}, {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(music.IsMusicFile(c.name), c.music) << c.name;
}

TEST_F(Music, WalkFindsMusicInNestedAndLinkedFolders)
{
    WriteTone("data/music/top.wav", 0.05);
    WriteText("data/music/readme.txt", "not music");
    WriteText("data/music/noext", "not music");
    WriteText("data/music/sub/b.OGG", "x");
    WriteText("data/music/sub/deeper/c.mod", "x");
    WriteText("data/music/.hidden/d.mp3", "x");
    WriteText("data/music/.e.mp3", "x");
    // A folder kept elsewhere and linked in is scanned like any other.
    WriteText("library/albums/f.xm", "x");
    // A link's target is relative to the link's own folder, so this resolves to library/albums at
    // the top of the scratch folder.
    std::filesystem::create_directory_symlink("../../library/albums", "data/music/albums");

    SOUND::cMusic music;
    const std::vector<std::string> expected = {"data\\music\\albums\\f.xm", "data\\music\\sub\\b.OGG",
                                               "data\\music\\sub\\deeper\\c.mod", "data\\music\\top.wav"};
    EXPECT_EQ(Sorted(music.Files()), expected);
}

// A link back up the tree is followed too; the depth limit ends the walk.
TEST_F(Music, LinkCycleEndsAtTheDepthLimit)
{
    WriteText("data/music/sub/a.mp3", "x");
    // The link points back to data/music, so sub/loop/sub is sub again.
    std::filesystem::create_directory_symlink("..", "data/music/sub/loop");

    SOUND::cMusic music;
    // The file of "sub", then of "sub/loop/sub" and so on, while the folder
    // is at most 16 below the top.
    std::vector<std::string> expected;
    std::string folder = "data\\music\\sub\\";
    // Each loop\sub pair adds two levels, giving depths 1, 3, ..., 15: eight copies of a.mp3, with
    // depth 17 already past the limit.
    for (int depth = 1; depth <= 16; depth += 2, folder += "loop\\sub\\")
        expected.push_back(folder + "a.mp3");
    EXPECT_EQ(Sorted(music.Files()), expected);
}

// Files come in the order the file system lists them, and a folder's files
// are taken where the folder is met (depth first), before the entries that
// follow it.
TEST_F(Music, WalkKeepsTheFileSystemOrderDepthFirst)
{
    for (const char* name : {"a.mp3", "m.mp3", "z.mp3", "one/b.mp3", "one/y.mp3", "one/two/c.mp3", "one/two/x.mp3",
                             "three/d.mp3"})
        WriteText(std::string("data/music/") + name, "x");

    std::vector<std::string> expected;
    // Builds the expected list in directory_iterator's own order, descending into a folder as soon
    // as it is met.
    std::function<void(const std::filesystem::path&, const std::string&)> walk =
        [&](const std::filesystem::path& folder, const std::string& prefix) {
            for (const auto& entry : std::filesystem::directory_iterator(folder)) {
                const std::string name = entry.path().filename().string();
                if (entry.is_directory())
                    walk(entry.path(), prefix + name + "\\");
                else
                    expected.push_back(prefix + name);
            }
        };
    walk("data/music", "data\\music\\");
    // Guards the walk itself: all eight written files must be found before the player's list is
    // compared.
    ASSERT_EQ(expected.size(), 8u);

    SOUND::cMusic music;
    EXPECT_EQ(music.Files(), expected);
}

TEST_F(Music, DeepTreeIsCutOff)
{
    std::string folder = "data/music";
    // Forty nested folders lie far past the depth limit, while shallow.mp3 sits one level down and
    // is still found.
    for (int i = 0; i < 40; ++i)
        folder += "/d";
    WriteText(folder + "/deep.mp3", "x");
    WriteText("data/music/d/shallow.mp3", "x");
    SOUND::cMusic music;
    EXPECT_EQ(music.Files(), std::vector<std::string>{"data\\music\\d\\shallow.mp3"});
}

TEST_F(Music, NoMusicFolderMeansSilenceAndKeysDoNothing)
{
    SOUND::cMusic music;
    EXPECT_TRUE(music.Files().empty());
    // With an empty list every index is out of range, including 0.
    EXPECT_FALSE(music.Play(0));
    EXPECT_FALSE(music.Play(-1));
    music.OnKey(SOUND::cMusic::kActionNext, kPress);
    music.OnKey(SOUND::cMusic::kActionPrevious, kPress);
    EXPECT_EQ(music.Current(), 0);
    EXPECT_TRUE(FMODLAYER::State().streams.empty());
}

TEST_F(Music, KeysMoveThroughTheFilesAndWrapAround)
{
    for (const char* name : {"a.wav", "b.wav", "c.wav"})
        WriteTone(std::string("data/music/") + name, 0.05);
    SOUND::cMusic music;
    ASSERT_EQ(music.Files().size(), 3u);
    // With three files, Next from 2 wraps to 0 and Previous from 0 wraps to 2.
    struct { INT from; DWORD action; DWORD state; INT to; } cases[] = {
        {2, SOUND::cMusic::kActionNext, kPress, 0},
        {0, SOUND::cMusic::kActionPrevious, kPress, 2},
        {0, SOUND::cMusic::kActionNext, kPress, 1},
        {1, SOUND::cMusic::kActionNext, kRelease, 1},      // releases are ignored
        {1, SOUND::cMusic::kActionPrevious, kRelease, 1},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(music.Play(c.from));
        music.OnKey(c.action, c.state);
        EXPECT_EQ(music.Current(), c.to) << c.from << " action " << c.action << " state " << c.state;
        // Switching tracks closes the old stream, so exactly one stays open.
        EXPECT_EQ(FMODLAYER::State().streams.size(), 1u);
    }
}

TEST_F(Music, UnplayableFileStopsTheOldTrackAndTheNextKeyMovesOn)
{
    WriteTone("data/music/a.wav", 0.05);
    WriteText("data/music/b.sgt", "not a segment the mixer knows");
    SOUND::cMusic music;
    ASSERT_EQ(music.Files().size(), 2u);
    // Which index holds the good file depends on the listing order.
    const INT good = music.Files()[0] == "data\\music\\a.wav" ? 0 : 1;
    const INT bad = 1 - good;

    ASSERT_TRUE(music.Play(good));
    EXPECT_NE(FMODLAYER::State().playingstream, nullptr);
    // Play fails on the bad file yet Current still moves to it, so the next key steps on from
    // there; with two files Next wraps back to the good one.
    EXPECT_FALSE(music.Play(bad));
    EXPECT_EQ(music.Current(), bad);
    // The old stream is closed and forgotten; nothing plays.
    EXPECT_TRUE(FMODLAYER::State().streams.empty());
    EXPECT_EQ(FMODLAYER::State().playingstream, nullptr);

    music.OnKey(SOUND::cMusic::kActionNext, kPress);
    EXPECT_EQ(music.Current(), good);
    EXPECT_NE(FMODLAYER::State().playingstream, nullptr);
}

TEST_F(Music, GeneratedMusicPlaysAsAStream)
{
    // run returns to the scratch folder before the fixture's work_ returns to where the test
    // began; building cMusic alone is expected to leave a stream playing.
    cWorkIn run(KESTRELON_RUN_DIR);
    SOUND::cMusic music;
    ASSERT_FALSE(music.Files().empty());
    EXPECT_NE(FMODLAYER::State().playingstream, nullptr);
}
