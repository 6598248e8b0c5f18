// The HUD pictures (data/texture/hud%i.png) other than the cursor:
//   hud1 the aiming reticle, a broken ring with a centre dot;
//   hud2 the planet marker of the system view, a ring (tinted by its quad);
//   hud4 the attitude sphere's frame, a dark disc with a rim;
//   hud7 the frame along the bottom of the screen;
//   hud8 the key assignments that F1 shows;
//   hud9 the icon of a place around a planet, a diamond.
// White or grey where the game tints or keeps the colour, clear elsewhere.
#include "tools/assetgen/assetgen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace ASSETGEN {

namespace {

const char* const kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const double kPi = 3.14159265358979323846;

struct sImage
{
    sImage(int w, int h) : width(w), height(h), rgba(size_t(w) * h * 4, 0) {}
    // Blends a colour over texel (x, y) with coverage a (0..1).
    void Blend(int x, int y, double r, double g, double b, double a)
    {
        if (x < 0 || y < 0 || x >= width || y >= height || a <= 0.0)
            return;
        uint8_t* t = &rgba[(size_t(y) * width + x) * 4];
        const double da = t[3] / 255.0;
        const double oa = a + da * (1.0 - a);
        const double c[3] = {r, g, b};
        for (int i = 0; i < 3; ++i) {
            const double mixed = oa > 0.0 ? (c[i] * a + t[i] / 255.0 * da * (1.0 - a)) / oa : 0.0;
            t[i] = uint8_t(std::lround(std::clamp(mixed, 0.0, 1.0) * 255.0));
        }
        t[3] = uint8_t(std::lround(std::clamp(oa, 0.0, 1.0) * 255.0));
    }
    int width, height;
    std::vector<uint8_t> rgba;
};

// Coverage of a texel by a shape given as a test on points, 4x4 samples.
template <class F>
double Cover(int x, int y, F inside)
{
    int n = 0;
    for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx)
            n += inside(x + (sx + 0.5) / 4.0, y + (sy + 0.5) / 4.0) ? 1 : 0;
    return n / 16.0;
}

template <class F>
void Fill(sImage& image, double r, double g, double b, double a, F inside)
{
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            image.Blend(x, y, r, g, b, a * Cover(x, y, inside));
}

bool Write(const std::string& runfolder, int number, const sImage& image)
{
    return WriteAsset(runfolder, "data/texture/hud" + std::to_string(number) + ".png",
                      EncodePng(image.rgba, image.width, image.height));
}

sImage Reticle()
{
    const int size = 64;
    sImage image(size, size);
    const double c = size / 2.0;
    Fill(image, 0.6, 1.0, 0.6, 0.9, [&](double x, double y) {
        const double d = std::hypot(x - c, y - c);
        // Four arcs with gaps on the axes.
        const double a = std::fmod(std::atan2(y - c, x - c) + 2 * kPi, kPi / 2);
        return d > 18.0 && d < 21.0 && a > 0.25 && a < kPi / 2 - 0.25;
    });
    Fill(image, 0.6, 1.0, 0.6, 1.0, [&](double x, double y) { return std::hypot(x - c, y - c) < 2.0; });
    return image;
}

sImage Ring()
{
    const int size = 64;
    sImage image(size, size);
    const double c = size / 2.0;
    Fill(image, 1, 1, 1, 1, [&](double x, double y) {
        const double d = std::hypot(x - c, y - c);
        return d > 24.0 && d < 29.0;
    });
    return image;
}

sImage SphereFrame()
{
    const int size = 128;
    sImage image(size, size);
    const double c = size / 2.0;
    Fill(image, 0.02, 0.05, 0.1, 0.6, [&](double x, double y) { return std::hypot(x - c, y - c) < 58.0; });
    Fill(image, 0.4, 0.55, 0.7, 1.0, [&](double x, double y) {
        const double d = std::hypot(x - c, y - c);
        return d > 56.0 && d < 60.0;
    });
    // The half-way circle: directions square to the nose.
    Fill(image, 0.3, 0.4, 0.5, 0.7, [&](double x, double y) {
        const double d = std::hypot(x - c, y - c);
        return d > 25.0 && d < 26.2;
    });
    return image;
}

sImage MainFrame()
{
    // The game stretches it over 0.825 x 0.175 of the screen.
    const int w = 512, h = 128;
    sImage image(w, h);
    // A plate rising on the left to hold the power and target readouts.
    auto plate = [&](double x, double y) { return y > 40.0 + std::max(0.0, x - 300.0) * 0.1 && y < h - 2; };
    Fill(image, 0.05, 0.08, 0.12, 0.55, plate);
    Fill(image, 0.45, 0.6, 0.75, 1.0, [&](double x, double y) {
        const double top = 40.0 + std::max(0.0, x - 300.0) * 0.1;
        return y > top && (y < top + 2.5 || x < 2.5 || x > w - 2.5 || y > h - 3.5);
    });
    return image;
}

sImage Icon()
{
    const int size = 32;
    sImage image(size, size);
    const double c = size / 2.0;
    Fill(image, 1.0, 0.85, 0.3, 1.0, [&](double x, double y) { return std::fabs(x - c) + std::fabs(y - c) < 11.0; });
    Fill(image, 0.3, 0.2, 0.0, 1.0, [&](double x, double y) { return std::fabs(x - c) + std::fabs(y - c) < 5.0; });
    return image;
}

void Text(sImage& image, FT_Face face, int x, int baseline, const std::string& text)
{
    for (unsigned char ch : text) {
        if (FT_Load_Char(face, ch, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0)
            continue;
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        for (unsigned row = 0; row < bitmap.rows; ++row)
            for (unsigned col = 0; col < bitmap.width; ++col)
                image.Blend(x + face->glyph->bitmap_left + int(col), baseline - face->glyph->bitmap_top + int(row), 1,
                            1, 1, bitmap.buffer[row * bitmap.pitch + col] / 255.0);
        x += int(face->glyph->advance.x >> 6);
    }
}

bool Help(sImage& image)
{
    // The game shows it over 0.75 x 0.375 of the screen: 2 to 1.
    Fill(image, 0.02, 0.04, 0.08, 0.8, [](double, double) { return true; });
    FT_Library library;
    if (FT_Init_FreeType(&library) != 0)
        return false;
    FT_Face face;
    bool ok = FT_New_Face(library, kFontFile, 0, &face) == 0;
    if (ok)
        ok = FT_Set_Pixel_Sizes(face, 0, 22) == 0;
    if (ok) {
        // Key, then what it does, in two columns per half.
        static const char* const kLines[2][10][2] = {
            {{"Flight", ""},
             {"Num 8 / Num 5", "pitch"},
             {"Num 4 / Num 6", "yaw"},
             {"Q E, Num 7 / 9", "roll"},
             {"W / S", "up / down"},
             {"A / D", "left / right"},
             {"V / C", "forward / back"},
             {"Num /", "drift assist"},
             {"Num *", "rotation assist"},
             {"Mouse", "steer"}},
            {{"Combat and more", ""},
             {"Space", "fire"},
             {"[ / ]", "missile ammunition"},
             {"T / Y", "target ship / clear"},
             {"G / H", "target station / clear"},
             {"N", "navigation map"},
             {"M", "mouse cursor"},
             {"` or Num -", "console (/dock)"},
             {"F1 / F2", "help / frame rate"},
             {"= / -   Esc", "music   quit"}},
        };
        for (int half = 0; half < 2; ++half) {
            for (int row = 0; row < 10; ++row) {
                const int x = 28 + half * 500, y = 50 + row * 46;
                Text(image, face, x, y, kLines[half][row][0]);
                Text(image, face, x + 200, y, kLines[half][row][1]);
            }
        }
        FT_Done_Face(face);
    } else {
        std::fprintf(stderr, "cannot use %s for the help picture\n", kFontFile);
    }
    FT_Done_FreeType(library);
    return ok;
}

} // namespace

bool GenerateHud(const std::string& runfolder)
{
    bool ok = Write(runfolder, 1, Reticle());
    ok = Write(runfolder, 2, Ring()) && ok;
    ok = Write(runfolder, 4, SphereFrame()) && ok;
    ok = Write(runfolder, 7, MainFrame()) && ok;
    sImage help(1024, 512);
    ok = Help(help) && Write(runfolder, 8, help) && ok;
    ok = Write(runfolder, 9, Icon()) && ok;
    return ok;
}

} // namespace ASSETGEN
