#pragma once
// The one bitmap font of the game: chosen by back-buffer width, read from a
// text BMFont descriptor into 256 glyphs and their kerning pairs, all in
// screen units (1 pixel = 1/W). Every live text object registers here, and
// once per frame the manager lays out the ones whose text changed. It also
// measures text for the console's input line.
#include <list>
#include <string>
#include <vector>
#include "Client/processing/p_mathprocess.h"
#include "Shared/math/m_vector2.h"
#include "platform/win32/w32_types.h"

namespace GRAPHICS {

class cTextObject;
class cStandardVBObject;
struct sTextElement;

struct sGlyph
{
    BYTE defined = 0;           // 1 when the descriptor has a line for it
    MATH::cVector2 position;    // top-left in the atlas, pixels
    MATH::cVector2 size;        // screen units after loading
    MATH::cVector2 offset;      // from the pen to the quad's top-left
    float xadvance = 0.0f;
};

struct sKerningInstance
{
    int second;
    float amount;   // screen units after loading
};

struct sKerning
{
    std::vector<sKerningInstance> pairs;   // in file order
};

class cFontManager : public PROCESSING::cMathProcess
{
public:
    static const DWORD kFonts = 4;
    static const DWORD kGlyphs = 256;
    // Pen step of a '\n', in screen units.
    static constexpr float kLineStep = 0.022f;

    // Reads the font that suits the renderer's back buffer.
    cFontManager();
    // Reads the font for a back buffer `width` pixels wide from `folder`
    // ("data/texture/" in the game).
    cFontManager(DWORD width, const std::string& folder);
    ~cFontManager() override;
    cFontManager(const cFontManager&) = delete;
    cFontManager& operator=(const cFontManager&) = delete;

    // The scheduler's per-frame call.
    void Update(float dt) override { Process(dt, 0); }
    // Lays out every registered text object whose dirty flag is set.
    void Process(float dt, DWORD unused);
    // Writes one element's quads from vertex `next` on and advances `next`.
    // Characters that would not fit the vertex object are left out.
    void LayoutElement(sTextElement& element, DWORD& next, cStandardVBObject* vertices);

    // The first matching pair's amount, or 0.
    float GetKerning(BYTE first, BYTE second) const;
    // Width of the widest line of the first `maximum` characters (all of them
    // for 0xFFFFFFFF).
    float MeasureText(const char* text, DWORD maximum) const;
    // Index of the character from which the end of `text` no longer fits
    // `maximum`; 0 when it all fits.
    DWORD FindTailStart(const char* text, float maximum) const;
    // How many leading characters fit `maximum`. NOTE: 0 both when nothing
    // fits and when everything fits; the console tells them apart itself.
    DWORD CountFittingChars(const char* text, float maximum) const;

    // Text objects register for their whole life.
    void AddTextObject(cTextObject* object);
    void RemoveTextObject(cTextObject* object);

    static DWORD ChooseFontIndex(DWORD width);
    // Floors to whole pixels: the renderer's, or by the font's own width
    // while there is no back buffer.
    void SnapToPixel(MATH::cVector2* p) const;

    DWORD FontIndex() const { return fontindex_; }
    // False when the descriptor is missing: every glyph is then empty, and
    // text draws nothing visible.
    bool HasFont() const { return hasfont_; }
    const sGlyph& Glyph(BYTE c) const { return glyphs_[c]; }
    const sKerning& Kerning(BYTE c) const { return kerning_[c]; }
    const MATH::cVector2& UVTopLeft(BYTE c) const { return uvtopleft_[c]; }
    const MATH::cVector2& UVBottomRight(BYTE c) const { return uvbottomright_[c]; }
    const std::list<cTextObject*>& TextObjects() const { return textobjects_; }

private:
    void Load(DWORD width, const std::string& folder);
    bool ReadDescriptor(const std::string& path, float* scalew, float* scaleh);
    void ReportMissing(const std::string& path);

    std::list<cTextObject*> textobjects_;
    sGlyph glyphs_[kGlyphs];
    sKerning kerning_[kGlyphs];
    MATH::cVector2 uvtopleft_[kGlyphs];
    MATH::cVector2 uvbottomright_[kGlyphs];
    DWORD fontindex_;
    float width_;   // back-buffer width the metrics were scaled by
    bool hasfont_;
};

} // namespace GRAPHICS
