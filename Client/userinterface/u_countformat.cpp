#include "Client/userinterface/u_countformat.h"

#include <cstdint>
#include <cstdio>

namespace USERINTERFACE {

std::string FormatCount(const char* format, DWORD count)
{
    char text[96];
    std::snprintf(text, sizeof text, format, int(static_cast<std::int32_t>(count)));
    return text;
}

} // namespace USERINTERFACE
