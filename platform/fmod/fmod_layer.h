#pragma once
// Shared state of the sound layer's source files. Not for game code: the
// game sees platform/fmod/fmod.h only (tests may ask IsSilent).
#include <string>
#include <unordered_set>
#include <vector>
#include <SDL_mixer.h>
#include "platform/fmod/fmod.h"
#include "platform/fmod/fmod_3d.h"

struct FSOUND_SAMPLE
{
    Mix_Chunk* chunk;        // null in silent mode
    float mindistance;
    float maxdistance;
    bool is3d;
    bool loop;
};

struct FSOUND_STREAM
{
    Mix_Music* music;        // null in silent mode
    bool loop;
};

struct FMUSIC_MODULE
{
    Mix_Music* music;        // null in silent mode
    int mastervolume;        // 0 to 256
};

namespace FMODLAYER {

// Channel handle = generation << 8 | index. Index 255 is the music slot.
const int kMusicIndex = 255;
const int kMaxChannels = 254;

struct sChannel
{
    unsigned generation = 1;
    bool inuse = false;
    bool started = false;    // handed to the mixer (first unpause)
    bool paused = false;
    FSOUND_SAMPLE* sample = nullptr;
    sVec3 position{0, 0, 0};
    sVec3 velocity{0, 0, 0};
    int volume = 255;
    int pan = 128;           // 2-D channels only
    unsigned long long startorder = 0;
};

struct sState
{
    bool initialised = false;
    bool silent = true;      // no device: nothing is mixed
    float rolloff = 1.0f;
    sListener listener{{0, 0, 0}, {0, 0, 0}, {0, 0, 1}, {0, 1, 0}};
    std::vector<sChannel> channels;
    unsigned long long startcounter = 0;

    std::unordered_set<FSOUND_SAMPLE*> samples;
    std::unordered_set<FSOUND_STREAM*> streams;
    std::unordered_set<FMUSIC_MODULE*> songs;

    // The one music slot: the stream or song that holds it, if any.
    FSOUND_STREAM* playingstream = nullptr;
    FMUSIC_MODULE* playingsong = nullptr;
    unsigned musicgeneration = 1;
    unsigned generationbase = 1;   // first generation after (re)start
};

sState& State();

int MakeHandle(unsigned generation, int index);
// The channel a handle names, or null when the handle is 0, out of range or
// stale.
sChannel* FindChannel(int handle);
bool IsMusicHandle(int handle);

// Ends whatever a channel plays and frees it; its handle goes stale.
void ReleaseChannel(int index);
// First unpause: levels in place, then the mixer plays it.
void StartChannel(int index);
// 3-D gain and pan (or the 2-D pan) from the current listener.
void UpdateChannelLevels(int index);
// Stops the music slot without freeing what played in it.
void StopMusicSlot();
void FreeAllSounds();

// File names as written by the game ('\' separators) to names that open here.
std::string NativePath(const char* name);
bool FileReadable(const std::string& path);

// Tests: whether the layer runs without a device.
bool IsSilent();

} // namespace FMODLAYER
