/*
 * Builds a movement record from a thrust-movement body and copies records to and from raw bytes
 * with memcpy, relying on the header's layout checks for the field order.
 */
#include "Shared/math/m_movementstate.h"

#include <cmath>
#include <cstring>
#include "Shared/math/m_thrustmovement.h"

namespace MATH {

sMovementState::sMovementState(const cThrustMovement& m)
    : position(m.world_.GetTranslation()),
      orientation(m.orientation_),
      angularvelocity(m.angularvelocity_),
      angularthrust(m.angularthrust_),
      linearthrust(m.linearthrust_),
      velocity(m.velocity_)
{
}

bool sMovementState::IsFinite() const
{
    // Views the record as its 19 floats through a copy, so a NaN or infinity in any field is
    // found.
    float values[MOVEMENT_STATE_SIZE / sizeof(float)];
    std::memcpy(values, this, sizeof values);
    for (float v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

void sMovementState::ToBytes(std::uint8_t out[MOVEMENT_STATE_SIZE]) const
{
    std::memcpy(out, this, MOVEMENT_STATE_SIZE);
}

sMovementState sMovementState::FromBytes(const std::uint8_t in[MOVEMENT_STATE_SIZE])
{
    sMovementState r;
    // Every field of the default-constructed record is overwritten by the 76 bytes.
    std::memcpy(static_cast<void*>(&r), in, MOVEMENT_STATE_SIZE);
    return r;
}

} // namespace MATH
