#pragma once
// One line of a table menu, header or data: one text per column and the id
// the table reports for the first line of the selected entry.
#include <string>
#include <vector>
#include "platform/win32/w32_types.h"

namespace USERINTERFACE {

class cTableMenuItem
{
public:
    cTableMenuItem() : id(0) {}

    DWORD id;
    std::vector<std::string> cells;
};

} // namespace USERINTERFACE
