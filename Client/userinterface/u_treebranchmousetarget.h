#pragma once
// A clickable rectangle of a laid-out tree: a branch's label or its
// expander icon.
#include "Shared/math/m_vector2.h"
#include "platform/win32/w32_types.h"

namespace USERINTERFACE {

class cTreeBranch;

class cTreeBranchMouseTarget
{
public:
    cTreeBranchMouseTarget() : branch(nullptr), toggle(0) {}

    // Borders included.
    bool Contains(MATH::cVector2 p) const
    {
        return p.x >= topLeft.x && p.x <= bottomRight.x && p.y >= topLeft.y && p.y <= bottomRight.y;
    }

    MATH::cVector2 topLeft;
    MATH::cVector2 bottomRight;
    cTreeBranch* branch;
    BYTE toggle;   // 1 the expander icon, 0 the label
};

} // namespace USERINTERFACE
