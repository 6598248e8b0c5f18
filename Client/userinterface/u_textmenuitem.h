#pragma once
// One entry of a text menu: its label, the action it executes and the id
// it passes. The entry holds a counted reference on the action, so several
// entries (of one or several menus) can share an action that is deleted
// with the last of them.
#include <string>
#include "platform/win32/w32_types.h"

namespace USERINTERFACE {

class cBaseAction;

struct sTextMenuItem
{
    sTextMenuItem(const std::string& text, cBaseAction* action, DWORD id);
    ~sTextMenuItem();
    sTextMenuItem(const sTextMenuItem&) = delete;
    sTextMenuItem& operator=(const sTextMenuItem&) = delete;

    cBaseAction* action;   // counted; may be null (an entry that does nothing)
    std::string text;
    DWORD id;
};

} // namespace USERINTERFACE
