// Bitmap fonts: four sizes of DejaVu Sans rasterised with FreeType, one glyph
// for every byte of code page 1252, written as text BMFont descriptors
// (data/texture/txtNfont.fnt) with their atlases (data/texture/txtN.png,
// white glyphs whose coverage is in alpha).
#include "tools/assetgen/assetgen.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace ASSETGEN {

namespace {

const char* const kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The game picks font N by back-buffer width (below 1024, below 1280, below
// 1600, above) and steps lines by 0.022 of the width, so the em grows with
// the width it is meant for: about 1.55 % of 800, 1024, 1280 and 1600.
const int kPixelSizes[4] = {12, 16, 20, 24};

// Code page 1252 bytes 0x80-0x9F; 0 marks the five bytes the code page
// leaves undefined, drawn as the font's missing-glyph box.
const uint32_t kHighControls[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

struct sGlyphImage
{
    bool visible = false;   // control bytes get an empty, zero-advance glyph
    int width = 0, height = 0;
    int left = 0, top = 0;  // bitmap origin relative to the pen on the baseline
    int advance = 0;
    std::vector<uint8_t> coverage;
    int atlasx = 0, atlasy = 0;
    FT_UInt index = 0;
};

// Each glyph sits in a transparent 1-pixel frame, and cells are 1 pixel apart:
// the game maps texels with 1/(size-1), up to one texel off at the far edge,
// and the frame absorbs that instead of a neighbour's pixels.
const int kFrame = 1;
const int kGap = 1;

bool Printable(int byte)
{
    return byte >= 32 && byte != 127;
}

uint32_t CodePoint(int byte)
{
    if (byte >= 0x80 && byte < 0xA0)
        return kHighControls[byte - 0x80];
    return uint32_t(byte);
}

bool Rasterise(FT_Face face, int byte, sGlyphImage& g)
{
    if (!Printable(byte))
        return true;
    const uint32_t cp = CodePoint(byte);
    g.index = cp ? FT_Get_Char_Index(face, cp) : 0;
    if (FT_Load_Glyph(face, g.index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) {
        std::fprintf(stderr, "assetgen: FreeType cannot render U+%04X\n", unsigned(cp));
        return false;
    }
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    g.visible = true;
    g.width = int(bitmap.width);
    g.height = int(bitmap.rows);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.advance = int((slot->advance.x + 32) >> 6);
    g.coverage.resize(size_t(g.width) * size_t(g.height));
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            g.coverage[size_t(y) * g.width + x] = bitmap.buffer[y * bitmap.pitch + x];
    return true;
}

// Shelf packing in byte order; false when the cells do not fit `size`.
bool Pack(std::vector<sGlyphImage>& glyphs, int size)
{
    int x = kGap, y = kGap, shelf = 0;
    for (sGlyphImage& g : glyphs) {
        if (!g.visible)
            continue;
        const int w = g.width + 2 * kFrame, h = g.height + 2 * kFrame;
        if (x + w + kGap > size) {
            x = kGap;
            y += shelf + kGap;
            shelf = 0;
        }
        if (x + w + kGap > size || y + h + kGap > size)
            return false;
        g.atlasx = x;
        g.atlasy = y;
        x += w + kGap;
        shelf = std::max(shelf, h);
    }
    return true;
}

std::string Line(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Line(const char* format, ...)
{
    char buffer[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return std::string(buffer) + "\n";
}

bool GenerateFont(FT_Library library, const std::string& runfolder, int number)
{
    FT_Face face = nullptr;
    if (FT_New_Face(library, kFontFile, 0, &face) != 0) {
        std::fprintf(stderr, "assetgen: cannot open %s (package fonts-dejavu-core)\n", kFontFile);
        return false;
    }
    const int pixels = kPixelSizes[number];
    bool ok = FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixels)) == 0;

    std::vector<sGlyphImage> glyphs(256);
    for (int byte = 0; byte < 256 && ok; ++byte)
        ok = Rasterise(face, byte, glyphs[size_t(byte)]);

    int size = 64;
    while (ok && !Pack(glyphs, size))
        size *= 2;

    const int lineheight = int((face->size->metrics.height + 32) >> 6);
    const int base = int((face->size->metrics.ascender + 32) >> 6);

    std::string fnt;
    fnt += Line("info face=\"DejaVu Sans\" size=%d bold=0 italic=0 charset=\"\" unicode=0 stretchH=100 "
                "smooth=1 aa=1 padding=0,0,0,0 spacing=%d,%d",
                pixels, kGap, kGap);
    fnt += Line("common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0", lineheight, base, size, size);
    fnt += Line("page id=0 file=\"txt%d.png\"", number);
    fnt += Line("chars count=256");
    for (int byte = 0; byte < 256; ++byte) {
        const sGlyphImage& g = glyphs[size_t(byte)];
        if (!g.visible) {
            fnt += Line("char id=%d x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=0 page=0 chnl=15", byte);
            continue;
        }
        // An empty bitmap (the blanks) keeps a zero-size rectangle.
        const int w = g.width ? g.width + 2 * kFrame : 0;
        const int h = g.height ? g.height + 2 * kFrame : 0;
        const int xoffset = g.width ? g.left - kFrame : 0;
        const int yoffset = g.height ? base - g.top - kFrame : 0;
        fnt += Line("char id=%d x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d page=0 chnl=15",
                    byte, g.atlasx, g.atlasy, w, h, xoffset, yoffset, g.advance);
    }

    // Kerning from the font's own pair table, between every two printable
    // bytes; FreeType gives grid-fitted whole pixels at this size.
    std::string kernings;
    int kerningcount = 0;
    if (ok && FT_HAS_KERNING(face)) {
        for (int first = 0; first < 256; ++first) {
            if (!glyphs[size_t(first)].visible)
                continue;
            for (int second = 0; second < 256; ++second) {
                if (!glyphs[size_t(second)].visible)
                    continue;
                FT_Vector delta;
                if (FT_Get_Kerning(face, glyphs[size_t(first)].index, glyphs[size_t(second)].index,
                                   FT_KERNING_DEFAULT, &delta) != 0)
                    continue;
                const int amount = int(std::lround(delta.x / 64.0));
                if (amount == 0)
                    continue;
                kernings += Line("kerning first=%d  second=%d  amount=%d", first, second, amount);
                ++kerningcount;
            }
        }
    }
    fnt += Line("kernings count=%d", kerningcount);
    fnt += kernings;
    FT_Done_Face(face);
    if (!ok)
        return false;

    // White texels, coverage in alpha.
    std::vector<uint8_t> rgba(size_t(size) * size_t(size) * 4, 0);
    for (size_t i = 0; i < rgba.size(); i += 4)
        rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
    for (const sGlyphImage& g : glyphs) {
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x) {
                const size_t at = (size_t(g.atlasy + kFrame + y) * size + size_t(g.atlasx + kFrame + x)) * 4;
                rgba[at + 3] = g.coverage[size_t(y) * g.width + x];
            }
    }

    const std::string name = "data/texture/txt" + std::to_string(number);
    ok = WriteAsset(runfolder, name + ".png", EncodePng(rgba, size, size)) && ok;
    ok = WriteAsset(runfolder, name + "font.fnt", std::vector<uint8_t>(fnt.begin(), fnt.end())) && ok;
    return ok;
}

} // namespace

bool GenerateFonts(const std::string& runfolder)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        std::fprintf(stderr, "assetgen: FreeType does not start\n");
        return false;
    }
    bool ok = true;
    for (int number = 0; number < 4; ++number)
        ok = GenerateFont(library, runfolder, number) && ok;
    FT_Done_FreeType(library);
    return ok;
}

} // namespace ASSETGEN
