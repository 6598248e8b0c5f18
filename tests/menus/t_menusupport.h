#pragma once
// What the menu tests share: an action that records what it was told, and
// an application object with a vertex-buffer manager so that widgets get
// their vertex objects (no device is needed for that).
#include <functional>
#include <vector>
#include "Client/graphics/g_vertexbuffermanager.h"
#include "Client/processing/p_resource.h"
#include "Client/userinterface/u_baseaction.h"

namespace MENUTEST {

class cRecordingAction : public USERINTERFACE::cBaseAction
{
public:
    explicit cRecordingAction(bool* deleted = nullptr) : deleted_(deleted) {}
    ~cRecordingAction() override
    {
        if (deleted_)
            *deleted_ = true;
    }
    void Execute(DWORD id) override
    {
        ids.push_back(id);
        if (onExecute)
            onExecute(id);
    }
    std::vector<DWORD> ids;
    std::function<void(DWORD)> onExecute;

private:
    bool* deleted_;
};

struct cMenuResource
{
    cMenuResource()
    {
        PROCESSING::g_resource = &resource;
        resource.vertexbuffers_.reset(new GRAPHICS::cVertexBufferManager());
    }
    ~cMenuResource() { PROCESSING::g_resource = nullptr; }
    PROCESSING::cResource resource;
};

} // namespace MENUTEST
