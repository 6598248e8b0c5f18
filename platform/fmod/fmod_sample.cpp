// Samples and the channels that play them.
#include "platform/fmod/fmod_layer.h"

#include <cmath>

using namespace FMODLAYER;

namespace {

bool IsLive(FSOUND_SAMPLE* sample)
{
    // A pointer counts only while it is in the live set, so freed or foreign pointers are refused
    // without being read.
    return sample && State().samples.count(sample) != 0;
}

// A free channel, else the one that started first among those playing
// (paused channels are never taken from their owner). -1 when every channel
// is held paused.
int ChooseChannel()
{
    sState& s = State();
    int oldest = -1;
    for (int i = 0; i < static_cast<int>(s.channels.size()); ++i) {
        const sChannel& c = s.channels[i];
        if (!c.inuse)
            return i;
        // Channels reserved paused and never started count as held too. Example: channels 0 to 2
        // in use with start orders 5, 3, 7 and channel 1 paused gives channel 0; a free channel
        // ends the search at once, lowest index first.
        if (c.started && !c.paused &&
            (oldest < 0 || c.startorder < s.channels[oldest].startorder))
            oldest = i;
    }
    return oldest;
}

} // namespace

// Index, offset and length are ignored; a sample is 3-D unless FSOUND_2D is set, with distances 1
// to 1e9 until FSOUND_Sample_SetMinMaxDistance.
FSOUND_SAMPLE* FSOUND_Sample_Load(int, const char* name, unsigned int mode, int, int)
{
    if (!name)
        return nullptr;
    sState& s = State();
    const std::string path = NativePath(name);
    Mix_Chunk* chunk = nullptr;
    if (s.silent) {
        if (!FileReadable(path))
            return nullptr;
    } else {
        chunk = Mix_LoadWAV(path.c_str());
        if (!chunk)
            return nullptr;
    }
    FSOUND_SAMPLE* sample = new FSOUND_SAMPLE{chunk, 1.0f, 1000000000.0f,
                                              (mode & FSOUND_2D) == 0,
                                              (mode & FSOUND_LOOP_NORMAL) != 0};
    s.samples.insert(sample);
    return sample;
}

void FSOUND_Sample_Free(FSOUND_SAMPLE* sample)
{
    if (!IsLive(sample))
        return;
    sState& s = State();
    // Every channel playing the sample is released first, so their handles go stale before the
    // chunk is freed.
    for (int i = 0; i < static_cast<int>(s.channels.size()); ++i)
        if (s.channels[i].inuse && s.channels[i].sample == sample)
            ReleaseChannel(i);
    if (sample->chunk)
        Mix_FreeChunk(sample->chunk);
    s.samples.erase(sample);
    delete sample;
}

signed char FSOUND_Sample_SetMinMaxDistance(FSOUND_SAMPLE* sample, float min, float max)
{
    // A refused call keeps the old distances; min equal to max is allowed.
    if (!IsLive(sample) || !std::isfinite(min) || !std::isfinite(max) || min <= 0.0f || max < min)
        return FALSE;
    sample->mindistance = min;
    sample->maxdistance = max;
    return TRUE;
}

int FSOUND_PlaySoundEx(int channel, FSOUND_SAMPLE* sample, FSOUND_DSPUNIT*, signed char startpaused)
{
    sState& s = State();
    if (!IsLive(sample))
        return -1;
    int index = -1;
    // channel is an index here, not a handle: FSOUND_FREE picks through ChooseChannel, 0 to the
    // channel count minus one names one directly, and FSOUND_UNMANAGED or anything else fails with
    // -1.
    if (channel == FSOUND_FREE)
        index = ChooseChannel();
    else if (channel >= 0 && channel < static_cast<int>(s.channels.size()))
        index = channel;
    if (index < 0)
        return -1;
    // A busy channel is taken over: its old sound ends and its old handle goes stale.
    if (s.channels[index].inuse)
        ReleaseChannel(index);

    sChannel& c = s.channels[index];
    c.inuse = true;
    c.sample = sample;
    c.paused = startpaused != 0;
    // Made after the release so it carries the channel's current generation.
    const int handle = MakeHandle(c.generation, index);
    // A paused start only reserves the channel; the mixer gets it at the first
    // FSOUND_SetPaused(handle, FALSE).
    if (!c.paused)
        StartChannel(index);
    return handle;
}

signed char FSOUND_SetPaused(int channel, signed char paused)
{
    sState& s = State();
    // A music handle pauses or resumes the whole slot and the call returns TRUE, also in silent
    // mode.
    if (IsMusicHandle(channel)) {
        if (!s.silent) {
            if (paused)
                Mix_PauseMusic();
            else
                Mix_ResumeMusic();
        }
        return TRUE;
    }
    sChannel* c = FindChannel(channel);
    if (!c)
        return FALSE;
    // The low 8 bits of a handle are the channel index.
    const int index = channel & 0xFF;
    if (paused) {
        // Pausing before the first start only sets the flag.
        if (c->started && !s.silent)
            Mix_Pause(index);
        c->paused = true;
        return TRUE;
    }
    if (!c->paused)
        return TRUE;
    c->paused = false;
    // Levels are applied again on resume because the listener or the channel may have moved while
    // it was paused.
    if (!c->started)
        StartChannel(index);
    else if (!s.silent) {
        UpdateChannelLevels(index);
        Mix_Resume(index);
    }
    return TRUE;
}

signed char FSOUND_SetVolume(int channel, int volume)
{
    sState& s = State();
    volume = volume < 0 ? 0 : volume > 255 ? 255 : volume;
    if (IsMusicHandle(channel)) {
        // Music volume: 255 maps to MIX_MAX_VOLUME and 128 to 64 with integer division; this sets
        // the mixer directly, apart from a song's master volume.
        if (!s.silent)
            Mix_VolumeMusic(volume * MIX_MAX_VOLUME / 255);
        return TRUE;
    }
    sChannel* c = FindChannel(channel);
    if (!c)
        return FALSE;
    // Stored even before the channel starts so StartChannel can use it.
    c->volume = volume;
    if (c->started && !s.silent)
        UpdateChannelLevels(channel & 0xFF);
    return TRUE;
}

signed char FSOUND_SetPan(int channel, int pan)
{
    sState& s = State();
    if (IsMusicHandle(channel))
        return TRUE;   // music is always played in stereo
    sChannel* c = FindChannel(channel);
    if (!c)
        return FALSE;
    // FSOUND_STEREOPAN (-1) is kept as it is; other values are clamped, so -5 becomes 0 and 300
    // becomes 255.
    c->pan = pan == FSOUND_STEREOPAN ? pan : pan < 0 ? 0 : pan > 255 ? 255 : pan;
    if (c->started && !s.silent)
        UpdateChannelLevels(channel & 0xFF);
    return TRUE;
}

signed char FSOUND_3D_SetAttributes(int channel, const float* pos, const float* vel)
{
    if (IsMusicHandle(channel))
        return TRUE;
    sChannel* c = FindChannel(channel);
    if (!c)
        return FALSE;
    // A position that is not a number would silence or blast the channel:
    // it is refused and the last good one kept.
    if (pos) {
        const sVec3 p{pos[0], pos[1], pos[2]};
        if (!IsFinite(p))
            return FALSE;
        // The new position reaches the channel's levels at the next FSOUND_Update.
        c->position = p;
    }
    // A velocity that is not finite is dropped without failing the call; after a bad position the
    // call has already returned, so the velocity is not stored either.
    if (vel) {
        const sVec3 v{vel[0], vel[1], vel[2]};
        if (IsFinite(v))
            c->velocity = v;
    }
    return TRUE;
}
