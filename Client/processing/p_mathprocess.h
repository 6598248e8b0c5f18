#pragma once
// Anything updated once per frame with the elapsed seconds. The scheduler
// writes the priority and id when the process is filed; a class that is
// also drawn derives from cRenderProcess too and carries a second pair.
#include "platform/win32/w32_types.h"

namespace PROCESSING {

class cMathProcess
{
public:
    cMathProcess() : updatepriority_(0), updateid_(0) {}
    virtual ~cMathProcess() {}
    virtual void Update(float dt) = 0;

    DWORD UpdatePriority() const { return updatepriority_; }
    DWORD UpdateId() const { return updateid_; }

private:
    friend class cProcessor;
    DWORD updatepriority_;   // 0 until filed
    DWORD updateid_;
};

} // namespace PROCESSING
