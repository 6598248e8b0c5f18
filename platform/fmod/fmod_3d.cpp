#include "platform/fmod/fmod_3d.h"

#include <algorithm>
#include <cmath>

namespace FMODLAYER {

namespace {

sVec3 Sub(const sVec3& a, const sVec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float Dot(const sVec3& a, const sVec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
sVec3 Cross(const sVec3& a, const sVec3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

} // namespace

bool IsFinite(const sVec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

sGainPan Compute3D(const sListener& listener, const sVec3& source,
                   float mindistance, float maxdistance, float rolloff)
{
    sGainPan out{1.0f, 0.0f};
    const sVec3 d = Sub(source, listener.position);
    const float distance = std::sqrt(Dot(d, d));
    if (!std::isfinite(distance))
        return out;

    const float held = std::clamp(distance, mindistance, std::max(mindistance, maxdistance));
    const float denominator = mindistance + rolloff * (held - mindistance);
    if (denominator > 0.0f)
        out.gain = std::clamp(mindistance / denominator, 0.0f, 1.0f);

    // A source on the listener has no direction: keep it centred.
    const sVec3 right = Cross(listener.up, listener.forward);
    const float rightlength = std::sqrt(Dot(right, right));
    if (distance > 1e-6f && rightlength > 1e-12f)
        out.pan = std::clamp(Dot(d, right) / (distance * rightlength), -1.0f, 1.0f);
    return out;
}

void PanToLevels(float pan, unsigned char& left, unsigned char& right)
{
    pan = std::clamp(std::isfinite(pan) ? pan : 0.0f, -1.0f, 1.0f);
    left = static_cast<unsigned char>(std::lround(255.0f * std::min(1.0f, 1.0f - pan)));
    right = static_cast<unsigned char>(std::lround(255.0f * std::min(1.0f, 1.0f + pan)));
}

} // namespace FMODLAYER
