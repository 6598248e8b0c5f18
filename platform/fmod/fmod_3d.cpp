#include "platform/fmod/fmod_3d.h"

#include <algorithm>
#include <cmath>

namespace FMODLAYER {

namespace {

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
    // In double: the square of a far but finite distance (beyond about 1e19)
    // overflows a float, and such a source must still get the level at max.
    const double dx = double(source.x) - listener.position.x;
    const double dy = double(source.y) - listener.position.y;
    const double dz = double(source.z) - listener.position.z;
    const double distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (!std::isfinite(distance))
        return out;

    const double held = std::clamp(distance, double(mindistance), double(std::max(mindistance, maxdistance)));
    const double denominator = mindistance + rolloff * (held - mindistance);
    if (denominator > 0.0)
        out.gain = float(std::clamp(mindistance / denominator, 0.0, 1.0));

    // A source on the listener has no direction: keep it centred.
    const sVec3 right = Cross(listener.up, listener.forward);
    const double rightlength = std::sqrt(double(Dot(right, right)));
    if (distance > 1e-6 && rightlength > 1e-12)
        out.pan = float(std::clamp((dx * right.x + dy * right.y + dz * right.z) / (distance * rightlength), -1.0, 1.0));
    return out;
}

void PanToLevels(float pan, unsigned char& left, unsigned char& right)
{
    pan = std::clamp(std::isfinite(pan) ? pan : 0.0f, -1.0f, 1.0f);
    left = static_cast<unsigned char>(std::lround(255.0f * std::min(1.0f, 1.0f - pan)));
    right = static_cast<unsigned char>(std::lround(255.0f * std::min(1.0f, 1.0f + pan)));
}

} // namespace FMODLAYER
