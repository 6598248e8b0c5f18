#pragma once
// Anything drawn once per frame. The scheduler writes the priority and id
// when the process is filed.
#include "platform/win32/w32_types.h"

namespace PROCESSING {

class cRenderProcess
{
public:
    cRenderProcess() : renderpriority_(0), renderid_(0) {}
    virtual ~cRenderProcess() {}
    virtual void Render() = 0;

    DWORD RenderPriority() const { return renderpriority_; }
    DWORD RenderId() const { return renderid_; }

private:
    friend class cProcessor;
    DWORD renderpriority_;   // 0 until filed
    DWORD renderid_;
};

} // namespace PROCESSING
