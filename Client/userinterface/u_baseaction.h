#pragma once
// What an element reports to when something was chosen: Execute(id). The
// count is intrusive and belongs to the holders (menu entries and the like):
// each adds one when it takes the action and lets go through
// ReleaseReference, which deletes the action when the count comes back to
// 0. An element's parent pointer is not a holder and counts nothing.
#include "platform/win32/w32_types.h"

namespace USERINTERFACE {

class cBaseAction
{
public:
    cBaseAction() : refcount_(0) {}
    virtual void Execute(DWORD id) = 0;
    virtual ~cBaseAction();
    cBaseAction(const cBaseAction&) = delete;
    cBaseAction& operator=(const cBaseAction&) = delete;

    void AddReference() { ++refcount_; }
    // True when this call deleted the action; the caller must not touch it
    // again. A release without a matching AddReference is logged and
    // ignored rather than deleting an action somebody else may own.
    bool ReleaseReference();
    DWORD ReferenceCount() const { return refcount_; }

private:
    DWORD refcount_;
};

} // namespace USERINTERFACE
