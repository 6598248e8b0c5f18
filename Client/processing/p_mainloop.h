#pragma once
// The whole life of the program: start-up, the frame loop, and the end.
#include "platform/win32/w32_types.h"

// Exit codes: 0 after a normal end or a closed launcher, 1 after an error
// caught here, 2 when start-up failed with a reason, 3 when the loop ended
// with a reason (ping time-out, lost device, ...); otherwise the parameter
// of the quit message.
int MainLoop();

namespace PROCESSING {

class cResource;

// Advances the game clock (units of 1/10000 s, wrapping at 32 bits) by dt
// seconds. The part of a tick that does not make a whole tick is kept in
// `fraction` for the next frame, so the clock keeps real time at any frame
// rate.
DWORD AdvanceGameClock(DWORD clock, float dt, double& fraction);

// Test seam: the start-up stage MainLoop runs instead of cResource::Init
// (null restores the real one).
void SetMainLoopInit(bool (*init)(cResource& resource));

} // namespace PROCESSING
