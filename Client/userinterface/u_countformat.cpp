/*
 * Copies the format, changes the first 'i' after the first '%' to 'u', and prints the count
 * through snprintf into at most 95 characters. A count of 3000000000 therefore prints as itself
 * rather than as a negative number.
 */
#include "Client/userinterface/u_countformat.h"

#include <cstdio>
#include <cstring>

namespace USERINTERFACE {

std::string FormatCount(const char* format, DWORD count)
{
    // The same format with its conversion read as unsigned.
    std::string unsignedformat = format;
    const size_t percent = unsignedformat.find('%');
    if (percent != std::string::npos) {
        const size_t conversion = unsignedformat.find('i', percent);
        if (conversion != std::string::npos)
            unsignedformat[conversion] = 'u';
    }
    char text[96];
    std::snprintf(text, sizeof text, unsignedformat.c_str(), unsigned(count));
    return text;
}

} // namespace USERINTERFACE
