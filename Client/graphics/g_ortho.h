#pragma once
// The render process that turns the rest of the frame into 2-D: filed at
// render priority 10, after the 3-D world and before the GUI, console and
// pointer.
#include "Client/processing/p_renderprocess.h"

namespace GRAPHICS {

class cOrtho : public PROCESSING::cRenderProcess
{
public:
    cOrtho();
    ~cOrtho() override;
    // Orthographic projection, identity view, and a depth-only clear so that
    // everything drawn afterwards lies over the 3-D scene.
    void Render() override;

    static const DWORD kRenderPriority = 10;
};

} // namespace GRAPHICS
