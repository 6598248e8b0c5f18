// The readme text and every other text crossing between the game's
// Windows-1252 bytes and UTF-8: any bytes read as Windows-1252 come back
// unchanged, and valid UTF-8 stays valid.
#include <cstdlib>
#include <string>

#include "fz_support.h"
#include "platform/win32/w32_codepage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string utf8 = Cp1252ToUtf8(bytes);
    bool lossless = false;
    if (!IsValidUtf8(utf8) || Utf8ToCp1252(utf8, &lossless) != bytes || !lossless)
        std::abort();
    // The same bytes taken as UTF-8 (the readme may be written in either).
    const std::string game = Utf8ToCp1252(bytes, &lossless);
    if (IsValidUtf8(bytes) && lossless && Cp1252ToUtf8(game) != bytes)
        std::abort();
    if (!IsValidUtf8(Cp1252ToUtf8(game)))
        std::abort();
    return 0;
}
