#pragma once
// The check made after every Direct3D or effect call whose failure is not
// handled otherwise: out of video memory throws cOutOfVideoRamException, any
// other failure cRenderException, both leaving out the four innermost frames
// of the call stack.
#include "platform/win32/w32_types.h"

void D3DCheck(HRESULT result);
