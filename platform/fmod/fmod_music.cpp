// Streams and songs. SDL2_mixer has one music slot; whichever stream or song
// plays last holds it.
#include "platform/fmod/fmod_layer.h"

using namespace FMODLAYER;

namespace {

// Module and MIDI files are what the song loader takes; everything else
// is opened as a stream by the game.
bool IsSongType(Mix_MusicType type)
{
    // Only module and MIDI types count as songs; any other file that loads is refused by
    // FMUSIC_LoadSong.
    return type == MUS_MOD || type == MUS_MID;
}

// Silent mode has no mixer to report the type, so the extension stands in for IsSongType: the text
// after the last dot is compared lowercased (ASCII only), so "music/Title.XM" matches .xm while
// "dir.v2/track" has its dot before a slash and fails.
bool HasSongExtension(const std::string& path)
{
    static const char* const kExtensions[] = {".mod", ".s3m", ".xm", ".it", ".mid", ".midi", ".rmi"};
    const std::string::size_type dot = path.rfind('.');
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos)
        return false;
    std::string ext = path.substr(dot);
    for (char& ch : ext)
        ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
    for (const char* e : kExtensions)
        if (ext == e)
            return true;
    return false;
}

void ApplySongVolume(const FMUSIC_MODULE* mod)
{
    // Scales 0 to 256 onto 0 to MIX_MAX_VOLUME with integer division: with MIX_MAX_VOLUME 128, 256
    // gives 128 and 100 gives 50.
    if (!State().silent)
        Mix_VolumeMusic(mod->mastervolume * MIX_MAX_VOLUME / 256);
}

} // namespace

// Offset and length are ignored; in silent mode only a readable file is required and the stream
// keeps a null music pointer.
FSOUND_STREAM* FSOUND_Stream_Open(const char* name, unsigned int mode, int, int)
{
    if (!name)
        return nullptr;
    sState& s = State();
    const std::string path = NativePath(name);
    Mix_Music* music = nullptr;
    if (s.silent) {
        if (!FileReadable(path))
            return nullptr;
    } else {
        music = Mix_LoadMUS(path.c_str());
        if (!music)
            return nullptr;
    }
    // Without FSOUND_LOOP_NORMAL the stream plays once.
    FSOUND_STREAM* stream = new FSOUND_STREAM{music, (mode & FSOUND_LOOP_NORMAL) != 0};
    s.streams.insert(stream);
    return stream;
}

// The channel argument is ignored: a stream always goes to the music slot, which is emptied first,
// so a failed Mix_PlayMusic leaves nothing playing and playingstream unset.
int FSOUND_Stream_Play(int, FSOUND_STREAM* stream)
{
    sState& s = State();
    if (!stream || !s.streams.count(stream))
        return -1;
    StopMusicSlot();
    if (!s.silent && Mix_PlayMusic(stream->music, stream->loop ? -1 : 1) != 0)
        return -1;
    s.playingstream = stream;
    // The handle names the music slot with the slot's current generation, not a sample channel.
    return MakeHandle(s.musicgeneration, kMusicIndex);
}

signed char FSOUND_Stream_Stop(FSOUND_STREAM* stream)
{
    sState& s = State();
    if (!stream || !s.streams.count(stream))
        return FALSE;
    // Stopping a stream that does not hold the slot changes nothing and still succeeds.
    if (s.playingstream == stream)
        StopMusicSlot();
    return TRUE;
}

signed char FSOUND_Stream_Close(FSOUND_STREAM* stream)
{
    sState& s = State();
    if (!stream || !s.streams.count(stream))
        return FALSE;
    // The slot is stopped before the music is freed so the mixer never holds freed music; a second
    // Close finds the pointer gone from the set and returns FALSE.
    if (s.playingstream == stream)
        StopMusicSlot();
    if (stream->music)
        Mix_FreeMusic(stream->music);
    s.streams.erase(stream);
    delete stream;
    return TRUE;
}

FMUSIC_MODULE* FMUSIC_LoadSong(const char* name)
{
    if (!name)
        return nullptr;
    sState& s = State();
    const std::string path = NativePath(name);
    Mix_Music* music = nullptr;
    if (s.silent) {
        if (!HasSongExtension(path) || !FileReadable(path))
            return nullptr;
    } else {
        music = Mix_LoadMUS(path.c_str());
        if (!music)
            return nullptr;
        // A loadable file of another type is freed and refused, leaving it to FSOUND_Stream_Open.
        if (!IsSongType(Mix_GetMusicType(music))) {
            Mix_FreeMusic(music);
            return nullptr;
        }
    }
    // Songs start at full master volume, 256.
    FMUSIC_MODULE* mod = new FMUSIC_MODULE{music, 256};
    s.songs.insert(mod);
    return mod;
}

signed char FMUSIC_PlaySong(FMUSIC_MODULE* mod)
{
    sState& s = State();
    if (!mod || !s.songs.count(mod))
        return FALSE;
    StopMusicSlot();
    if (!s.silent) {
        // The volume reaches the mixer before the song starts; songs always loop (-1).
        ApplySongVolume(mod);
        if (Mix_PlayMusic(mod->music, -1) != 0)
            return FALSE;
    }
    s.playingsong = mod;
    return TRUE;
}

signed char FMUSIC_StopSong(FMUSIC_MODULE* mod)
{
    sState& s = State();
    if (!mod || !s.songs.count(mod))
        return FALSE;
    if (s.playingsong == mod)
        StopMusicSlot();
    return TRUE;
}

signed char FMUSIC_FreeSong(FMUSIC_MODULE* mod)
{
    sState& s = State();
    if (!mod || !s.songs.count(mod))
        return FALSE;
    if (s.playingsong == mod)
        StopMusicSlot();
    if (mod->music)
        Mix_FreeMusic(mod->music);
    s.songs.erase(mod);
    delete mod;
    return TRUE;
}

signed char FMUSIC_SetMasterVolume(FMUSIC_MODULE* mod, int volume)
{
    sState& s = State();
    if (!mod || !s.songs.count(mod))
        return FALSE;
    // Clamped, so 300 becomes 256 and -4 becomes 0; the mixer hears it only while this song holds
    // the slot, otherwise it takes effect at the next FMUSIC_PlaySong.
    mod->mastervolume = volume < 0 ? 0 : volume > 256 ? 256 : volume;
    if (s.playingsong == mod)
        ApplySongVolume(mod);
    return TRUE;
}

// Reverb has no counterpart in the mixer; the song plays dry.
void FMUSIC_SetReverb(signed char) {}
