// Set-up, shut-down, the per-frame update and the listener.
#include "platform/fmod/fmod_layer.h"
#include "platform/fmod/fmod_alsamessages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <SDL.h>
#include "platform/win32/w32_path.h"

namespace FMODLAYER {

sState& State()
{
    static sState state;
    return state;
}

bool IsSilent()
{
    return State().silent;
}

int MakeHandle(unsigned generation, int index)
{
    return static_cast<int>(((generation & 0x7FFFFFu) << 8) | static_cast<unsigned>(index));
}

sChannel* FindChannel(int handle)
{
    if (handle <= 0)
        return nullptr;
    const int index = handle & 0xFF;
    const unsigned generation = static_cast<unsigned>(handle) >> 8;
    sState& s = State();
    if (index >= static_cast<int>(s.channels.size()))
        return nullptr;
    sChannel& c = s.channels[index];
    if (!c.inuse || (c.generation & 0x7FFFFFu) != generation)
        return nullptr;
    return &c;
}

bool IsMusicHandle(int handle)
{
    sState& s = State();
    return handle > 0 && (handle & 0xFF) == kMusicIndex &&
           (static_cast<unsigned>(handle) >> 8) == (s.musicgeneration & 0x7FFFFFu) &&
           s.playingstream != nullptr;
}

void ReleaseChannel(int index)
{
    sState& s = State();
    sChannel& c = s.channels[index];
    if (c.started && !s.silent)
        Mix_HaltChannel(index);
    const unsigned generation = c.generation + 1;
    c = sChannel();
    // Generation 0 would make handle 0 possible for channel 0.
    c.generation = (generation & 0x7FFFFFu) ? generation : 1;
}

void StopMusicSlot()
{
    sState& s = State();
    if (!s.playingstream && !s.playingsong)
        return;
    if (!s.silent)
        Mix_HaltMusic();
    s.playingstream = nullptr;
    s.playingsong = nullptr;
    ++s.musicgeneration;
    if ((s.musicgeneration & 0x7FFFFFu) == 0)
        s.musicgeneration = 1;
}

std::string NativePath(const char* name)
{
    return W32_NativePath(name ? name : "");
}

bool FileReadable(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return in.good();
}

namespace {

// The gain and pan a 3-D channel should have now, applied to its mixer channel.
void ApplyChannelLevels(int index)
{
    sState& s = State();
    sChannel& c = s.channels[index];
    float gain = 1.0f;
    unsigned char left = 255, right = 255;
    if (c.sample->is3d) {
        const sGainPan gp = Compute3D(s.listener, c.position, c.sample->mindistance,
                                      c.sample->maxdistance, s.rolloff);
        gain = gp.gain;
        PanToLevels(gp.pan, left, right);
    } else if (c.pan != FSOUND_STEREOPAN) {
        PanToLevels((c.pan - 128) / 127.0f, left, right);
    }
    Mix_Volume(index, static_cast<int>(std::lround(gain * c.volume / 255.0f * MIX_MAX_VOLUME)));
    Mix_SetPanning(index, left, right);
}

} // namespace

// Starts mixing a channel that was handed out paused, with its levels already
// in place: the mixer drops a channel's effects when it stops, so they are
// set after the halt and before the play.
void StartChannel(int index)
{
    sState& s = State();
    sChannel& c = s.channels[index];
    c.started = true;
    c.startorder = ++s.startcounter;
    if (s.silent || !c.sample->chunk)
        return;
    Mix_HaltChannel(index);
    ApplyChannelLevels(index);
    // A refused play leaves the channel not playing: the next update frees it.
    Mix_PlayChannel(index, c.sample->chunk, c.sample->loop ? -1 : 0);
}

void UpdateChannelLevels(int index)
{
    ApplyChannelLevels(index);
}

void FreeAllSounds()
{
    sState& s = State();
    StopMusicSlot();
    for (int i = 0; i < static_cast<int>(s.channels.size()); ++i)
        if (s.channels[i].inuse)
            ReleaseChannel(i);
    for (FSOUND_SAMPLE* p : s.samples) {
        if (p->chunk)
            Mix_FreeChunk(p->chunk);
        delete p;
    }
    for (FSOUND_STREAM* p : s.streams) {
        if (p->music)
            Mix_FreeMusic(p->music);
        delete p;
    }
    for (FMUSIC_MODULE* p : s.songs) {
        if (p->music)
            Mix_FreeMusic(p->music);
        delete p;
    }
    s.samples.clear();
    s.streams.clear();
    s.songs.clear();
}

} // namespace FMODLAYER

using namespace FMODLAYER;

signed char FSOUND_SetOutput(int) { return TRUE; }
signed char FSOUND_SetDriver(int) { return TRUE; }
signed char FSOUND_SetMinHardwareChannels(int) { return TRUE; }
void FSOUND_SetSpeakerMode(unsigned int) {}
signed char FSOUND_SetHWND(void*) { return TRUE; }

signed char FSOUND_Init(int mixrate, int maxsoftwarechannels, unsigned int)
{
    sState& s = State();
    if (s.initialised)
        FSOUND_Close();

    const int count = maxsoftwarechannels < 1 ? 1
                    : maxsoftwarechannels > kMaxChannels ? kMaxChannels : maxsoftwarechannels;
    sChannel fresh;
    fresh.generation = s.generationbase;
    s.channels.assign(count, fresh);
    s.musicgeneration = s.generationbase;
    s.silent = true;
    s.initialised = true;

    // Without a sound card the ALSA library explains at length that there is
    // none; our one line below says it. Once a device opens, whatever the
    // library said on the way is printed after all.
    cAlsaMessages alsa;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "sound: no audio (%s); running silent\n", SDL_GetError());
        return TRUE;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3 | MIX_INIT_MOD | MIX_INIT_MID);
    if (Mix_OpenAudio(mixrate > 0 ? mixrate : 44100, AUDIO_S16SYS, 2, 1024) != 0) {
        std::fprintf(stderr, "sound: no audio device (%s); running silent\n", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return TRUE;
    }
    alsa.Release();
    Mix_AllocateChannels(count);
    Mix_VolumeMusic(MIX_MAX_VOLUME);
    s.silent = false;
    return TRUE;
}

void FSOUND_Close()
{
    sState& s = State();
    FreeAllSounds();   // also what was loaded before any start
    if (!s.initialised)
        return;
    if (!s.silent) {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // Handles kept across a close and a new start stay stale.
    unsigned base = s.musicgeneration;
    for (const sChannel& c : s.channels)
        base = std::max(base, c.generation);
    s = sState();
    s.generationbase = (base + 1) & 0x7FFFFFu ? (base + 1) & 0x7FFFFFu : 1;
}

void FSOUND_Update()
{
    sState& s = State();
    for (int i = 0; i < static_cast<int>(s.channels.size()); ++i) {
        sChannel& c = s.channels[i];
        if (!c.inuse || !c.started)
            continue;
        // Polled, never called back: the mixer's thread must not touch the
        // channel table.
        const bool ended = s.silent || !c.sample->chunk ? !c.paused : !Mix_Playing(i);
        if (ended) {
            ReleaseChannel(i);
            continue;
        }
        if (!c.paused && c.sample->is3d)
            UpdateChannelLevels(i);
    }
}

void FSOUND_3D_SetRolloffFactor(float rolloff)
{
    if (std::isfinite(rolloff) && rolloff >= 0.0f)
        State().rolloff = rolloff;
}

void FSOUND_3D_Listener_SetAttributes(const float* pos, const float* vel,
                                      float fx, float fy, float fz,
                                      float tx, float ty, float tz)
{
    sListener& l = State().listener;
    if (pos) {
        const sVec3 p{pos[0], pos[1], pos[2]};
        if (IsFinite(p))
            l.position = p;
    }
    if (vel) {
        const sVec3 v{vel[0], vel[1], vel[2]};
        if (IsFinite(v))
            l.velocity = v;
    }
    // A frame that cannot give a direction (zero, parallel or not finite)
    // keeps the previous one.
    const sVec3 f{fx, fy, fz};
    const sVec3 t{tx, ty, tz};
    const sVec3 side{t.y * f.z - t.z * f.y, t.z * f.x - t.x * f.z, t.x * f.y - t.y * f.x};
    const float sidelength = side.x * side.x + side.y * side.y + side.z * side.z;
    if (IsFinite(f) && IsFinite(t) && std::isfinite(sidelength) && sidelength > 1e-20f) {
        l.forward = f;
        l.up = t;
    }
}
