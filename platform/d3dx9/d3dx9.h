#pragma once
// The D3DX subset: effects, effect pools and textures from image files.
#include "platform/d3d9/d3d9.h"
#include "platform/d3dx9/d3dx_effect.h"
#include "platform/d3dx9/d3dx_texture.h"
