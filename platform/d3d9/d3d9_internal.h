#pragma once
// Helpers shared by the device files of the layer (not for game code).
#include "platform/d3d9/d3d9_types.h"

namespace D3D9 {

// Whether an OpenGL 3.3 core context can be made (with a hidden window).
// The current context, if any, stays current.
bool ProbeGL33(int* maxTextureSize);
// D3D_OK, or why Direct3D would refuse these parameters.
HRESULT ValidatePresentParameters(const D3DPRESENT_PARAMETERS& pp);
// SDL_GL attributes for a 3.3 core context matching the parameters; with
// `buffers` false only the version and profile are asked for.
void SetContextAttributes(const D3DPRESENT_PARAMETERS& pp, bool buffers = true);

} // namespace D3D9
