#pragma once
// How the trading screens print a count the server sends as a u32 (cargo,
// star-base stock, ammunition rounds): with the screen's own format, whose
// "%i" reads the count as the unsigned number it is, so a count of 2^31 or
// more is neither negative nor cut. The table cells and the item sheets
// share this one rule, so a value shows the same wherever it appears.
#include <string>
#include "platform/win32/w32_types.h"

namespace USERINTERFACE {

// format holds exactly one %i conversion (with any flags and width).
std::string FormatCount(const char* format, DWORD count);

} // namespace USERINTERFACE
