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

// SDL_GL attributes for windows made from now on: the pixel format of a GL
// window is fixed when it is created, and a later context must fit it. Asks
// for what any device of ours can use (3.3 core, 8-bit colour, 24-bit
// depth, double buffered).
void SetWindowAttributes();

} // namespace D3D9
