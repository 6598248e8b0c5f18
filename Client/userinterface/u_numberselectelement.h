#pragma once
// One digit cell of a number select: an up arrow above the digit and a
// down arrow below it, both cut from hud texture 6 (upper half up, lower
// half down).
#include <boost/shared_ptr.hpp>
#include "Shared/math/m_vector2.h"

namespace GRAPHICS { class cStandardVBObject; }

namespace USERINTERFACE {

class cNumberSelectElement
{
public:
    static constexpr float kSize = 0.02f;
    // The down arrow's top, below the cell's top.
    static constexpr float kDownArrowTop = 0.042f;

    cNumberSelectElement(float x, float y);
    ~cNumberSelectElement();
    cNumberSelectElement(const cNumberSelectElement&) = delete;
    cNumberSelectElement& operator=(const cNumberSelectElement&) = delete;

    void Render();

    boost::shared_ptr<GRAPHICS::cStandardVBObject> upArrow;
    boost::shared_ptr<GRAPHICS::cStandardVBObject> downArrow;
    MATH::cVector2 position;
};

} // namespace USERINTERFACE
