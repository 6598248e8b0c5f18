#pragma once
// The positional model of the sound layer, kept apart from the mixer so it
// can be checked on its own: FMOD 3's inverse-distance attenuation and a
// stereo pan from the listener's frame (left-handed: x right, y up, z ahead).

namespace FMODLAYER {

struct sVec3
{
    float x, y, z;
};

struct sListener
{
    sVec3 position;
    sVec3 velocity;
    sVec3 forward;   // need not be unit length
    sVec3 up;
};

struct sGainPan
{
    float gain;   // 0 to 1
    float pan;    // -1 full left, 0 centre, +1 full right
};

// Gain is min / (min + rolloff * (d - min)) with d held between min and max:
// full volume inside min, and no further attenuation past max (the sound
// stays at its level at max, as FMOD 3 does).
sGainPan Compute3D(const sListener& listener, const sVec3& source,
                   float mindistance, float maxdistance, float rolloff);

// Speaker levels 0 to 255 for a pan: the far side fades, the near side stays
// at full level, so a centred sound keeps its volume.
void PanToLevels(float pan, unsigned char& left, unsigned char& right);

bool IsFinite(const sVec3& v);

} // namespace FMODLAYER
