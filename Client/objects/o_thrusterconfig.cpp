/*
 * Holds and loads a hull's thrust factors and input limits. The constructor gives defaults. Read
 * parses a whole record into a scratch copy, checks it, and only then replaces this object in one
 * assignment.
 */
#include "Client/objects/o_thrusterconfig.h"

#include <cmath>
#include "Client/processing/p_log.h"
#include "Shared/network/n_packet.h"

namespace OBJECTS {

// By default, rotation about x is scaled by 0.9 for both signs and every other factor is 1. The
// linear z limits are asymmetric, running from -15 to 10.
cThrusterConfig::cThrusterConfig()
    : rotnegfactor_(0.9f, 1.0f, 1.0f), rotposfactor_(0.9f, 1.0f, 1.0f), linnegfactor_(1.0f, 1.0f, 1.0f),
      linposfactor_(1.0f, 1.0f, 1.0f), rotmin_(-5.0f, -7.0f, -5.0f), rotmax_(5.0f, 7.0f, 5.0f),
      linmin_(-5.0f, -10.0f, -15.0f), linmax_(5.0f, 10.0f, 10.0f)
{
}

bool cThrusterConfig::Read(NETWORK::cPacket* packet)
{
    cThrusterConfig read;
    // These pointers follow the wire order. The loop reads x, y, z for each vector: 8 × 3 floats
    // of 4 bytes each, which gives the 96 bytes.
    MATH::cVector3* const vectors[] = {&read.rotnegfactor_, &read.rotposfactor_, &read.linnegfactor_,
                                       &read.linposfactor_, &read.rotmin_, &read.rotmax_,
                                       &read.linmin_, &read.linmax_};
    for (MATH::cVector3* v : vectors) {
        v->x = packet->ReadFloat();
        v->y = packet->ReadFloat();
        v->z = packet->ReadFloat();
    }
    // The packet's bad state is tested once, after all 24 reads. Partial values may end up in
    // read, but they never reach this object.
    if (packet->Bad()) {
        PROCESSING::LogLine(__FILE__, __LINE__, "Thruster configuration cut short, ignored", 0);
        return false;
    }
    // std::isfinite fails for infinities as well as NaN, so both are refused.
    for (const MATH::cVector3* v : vectors) {
        if (!std::isfinite(v->x) || !std::isfinite(v->y) || !std::isfinite(v->z)) {
            // The player's thrust is multiplied by these every frame.
            PROCESSING::LogLine(__FILE__, __LINE__, "Thruster configuration with a value that is not a number, ignored", 0);
            return false;
        }
    }
    *this = read;
    return true;
}

} // namespace OBJECTS
