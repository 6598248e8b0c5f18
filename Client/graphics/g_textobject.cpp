/*
 * Keeps numbered text elements, each with a position, a string and a colour, and draws them with
 * the "Text" technique of one shader. The object registers with the font manager when built and
 * leaves it when destroyed. SetText marks it dirty only when the string or the snapped position
 * changes; a change of colour alone does not. BeginDraw uploads pending vertex changes, begins the
 * effect and binds the font texture. Each draw then sets the element's colour and draws the
 * triangles of its laid-out vertices, cut to the vertices that actually exist.
 */
#include "Client/graphics/g_textobject.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "Client/graphics/g_fontmanager.h"
#include "Client/graphics/g_render.h"
#include "Client/graphics/g_shadermanager.h"
#include "Client/graphics/g_standardvbobject.h"
#include "Client/graphics/g_vertexbuffermanager.h"
#include "Client/processing/p_resource.h"

namespace GRAPHICS {

namespace {

const DWORD kQuadVertices = 6;

void Snap(cFontManager* fonts, MATH::cVector2* p)
{
    // Snaps through the font manager when there is one, otherwise through the renderer; with
    // neither, the point is left unchanged.
    if (fonts) {
        fonts->SnapToPixel(p);
        return;
    }
    PROCESSING::cResource* res = PROCESSING::g_resource;
    if (res && res->render_)
        res->render_->SnapToPixel(p);
}

// The truncated value as "%i" would print it, also beyond the int range.
std::string Integer(float value)
{
    // trunc cuts toward zero; e.g. -2.7 becomes -2 and prints as "-2".
    const double t = std::trunc(double(value));
    char buffer[64];
    // Outside the int range the conversion to int is not defined, so %.0f prints the whole double
    // instead; e.g. 3e9 gives "3000000000".
    if (t >= double(INT_MIN) && t <= double(INT_MAX))
        std::snprintf(buffer, sizeof buffer, "%i", int(t));
    else
        std::snprintf(buffer, sizeof buffer, "%.0f", t);
    return buffer;
}

} // namespace

cTextObject::cTextObject(DWORD vertexkind) : dirty_(0), vertexkind_(vertexkind), fonts_(nullptr)
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    // Without a font manager fonts_ stays null, and BeginDraw then returns null, so this object
    // never draws.
    if (res && res->fonts_) {
        fonts_ = res->fonts_.get();
        fonts_->AddTextObject(this);
    }
}

cTextObject::~cTextObject()
{
    if (fonts_)
        fonts_->RemoveTextObject(this);
}

DWORD cTextObject::CountVertices(const std::string& text)
{
    // Six vertices per character, with newlines not counted; e.g. "ab", a newline, then "cd" is
    // five characters, one of them a newline, so 24 vertices.
    return DWORD(kQuadVertices * (text.size() - size_t(std::count(text.begin(), text.end(), '\n'))));
}

void cTextObject::SetText(DWORD number, float x, float y, float z, const std::string& text, DWORD colour)
{
    MATH::cVector2 p(x, y);
    // The position is snapped before the comparison below, so the test matches what was stored.
    Snap(fonts_, &p);
    const MATH::cVector3 position(p.x, p.y, z);
    auto it = elements_.find(number);
    // Owners set their text every frame; the same text at the same place
    // lays out the same, so only the colour is taken.
    if (it != elements_.end() && it->second.text == text && it->second.position.x == position.x &&
        it->second.position.y == position.y && it->second.position.z == position.z) {
        it->second.colour = colour;
        return;
    }
    // operator[] creates the element when the number is new.
    sTextElement& element = elements_[number];
    element.position = position;
    element.text = text;
    element.colour = colour;
    element.vertexcount = CountVertices(text);
    // Set so that the changed text is laid out again.
    dirty_ = 1;
}

void cTextObject::SetColor(DWORD number, DWORD colour)
{
    auto it = elements_.find(number);
    // An unknown number is ignored; no element is created.
    if (it != elements_.end())
        it->second.colour = colour;
}

void cTextObject::SetNumber(DWORD number, float x, float y, float z, float value, int digits, bool fixed)
{
    // Numbers are always set in white.
    SetText(number, x, y, z, FormatNumber(value, digits, fixed), 0xFFFFFFFF);
}

std::string cTextObject::FormatNumber(float value, int digits, bool fixed)
{
    // The digit count below never ends for an infinity.
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value > 0.0f ? "inf" : "-inf";
    if (value == 0.0f)
        value = 0.0f;   // no "-0.00"

    // width counts the characters before the decimal point: sign, leading zero and integer digits.
    int width = 0, decimals = digits;
    if (!fixed) {
        bool negative = false;
        if (value < 0.0f) {
            width = 1;   // the minus sign
            negative = true;
            value = -value;
        }
        if (value < 1.0f)
            ++width;     // the leading zero
        float t = value;
        // Counts the integer digits by scaling down by ten; e.g. 123.4 gives width 3 with t near
        // 0.1234.
        while (t >= 1.0f) {
            t *= 0.1f;
            ++width;
        }
        // Too small to show any digit: shown without its sign.
        if (negative && value < 1.0f / std::pow(10.0f, float(width - 1))) {
            --width;
            negative = false;
        }
        // decimals is what the digit budget leaves after the integer part; e.g. digits 5 and
        // 12.345 give width 2 and 3 decimals.
        decimals = digits - width;
        if (decimals < 1)
            decimals = 0;
        else if (t >= 0.5f)
            value -= 0.5f / std::pow(10.0f, float(decimals));
        if (negative)
            value = -value;
    }

    // When the integer part uses up the budget exactly, the truncated integer is printed with a
    // trailing space; e.g. digits 3 and 123.7 give "123 ".
    if (width == digits)
        return Integer(value) + " ";
    // A wider integer part is printed whole, longer than asked; e.g. digits 2 and 123.7 give
    // "123".
    if (width > digits)
        return Integer(value);
    // A caller asking for absurd precision gets what a float can hold.
    decimals = std::min(decimals, 40);
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, double(value));
    return buffer;
}

void cTextObject::EraseElement(DWORD number)
{
    elements_.erase(number);
}

void cTextObject::Clear()
{
    elements_.clear();
}

void cTextObject::ColorToFloat4(DWORD colour, float out[4])
{
    // Byte i of the colour becomes component i in the range 0 to 1, lowest byte first; e.g.
    // 0xFF8000FF gives {1, 0, 0.502, 1}.
    for (int i = 0; i < 4; ++i)
        out[i] = float((colour >> (8 * i)) & 0xFF) / 255.0f;
}

void cTextObject::SetShaderColor(cShader* shader, DWORD colour)
{
    float value[4];
    ColorToFloat4(colour, value);
    shader->SetValue("Color", value, sizeof value);
}

MATH::cMatrix cTextObject::TransformFor(MATH::cVector3& offset)
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    const MATH::cMatrix projection = res && res->render_ ? res->render_->projection_ : MATH::cMatrix();
    // A zero offset uses the plain projection. Otherwise x and y are snapped and written back into
    // the caller's offset, and the translation is applied before the projection.
    if (offset.x == 0.0f && offset.y == 0.0f && offset.z == 0.0f)
        return projection;
    MATH::cVector2 p(offset.x, offset.y);
    Snap(res ? res->fonts_.get() : nullptr, &p);
    offset.x = p.x;
    offset.y = p.y;
    MATH::cMatrix translation;
    translation.SetTranslation(offset);
    return translation * projection;
}

void cTextObject::SetTransform(cShader* shader, MATH::cVector3& offset)
{
    shader->SetMatrix("Proj", TransformFor(offset));
}

bool cTextObject::ElementDraw(const sTextElement& element, DWORD available, sTextDraw* draw)
{
    // An element not yet laid out, or starting past the end of the vertex object, draws nothing.
    if (element.laidout == 0 || element.firstvertex >= available)
        return false;
    draw->start = element.firstvertex;
    // Cut to the vertices present, then to whole triangles; e.g. 24 laid out at firstvertex 90
    // with 100 available give 10 / 3 = 3 triangles.
    draw->triangles = std::min(element.laidout, available - element.firstvertex) / 3;
    return draw->triangles > 0;
}

bool cTextObject::CharRangeDraw(const sTextElement& element, DWORD firstglyph, DWORD endglyph, DWORD available,
                                sTextDraw* draw)
{
    // In 64 bits: glyph numbers come from callers and 2 x end may not fit.
    const uint64_t end = std::min<uint64_t>(element.laidout / 3, 2 * uint64_t(endglyph));
    const uint64_t first = 2 * uint64_t(firstglyph);
    if (first >= end)
        return false;
    // The triangle index becomes a vertex offset; e.g. firstvertex 60 and triangle 4 start at
    // vertex 72.
    const uint64_t start = element.firstvertex + 3 * first;
    if (start >= available)
        return false;
    draw->start = DWORD(start);
    // Cut to the whole triangles left before the end of the vertex object.
    draw->triangles = DWORD(std::min<uint64_t>(end - first, (available - start) / 3));
    return draw->triangles > 0;
}

DWORD cTextObject::AvailableVertices() const
{
    return vertices_ ? vertices_->count_ : 0;
}

cShader* cTextObject::BeginDraw()
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    if (!vertices_ || !fonts_)
        return nullptr;
    if (!res || !res->render_ || !res->shaders_ || !res->vertexbuffers_)
        return nullptr;
    // Not placed in a buffer yet: nothing was packed since it was made.
    if (!res->vertexbuffers_->GetVertexBuffer(vertices_->kind_))
        return nullptr;
    // Pending writes are uploaded before the first draw that needs them.
    if (vertices_->changed_) {
        vertices_->Upload();
        vertices_->changed_ = 0;
    }
    vertices_->drawn_ = 1;
    cShader* shader = res->shaders_->GetShader(kShader);
    shader->Begin("Text");
    vertices_->SetVertexDeclaration();
    vertices_->SetStreamSource(0);
    // The font manager's current font texture serves every element drawn after this call.
    shader->SetTexture("Diffuse", kFontTextureKind, fonts_->FontIndex());
    return shader;
}

void cTextObject::DrawElement(cShader* shader, const sTextElement& element)
{
    sTextDraw draw;
    if (!ElementDraw(element, AvailableVertices(), &draw))
        return;
    SetShaderColor(shader, element.colour);
    shader->DrawPrimitive(D3DPT_TRIANGLELIST, draw.start, draw.triangles);
}

// Each element is drawn from its own first vertex rather than from a running
// sum of the counts: an element erased since the last layout then leaves the
// others where they are, in their own colours.
void cTextObject::Render()
{
    cShader* shader = BeginDraw();
    if (!shader)
        return;
    PROCESSING::cResource* res = PROCESSING::g_resource;
    // Render draws with no offset, straight in the renderer's projection.
    shader->SetMatrix("Proj", res->render_->projection_);
    for (const auto& entry : elements_)
        DrawElement(shader, entry.second);
}

void cTextObject::RenderElement(DWORD number, MATH::cVector3 offset)
{
    auto it = elements_.find(number);
    if (it == elements_.end())
        return;
    cShader* shader = BeginDraw();
    if (!shader)
        return;
    SetTransform(shader, offset);
    DrawElement(shader, it->second);
}

void cTextObject::RenderElements(DWORD first, DWORD end, MATH::cVector3 offset)
{
    // Drawing starts at exactly `first`. If that number does not exist, nothing is drawn, even
    // when later numbers below `end` do exist.
    auto it = elements_.find(first);
    if (it == elements_.end())
        return;
    cShader* shader = BeginDraw();
    if (!shader)
        return;
    SetTransform(shader, offset);
    // The map is ordered by number, so this walks the elements from first up to, but not
    // including, end.
    for (; it != elements_.end() && it->first < end; ++it)
        DrawElement(shader, it->second);
}

void cTextObject::RenderCharRange(DWORD number, DWORD firstglyph, DWORD endglyph, MATH::cVector3 offset)
{
    auto it = elements_.find(number);
    if (it == elements_.end())
        return;
    sTextDraw draw;
    // The range is checked before BeginDraw, so an empty range begins no effect.
    if (!CharRangeDraw(it->second, firstglyph, endglyph, AvailableVertices(), &draw))
        return;
    cShader* shader = BeginDraw();
    if (!shader)
        return;
    SetTransform(shader, offset);
    SetShaderColor(shader, it->second.colour);
    shader->DrawPrimitive(D3DPT_TRIANGLELIST, draw.start, draw.triangles);
}

} // namespace GRAPHICS
