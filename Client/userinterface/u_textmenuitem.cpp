/*
 * Ties one reference on the action to the entry's lifetime: taken when the entry is built,
 * released when it is destroyed, and skipped for null.
 */
#include "Client/userinterface/u_textmenuitem.h"

#include "Client/userinterface/u_baseaction.h"

namespace USERINTERFACE {

sTextMenuItem::sTextMenuItem(const std::string& t, cBaseAction* a, DWORD i) : action(a), text(t), id(i)
{
    if (action)
        action->AddReference();
}

sTextMenuItem::~sTextMenuItem()
{
    if (action)
        action->ReleaseReference();
}

} // namespace USERINTERFACE
