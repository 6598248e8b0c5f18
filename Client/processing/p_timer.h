#pragma once
// Elapsed wall-clock time in seconds, from the high-resolution counter or
// from the millisecond clock.
#include "platform/win32/w32_types.h"

namespace PROCESSING {

class cTimer
{
public:
    explicit cTimer(bool perfCounter);

    // Seconds since the start; with restart, the start becomes now.
    float Elapsed(bool restart);

private:
    BYTE perfcounter_;
    UINT64 start_;

    static LONGLONG frequency_;
};

} // namespace PROCESSING
