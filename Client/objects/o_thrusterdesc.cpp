/*
 * Fills a thruster description's two exhaust tables from six vectors each. The vectors are stored
 * by eDirection index, so linear_ and rotational_ keep the +x, -x, +y, -y, +z, -z order that
 * cThruster copies slot by slot.
 */
#include "Client/objects/o_thrusterdesc.h"

namespace OBJECTS {

void cThrusterDesc::SetLinearDirections(const MATH::cVector3& posx, const MATH::cVector3& negx,
                                        const MATH::cVector3& posy, const MATH::cVector3& negy,
                                        const MATH::cVector3& posz, const MATH::cVector3& negz)
{
    // The arguments come in pairs per axis, positive first. Swapping a pair makes each sign of
    // that axis use the other sign's exhaust vector.
    linear_[kPosX] = posx;
    linear_[kNegX] = negx;
    linear_[kPosY] = posy;
    linear_[kNegY] = negy;
    linear_[kPosZ] = posz;
    linear_[kNegZ] = negz;
}

void cThrusterDesc::SetRotationalDirections(const MATH::cVector3& posx, const MATH::cVector3& negx,
                                            const MATH::cVector3& posy, const MATH::cVector3& negy,
                                            const MATH::cVector3& posz, const MATH::cVector3& negz)
{
    rotational_[kPosX] = posx;
    rotational_[kNegX] = negx;
    rotational_[kPosY] = posy;
    rotational_[kNegY] = negy;
    rotational_[kPosZ] = posz;
    rotational_[kNegZ] = negz;
}

} // namespace OBJECTS
