#pragma once
// The movement record: a body's complete movement state, exchanged with the
// server as it is in memory. 76 bytes, 19 IEEE-754 32-bit floats,
// little-endian, back to back, no padding:
//
//   offset  size  field
//        0    12  position x, y, z   (translation row of the world transform)
//       12    16  orientation w, x, y, z
//       28    12  angular velocity x, y, z
//       40    12  angular thrust x, y, z
//       52    12  linear thrust x, y, z   (body axes)
//       64    12  velocity x, y, z        (world axes)
//
// Packet code moves it with ToBytes / FromBytes (plain memcpy; a packet
// offset is never cast to this type, it is usually unaligned). Records from
// the network must pass IsFinite before they are installed.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include "Shared/math/m_quaternion.h"
#include "Shared/math/m_vector3.h"

namespace MATH {

class cThrustMovement;

const std::size_t MOVEMENT_STATE_SIZE = 76;

struct sMovementState
{
    sMovementState() = default;
    explicit sMovementState(const cThrustMovement& m);

    // False when any of the 19 values is NaN or infinite.
    bool IsFinite() const;

    void ToBytes(std::uint8_t out[MOVEMENT_STATE_SIZE]) const;
    static sMovementState FromBytes(const std::uint8_t in[MOVEMENT_STATE_SIZE]);

    cVector3 position;
    cQuaternion orientation;
    cVector3 angularvelocity;
    cVector3 angularthrust;
    cVector3 linearthrust;
    cVector3 velocity;
};

static_assert(std::endian::native == std::endian::little, "the record goes on the wire as it is in memory");
static_assert(sizeof(float) == 4 && std::numeric_limits<float>::is_iec559, "the record holds IEEE-754 singles");
static_assert(std::is_trivially_copyable_v<sMovementState> && std::is_standard_layout_v<sMovementState>);
static_assert(sizeof(sMovementState) == MOVEMENT_STATE_SIZE);
static_assert(offsetof(sMovementState, position) == 0);
static_assert(offsetof(sMovementState, orientation) == 12);
static_assert(offsetof(sMovementState, angularvelocity) == 28);
static_assert(offsetof(sMovementState, angularthrust) == 40);
static_assert(offsetof(sMovementState, linearthrust) == 52);
static_assert(offsetof(sMovementState, velocity) == 64);

} // namespace MATH
