// The bitmap font descriptor (data/texture/txt0font.fnt): read, and every
// glyph measured.
#include <string>

#include "Client/graphics/g_fontmanager.h"
#include "fz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FUZZ::EnterScratch("font");
    if (!FUZZ::WriteInput("data/texture/txt0font.fnt", data, size))
        return 0;
    GRAPHICS::cFontManager fonts(800, "data/texture/");
    std::string all;
    // Every byte value from 1 to 255 appears once; zero is left out because it would end the C
    // string.
    for (int c = 1; c < 256; ++c)
        all += char(c);
    // Volatile keeps the call and its result from being optimised away.
    volatile float width = fonts.MeasureText(all.c_str(), 0xFFFFFFFF);
    (void)width;
    return 0;
}
