/*
 * Builds and refreshes one hull mount. The constructor gives it a default orientation at the
 * ship's origin. Read replaces kind, id, orientation, position and maximum turret size from a
 * server record, either all together or not at all.
 */
#include "Client/objects/o_hardpoint.h"

#include <cmath>
#include "Client/objects/o_turret.h"
#include "Client/processing/p_log.h"
#include "Shared/network/n_packet.h"

namespace OBJECTS {

cHardPoint::cHardPoint() : kind_(0), id_(0), maxturretsize_(1.0f), turret_(nullptr)
{
    // The mount matrix is built from orientation_, so the two agree until Read sets both again.
    orientation_.SetFromEuler(MATH::cVector3(0.0f, -1.4707963f, 0.0f));
    mount_.SetRotation(orientation_);
    mount_.SetTranslation(MATH::cVector3());
}

cHardPoint::~cHardPoint()
{
    delete turret_;
}

bool cHardPoint::Read(NETWORK::cPacket* packet)
{
    const DWORD kind = packet->ReadInt();
    const DWORD id = packet->ReadInt();
    MATH::cQuaternion q;
    q.w = packet->ReadFloat();
    q.x = packet->ReadFloat();
    q.y = packet->ReadFloat();
    q.z = packet->ReadFloat();
    MATH::cVector3 position;
    position.x = packet->ReadFloat();
    position.y = packet->ReadFloat();
    position.z = packet->ReadFloat();
    const float maxsize = packet->ReadFloat();
    // Every field is read before this one test, so a record cut short anywhere is caught here, and
    // no member has been touched yet.
    if (packet->Bad()) {
        PROCESSING::LogLine(__FILE__, __LINE__, "Hard point record cut short, ignored", 0);
        return false;
    }
    const float values[] = {q.w, q.x, q.y, q.z, position.x, position.y, position.z};
    for (float v : values) {
        if (!std::isfinite(v)) {
            // Every turret and projectile on this mount would inherit it.
            PROCESSING::LogLine(__FILE__, __LINE__, "Hard point with a position or orientation that is not a number, ignored", 0);
            return false;
        }
    }
    kind_ = kind;
    id_ = id;
    orientation_ = q;
    mount_.SetRotation(orientation_);
    mount_.SetTranslation(position);
    maxturretsize_ = maxsize;
    return true;
}

} // namespace OBJECTS
