#pragma once
// A set of numbered text elements (string, position, colour) that the font
// manager lays out into one vertex object and that is drawn with the "Text"
// technique of shader 4. Gauges, menus, the console and the loading screen
// show all their text through these.
#include <map>
#include <string>
#include <boost/shared_ptr.hpp>
#include "Shared/math/m_matrix.h"
#include "Shared/math/m_vector3.h"
#include "platform/win32/w32_types.h"

namespace GRAPHICS {

class cFontManager;
class cShader;
class cStandardVBObject;

struct sTextElement
{
    std::string text;              // '\n' starts a new line
    MATH::cVector3 position;       // x, y snapped to whole pixels; z is the depth
    DWORD colour = 0xFFFFFFFF;     // D3DCOLOR
    DWORD vertexcount = 0;         // 6 per character other than '\n'
    DWORD firstvertex = 0;         // set by the layout
    // Vertices written by the last layout: the text may have changed since,
    // and drawing must only use what is really in the vertex object.
    DWORD laidout = 0;
};

// One draw call: start vertex and triangle count.
struct sTextDraw
{
    DWORD start = 0;
    DWORD triangles = 0;
};

class cTextObject
{
public:
    enum : DWORD { STATIC = 0, DYNAMIC = 1 };
    static const DWORD kShader = 4;
    static const DWORD kFontTextureKind = 0;

    // Registers with the application's font manager, when there is one.
    explicit cTextObject(DWORD vertexkind);
    ~cTextObject();
    cTextObject(const cTextObject&) = delete;
    cTextObject& operator=(const cTextObject&) = delete;

    void SetText(DWORD number, float x, float y, float z, const std::string& text, DWORD colour = 0xFFFFFFFF);
    // No layout needed: the colour is a shader constant.
    void SetColor(DWORD number, DWORD colour);
    void SetNumber(DWORD number, float x, float y, float z, float value, int digits, bool fixed);
    // About `digits` characters of `value`; infinities and NaN print as
    // "inf", "-inf" and "nan".
    static std::string FormatNumber(float value, int digits, bool fixed);
    void EraseElement(DWORD number);
    void Clear();
    DWORD GetElementCount() const { return DWORD(elements_.size()); }

    void Render();
    void RenderElement(DWORD number, MATH::cVector3 offset);
    // Elements from `first` while their number is below `end`; nothing when
    // no element has the number `first`.
    void RenderElements(DWORD first, DWORD end, MATH::cVector3 offset);
    // Glyphs firstglyph .. endglyph-1 of one element ('\n' is no glyph).
    void RenderCharRange(DWORD number, DWORD firstglyph, DWORD endglyph, MATH::cVector3 offset);

    // "Proj": the projection, or translation(snapped offset) x projection.
    void SetTransform(cShader* shader, MATH::cVector3& offset);
    // The matrix SetTransform sets (the offset is snapped in place).
    static MATH::cMatrix TransformFor(MATH::cVector3& offset);
    // "Color": the colour's bytes from low to high over 255, i.e. B, G, R, A.
    static void SetShaderColor(cShader* shader, DWORD colour);
    static void ColorToFloat4(DWORD colour, float out[4]);

    // What the draw operations draw of an element, clamped to the vertices
    // the vertex object holds (`available`); false when nothing is drawn.
    static bool ElementDraw(const sTextElement& element, DWORD available, sTextDraw* draw);
    static bool CharRangeDraw(const sTextElement& element, DWORD firstglyph, DWORD endglyph, DWORD available,
                              sTextDraw* draw);
    static DWORD CountVertices(const std::string& text);

    const std::map<DWORD, sTextElement>& Elements() const { return elements_; }
    std::map<DWORD, sTextElement>& Elements() { return elements_; }
    const boost::shared_ptr<cStandardVBObject>& Vertices() const { return vertices_; }
    boost::shared_ptr<cStandardVBObject>& Vertices() { return vertices_; }
    bool Dirty() const { return dirty_ != 0; }
    void ClearDirty() { dirty_ = 0; }
    DWORD VertexKind() const { return vertexkind_; }
    // The font manager calls this when it goes first.
    void ForgetFontManager() { fonts_ = nullptr; }

private:
    // Shader 4 begun with "Text", the font texture and the vertex stream set;
    // null when nothing can be drawn.
    cShader* BeginDraw();
    void DrawElement(cShader* shader, const sTextElement& element);
    DWORD AvailableVertices() const;

    boost::shared_ptr<cStandardVBObject> vertices_;
    std::map<DWORD, sTextElement> elements_;
    BYTE dirty_;
    DWORD vertexkind_;
    cFontManager* fonts_;
};

} // namespace GRAPHICS
