#pragma once
// How a hull turns thrust input into thrust: a factor per axis for each
// sign of the rotational and linear input, and the limits the ship
// controller keeps the input within.
#include "Shared/math/m_vector3.h"

namespace NETWORK { class cPacket; }

namespace OBJECTS {

class cThrusterConfig
{
public:
    // Bytes of one record on the wire: eight vectors of three floats.
    static constexpr unsigned kWireSize = 96;

    cThrusterConfig();

    // 96 bytes, the eight vectors in field order. A record cut short or
    // with a value that is not a finite number is refused: false, a log
    // line, and nothing is changed.
    bool Read(NETWORK::cPacket* packet);

    MATH::cVector3 rotnegfactor_;   // factors for negative rotational input
    MATH::cVector3 rotposfactor_;   // factors for positive rotational input
    MATH::cVector3 linnegfactor_;   // factors for negative linear input
    MATH::cVector3 linposfactor_;   // factors for positive linear input
    MATH::cVector3 rotmin_;         // rotational input limits per axis
    MATH::cVector3 rotmax_;
    MATH::cVector3 linmin_;         // linear input limits per axis
    MATH::cVector3 linmax_;
};

} // namespace OBJECTS
