#pragma once
// A star base in space; the universe owns, updates and draws it. (Model and
// movement come with the world objects.)
#include "platform/win32/w32_types.h"
#include "Client/processing/p_mathprocess.h"
#include "Client/processing/p_renderprocess.h"

namespace OBJECTS {

class cSpaceStation : public PROCESSING::cRenderProcess, public PROCESSING::cMathProcess
{
public:
    cSpaceStation() : id_(0), kind_(0) {}
    virtual ~cSpaceStation() {}

    DWORD id_;     // the server's id; the key of the universe's station search
    DWORD kind_;   // stored only
};

} // namespace OBJECTS
