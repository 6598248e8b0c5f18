/*
 * Collects playable files by walking the music folder tree once at construction, then plays one at
 * a time through FMOD. Each file is first tried as a module song and, if that load fails, opened
 * as a looping stream. StopTrack releases whichever handle is live before the next load, and
 * ApplyVolume sends the volume to whichever one is playing. The next and previous keys step
 * through the list and wrap at both ends. RegisterKeys must run again after anything clears the
 * key bindings.
 */
#include "Client/sound/s_music.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include "Client/processing/p_log.h"
#include "Client/processing/p_resource.h"
#include "Client/userinterface/u_keycontrol.h"

namespace SOUND {

namespace {

const char* const kMusicPattern = "data\\music\\*";

// The walk must end on any tree, also one whose links lead back up: a deep
// or huge tree is cut off rather than stalling start-up.
const int kMaxScanDepth = 16;
const std::size_t kMaxScanEntries = 20000;

// Only ASCII letters are folded, so ".MP3" matches ".mp3"; strings of different lengths never
// match.
bool EqualNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char x = (a[i] >= 'A' && a[i] <= 'Z') ? a[i] - 'A' + 'a' : a[i];
        const char y = (b[i] >= 'A' && b[i] <= 'Z') ? b[i] - 'A' + 'a' : b[i];
        if (x != y)
            return false;
    }
    return true;
}

// Turns the stored backslash form into forward slashes for std::filesystem, so "data\music\"
// becomes "data/music/". An empty folder, from a pattern without a backslash, means the current
// directory.
std::string NativeFolder(const std::string& folder)
{
    std::string native = folder;
    for (char& c : native)
        if (c == '\\')
            c = '/';
    return native.empty() ? std::string("./") : native;
}

} // namespace

cMusic::cMusic()
    : song_(nullptr), stream_(nullptr),
      extensions_{".mp3", ".mp2", ".wav", ".mid", ".midi", ".mod", ".s3m",
                  ".it", ".ogg", ".aiff", ".rmi", ".sgt", ".xm"},
      volume_(80), channel_(0), current_(0)
{
    ScanFolder(kMusicPattern);
    // With no files found, nothing plays and both handles stay null; otherwise the modulo keeps
    // the random index within 0..size-1.
    if (!files_.empty())
        Play(std::rand() % static_cast<INT>(files_.size()));
}

cMusic::~cMusic()
{
    StopTrack();
}

void cMusic::StopTrack()
{
    // Both handles are cleared at once: a track that fails to load next must
    // not leave a freed handle behind for the destructor or the next Play.
    if (song_) {
        FMUSIC_StopSong(song_);
        FMUSIC_FreeSong(song_);
        song_ = nullptr;
    } else if (stream_) {
        FSOUND_Stream_Stop(stream_);
        FSOUND_Stream_Close(stream_);
        stream_ = nullptr;
    }
}

bool cMusic::Play(INT index)
{
    if (index < 0 || index >= static_cast<INT>(files_.size()))
        return false;
    // current_ is set before the load, so a file that fails still moves the position and the next
    // key press steps on from it.
    current_ = index;
    StopTrack();

    const std::string& file = files_[index];
    song_ = FMUSIC_LoadSong(file.c_str());
    if (song_) {
        FMUSIC_PlaySong(song_);
        FMUSIC_SetReverb(1);
    } else {
        // Opened to loop, so the stream repeats until another file is chosen.
        stream_ = FSOUND_Stream_Open(file.c_str(), FSOUND_NORMAL | FSOUND_LOOP_NORMAL | FSOUND_2D, 0, 0);
        if (!stream_) {
            PROCESSING::LogLine(__FILE__, __LINE__, "Could not play music file " + file, 0);
            return false;
        }
        // The channel is kept because ApplyVolume sets a stream's volume per channel.
        channel_ = FSOUND_Stream_Play(FSOUND_FREE, stream_);
        FSOUND_SetPan(channel_, FSOUND_STEREOPAN);
    }
    ApplyVolume();
    return true;
}

void cMusic::ApplyVolume()
{
    if (song_)
        FMUSIC_SetMasterVolume(song_, volume_);
    else if (stream_)
        FSOUND_SetVolume(channel_, volume_);
}

bool cMusic::IsMusicFile(const std::string& name) const
{
    // Names starting with '.' never count. The extension runs from the last dot, so
    // "song.backup.ogg" matches ".ogg".
    if (name.empty() || name[0] == '.')
        return false;
    const std::string::size_type dot = name.rfind('.');
    if (dot == std::string::npos)
        return false;
    const std::string extension = name.substr(dot);
    for (const std::string& e : extensions_)
        if (EqualNoCase(extension, e))
            return true;
    return false;
}

void cMusic::ScanFolder(const std::string& pattern)
{
    // One budget serves the whole recursion: every entry seen anywhere in the tree, folder or
    // file, uses one of the 20000.
    std::size_t budget = kMaxScanEntries;
    const std::string::size_type slash = pattern.rfind('\\');
    // The folder keeps its trailing backslash: "data\music\*" gives "data\music\".
    Scan(slash == std::string::npos ? std::string() : pattern.substr(0, slash + 1), 0, budget);
}

void cMusic::Scan(const std::string& folder, int depth, std::size_t& budget)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::directory_iterator it(NativeFolder(folder), ec);
    if (ec) {
        // A missing top folder simply means no music.
        if (depth > 0)
            PROCESSING::LogLine(__FILE__, __LINE__, "Could not read music folder " + folder, 0);
        return;
    }
    // An error while advancing ends the loop and is logged below instead of throwing.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        if (budget == 0) {
            PROCESSING::LogLine(__FILE__, __LINE__, "Too many entries below the music folder; the rest is skipped", 0);
            return;
        }
        --budget;
        const std::string name = it->path().filename().string();
        // A link to a folder is a folder: is_directory follows it.
        std::error_code statusec;
        // A status error leaves isdirectory false, so the entry is then judged by its name as a
        // possible music file.
        const bool isdirectory = it->is_directory(statusec);
        if (isdirectory) {
            if (name.empty() || name[0] == '.')
                continue;
            // The top folder is depth 0, so folders down to depth 16 are read; one that would be
            // depth 17 is logged and skipped.
            if (depth + 1 > kMaxScanDepth) {
                PROCESSING::LogLine(__FILE__, __LINE__, "Music folder nested too deep, skipped: " + folder + name, 0);
                continue;
            }
            // Subfolder paths keep the backslash form, so a stored file looks like
            // "data\music\sub\x.ogg".
            Scan(folder + name + "\\", depth + 1, budget);
            continue;
        }
        if (IsMusicFile(name))
            files_.push_back(folder + name);
    }
    if (ec)
        PROCESSING::LogLine(__FILE__, __LINE__, "Could not read all of music folder " + folder, 0);
}

void cMusic::RegisterKeys()
{
    PROCESSING::cResource* resource = PROCESSING::g_resource;
    if (!resource || !resource->keycontrol_)
        return;
    resource->keycontrol_->Bind(USERINTERFACE::sKeyBinding(this, kKeyNext, kActionNext));
    resource->keycontrol_->Bind(USERINTERFACE::sKeyBinding(this, kKeyPrevious, kActionPrevious));
}

bool cMusic::OnKey(DWORD action, DWORD state)
{
    // Only key state 0 changes the track; any other state is ignored.
    if (state != 0 || files_.empty())
        return false;
    const INT count = static_cast<INT>(files_.size());
    // With 5 files, next from 4 plays 0 and previous from 0 plays 4.
    if (action == kActionNext)
        Play(current_ + 1 >= count ? 0 : current_ + 1);
    else if (action == kActionPrevious)
        Play(current_ - 1 < 0 ? count - 1 : current_ - 1);
    return false;
}

} // namespace SOUND
