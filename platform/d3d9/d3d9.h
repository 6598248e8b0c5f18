#pragma once
// The Direct3D 9 shaped layer: include this from game code.
#include "platform/d3d9/d3d9_device.h"
#include "platform/d3d9/d3d9_resources.h"
#include "platform/d3d9/d3d9_types.h"
