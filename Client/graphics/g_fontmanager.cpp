/*
 * Reads the bitmap-font descriptor picked by the back-buffer width, turns each glyph's pixel
 * rectangle into texture coordinates and its sizes into fractions of the screen width, then lays
 * out registered text objects into vertex objects. Construction runs Load, which runs
 * ReadDescriptor; when the file cannot be opened, ReportMissing logs it, adds to the shared error
 * text, and hasfont_ stays false. Text objects register through AddTextObject, and Process
 * rebuilds each dirty one through LayoutElement. The measuring helpers add each character's
 * xadvance and the first kerning amount for it and the next character, in the same width units as
 * layout.
 */
#include "Client/graphics/g_fontmanager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "Client/graphics/g_render.h"
#include "Client/graphics/g_standardvbobject.h"
#include "Client/graphics/g_textobject.h"
#include "Client/graphics/g_vertexbuffermanager.h"
#include "Client/graphics/g_vertexformats.h"
#include "Client/processing/p_log.h"
#include "Client/processing/p_resource.h"

namespace GRAPHICS {

namespace {

// Each drawn character is one textured quad of six vertices, so layout moves `next` on by this
// much per glyph and needs this much room left.
const DWORD kQuadVertices = 6;
// A descriptor without a "common" line describes a 128-pixel page.
const float kDefaultScale = 128.0f;

// Filled with the font index: width 1280 gives index 2 and so "txt2font.fnt".
const char* const kDescriptorFormat = "txt%ufont.fnt";
// The player is told this whichever descriptor was missing.
const char* const kMissingDescriptor = "Unable to load txt0font";

// snprintf into the fixed buffer truncates rather than overflowing; a DWORD needs at most ten
// digits.
std::string Format(const char* format, DWORD n)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, unsigned(n));
    return buffer;
}

// Only the keyword's length is compared, so "kernings" and "chars" also match "kerning" and
// "char"; the callers check the longer keyword first.
bool StartsWith(const std::string& line, const char* keyword)
{
    return line.compare(0, std::char_traits<char>::length(keyword), keyword) == 0;
}

} // namespace

// The width comes from the shared render's back buffer, or 0 when there is no resource or render
// yet, which Load treats as 800.
cFontManager::cFontManager() : fontindex_(0), width_(0.0f), hasfont_(false)
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    const DWORD width = res && res->render_ ? res->render_->presentparameters_.BackBufferWidth : 0;
    Load(width, "data/texture/");
}

cFontManager::cFontManager(DWORD width, const std::string& folder) : fontindex_(0), width_(0.0f), hasfont_(false)
{
    Load(width, folder);
}

cFontManager::~cFontManager()
{
    // Text objects normally go first; any left must not reach back here.
    for (cTextObject* object : textobjects_)
        object->ForgetFontManager();
}

// The thresholds are lower bounds: 800 gives 0, 1024 gives 1, 1279 still gives 1, and 1600 or
// wider gives 3.
DWORD cFontManager::ChooseFontIndex(DWORD width)
{
    if (width < 1024)
        return 0;
    if (width < 1280)
        return 1;
    if (width < 1600)
        return 2;
    return 3;
}

void cFontManager::Load(DWORD width, const std::string& folder)
{
    // Without a back buffer (no device yet) the smallest font's width keeps
    // every division finite.
    if (width == 0)
        width = 800;
    width_ = float(width);
    fontindex_ = ChooseFontIndex(width);
    float scalew = kDefaultScale, scaleh = kDefaultScale;

    const std::string descriptor = Format(kDescriptorFormat, fontindex_);
    if (!ReadDescriptor(folder + descriptor, &scalew, &scaleh)) {
        ReportMissing(folder + descriptor);
        return;
    }
    // The page (texture "txt<index>") is the texture cache's: text drawing
    // asks for it, and a missing page ends the run like any missing texture.
    hasfont_ = true;

    // Dividing by size minus one maps the page's last pixel to 1: on a 256-pixel page, x = 255
    // gives u = 1. These coordinates must be taken before the sizes below are rescaled, because
    // they use pixel sizes.
    const float su = 1.0f / (scalew - 1.0f);
    const float sv = 1.0f / (scaleh - 1.0f);
    for (DWORD c = 0; c < kGlyphs; ++c) {
        sGlyph& g = glyphs_[c];
        uvtopleft_[c] = MATH::cVector2(g.position.x * su, g.position.y * sv);
        uvbottomright_[c] = MATH::cVector2(uvtopleft_[c].x + g.size.x * su, uvtopleft_[c].y + g.size.y * sv);
        // Screen units are fractions of the width, vertically too.
        g.size = g.size / width_;
        g.offset = g.offset / width_;
        g.xadvance /= width_;
        for (sKerningInstance& k : kerning_[c].pairs)
            k.amount /= width_;
    }
}

// Returns false only when the file cannot be opened; a malformed or out-of-range line is logged
// and skipped. A later valid "common" line or "char" line for the same id overrides an earlier
// one.
bool cFontManager::ReadDescriptor(const std::string& path, float* scalew, float* scaleh)
{
    std::ifstream in(path);
    if (!in)
        return false;
    std::string line;
    unsigned number = 0;
    // Logs the path, the line number, the reason and at most the first 80 characters of the line.
    auto refuse = [&](const char* why) {
        PROCESSING::LogLine(__FILE__, __LINE__,
                            path + " line " + std::to_string(number) + " refused (" + why + "): " + line.substr(0, 80));
    };
    while (std::getline(in, line)) {
        ++number;
        // Files written on Windows end their lines with "\r\n".
        if (!line.empty() && line.back() == '\r')
            line.pop_back();

        if (StartsWith(line, "common")) {
            float lineheight, base, w, h;
            if (std::sscanf(line.c_str(), "common lineHeight=%f base=%f scaleW=%f scaleH=%f", &lineheight, &base, &w,
                            &h) != 4) {
                refuse("fields do not scan");
                continue;
            }
            // 1/(size-1) must stay finite and positive.
            if (!(w >= 2.0f && h >= 2.0f && std::isfinite(w) && std::isfinite(h))) {
                refuse("page size below 2 pixels");
                continue;
            }
            *scalew = w;
            *scaleh = h;
        } else if (StartsWith(line, "kerning")) {
            // BMFont's own "kernings count=N" header carries nothing we use.
            if (StartsWith(line, "kernings"))
                continue;
            int first, second;
            float amount;
            // Each space in the format matches any run of whitespace, and %i also accepts
            // hexadecimal and octal prefixes.
            if (std::sscanf(line.c_str(), "kerning first=%i  second=%i  amount=%f", &first, &second, &amount) != 3) {
                refuse("fields do not scan");
                continue;
            }
            if (first < 0 || first >= int(kGlyphs) || second < 0 || second >= int(kGlyphs) ||
                !std::isfinite(amount)) {
                refuse("pair outside 0-255");
                continue;
            }
            // A repeated pair is appended rather than replacing the earlier amount.
            kerning_[first].pairs.push_back({second, amount});
        } else if (StartsWith(line, "char")) {
            if (StartsWith(line, "chars"))   // "chars count=N"
                continue;
            int id;
            float x, y, w, h, xoffset, yoffset, xadvance;
            if (std::sscanf(line.c_str(), "char id=%i x=%f y=%f width=%f height=%f xoffset=%f yoffset=%f xadvance=%f",
                            &id, &x, &y, &w, &h, &xoffset, &yoffset, &xadvance) != 8) {
                refuse("fields do not scan");
                continue;
            }
            if (id < 0 || id >= int(kGlyphs)) {
                refuse("id outside 0-255");
                continue;
            }
            const float all[] = {x, y, w, h, xoffset, yoffset, xadvance};
            if (!std::all_of(std::begin(all), std::end(all), [](float v) { return std::isfinite(v); })) {
                refuse("number not finite");
                continue;
            }
            sGlyph& g = glyphs_[id];
            g.defined = 1;
            g.position = MATH::cVector2(x, y);
            g.size = MATH::cVector2(w, h);
            g.offset = MATH::cVector2(xoffset, yoffset);
            g.xadvance = xadvance;
        }
    }
    return true;
}

// The player sees only the fixed text; the full path goes to the log.
void cFontManager::ReportMissing(const std::string& path)
{
    const std::string text = kMissingDescriptor;
    PROCESSING::LogLine(__FILE__, __LINE__, text + ": " + path + " not found");
    PROCESSING::cResource* res = PROCESSING::g_resource;
    if (!res)
        return;
    // Added to any earlier error rather than replacing it, and the quit flag
    // is left as it is: a quit already asked for must still happen.
    if (!res->errortext_.empty())
        res->errortext_ += "\n";
    res->errortext_ += text;
}

void cFontManager::SnapToPixel(MATH::cVector2* p) const
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    if (res && res->render_ && res->render_->presentparameters_.BackBufferWidth > 0) {
        res->render_->SnapToPixel(p);
        return;
    }
    p->x = std::floor(p->x * width_) / width_;
    p->y = std::floor(p->y * width_) / width_;
}

void cFontManager::AddTextObject(cTextObject* object)
{
    textobjects_.push_back(object);
}

void cFontManager::RemoveTextObject(cTextObject* object)
{
    // Removes every entry equal to the pointer.
    textobjects_.remove(object);
}

// Only dirty objects are laid out again. A dynamic object's vertices are resized in place, while a
// static one keeps its object when it is large enough and is given a new one only when it is too
// small. Without a buffer manager the pointer can stay null, and layout then places nothing.
void cFontManager::Process(float /*dt*/, DWORD /*unused*/)
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    cVertexBufferManager* buffers = res ? res->vertexbuffers_.get() : nullptr;
    for (cTextObject* object : textobjects_) {
        if (!object->Dirty())
            continue;
        object->ClearDirty();
        DWORD total = 0;
        for (const auto& entry : object->Elements())
            total += entry.second.vertexcount;

        boost::shared_ptr<cStandardVBObject>& vertices = object->Vertices();
        if (object->VertexKind() == cTextObject::DYNAMIC) {
            if (vertices)
                vertices->Resize(total);
            else if (buffers)
                vertices = buffers->AddObject(true, VERTEX_T, total);
        } else if (!vertices || vertices->count_ < total) {
            vertices.reset();
            if (buffers)
                vertices = buffers->AddObject(false, VERTEX_T, total);
        }
        // One counter across all elements puts them in consecutive runs of the same vertex object.
        DWORD next = 0;
        for (auto& entry : object->Elements())
            LayoutElement(entry.second, next, vertices.get());
    }
}

// Records where the element's quads start and how many vertices were written. A newline moves the
// pen back to the left edge and down one kLineStep, then snaps it to a pixel.
void cFontManager::LayoutElement(sTextElement& element, DWORD& next, cStandardVBObject* vertices)
{
    element.firstvertex = next;
    element.laidout = 0;
    const DWORD capacity = vertices ? vertices->count_ : 0;
    const std::string& text = element.text;
    MATH::cVector2 pen;
    for (size_t i = 0; i < text.size(); ++i) {
        const BYTE c = static_cast<BYTE>(text[i]);
        if (c == '\n') {
            pen.x = 0.0f;
            pen.y += kLineStep;
            SnapToPixel(&pen);
            continue;
        }
        // The vertex object was sized for this text; if it is smaller anyway
        // (a failed resize), the rest of the text is cut, never overflowed.
        if (next > capacity || capacity - next < kQuadVertices) {
            PROCESSING::LogLine(__FILE__, __LINE__,
                                "Text cut at " + std::to_string(i) + " of " + std::to_string(text.size()) +
                                    " characters: its vertex object holds " + std::to_string(capacity) + " vertices");
            return;
        }
        // The following byte, or 0 after the last character, selects the kerning pairs.
        const BYTE n = i + 1 < text.size() ? static_cast<BYTE>(text[i + 1]) : 0;
        const sGlyph& g = glyphs_[c];
        const float x0 = element.position.x + pen.x + g.offset.x;
        const float y0 = element.position.y + pen.y + g.offset.y;
        vertices->SetTexturedQuadUV(next, x0, y0, x0 + g.size.x, y0 + g.size.y, uvtopleft_[c].x, uvtopleft_[c].y,
                                    uvbottomright_[c].x, uvbottomright_[c].y, element.position.z);
        pen.x += g.xadvance;
        // Every matching pair counts here, unlike GetKerning's first match.
        for (const sKerningInstance& k : kerning_[c].pairs)
            if (k.second == int(n))
                pen.x += k.amount;
        next += kQuadVertices;
        element.laidout += kQuadVertices;
    }
}

// Linear search of the first character's pairs; the first match wins, and 0 when there is none.
float cFontManager::GetKerning(BYTE first, BYTE second) const
{
    for (const sKerningInstance& k : kerning_[first].pairs)
        if (k.second == int(second))
            return k.amount;
    return 0.0f;
}

// Returns the widest line. At most `maximum` characters are counted, so 0 measures nothing. The
// kerning lookup reads the byte after the counted one, which is the terminator at the end.
float cFontManager::MeasureText(const char* text, DWORD maximum) const
{
    if (!text)
        return 0.0f;
    float width = 0.0f, widest = 0.0f;
    for (DWORD counted = 0; text[counted] && counted != maximum; ++counted) {
        const BYTE c = static_cast<BYTE>(text[counted]);
        if (c == '\n') {
            widest = std::max(widest, width);
            width = 0.0f;
            continue;
        }
        width += glyphs_[c].xadvance + GetKerning(c, static_cast<BYTE>(text[counted + 1]));
    }
    return std::max(widest, width);
}

// Walks back from the last character and returns the index of the first one, counting from the
// end, whose width passes `maximum`. Index 0 is never tested. With "abc", each 0.1 wide and
// maximum 0.15, index 2 gives 0.1, then index 1 gives 0.2 and 1 is returned.
DWORD cFontManager::FindTailStart(const char* text, float maximum) const
{
    if (!text)
        return 0;
    const size_t length = std::char_traits<char>::length(text);
    float width = 0.0f;
    for (size_t i = length; i-- > 1;) {
        const BYTE c = static_cast<BYTE>(text[i]);
        width += glyphs_[c].xadvance + GetKerning(c, static_cast<BYTE>(text[i + 1]));
        if (width > maximum)
            return DWORD(i);
    }
    return 0;
}

// Counts the characters before the running width passes `maximum`: with each character 0.1 wide
// and maximum 0.25, the third character brings the width to 0.3 and 2 is returned.
DWORD cFontManager::CountFittingChars(const char* text, float maximum) const
{
    if (!text)
        return 0;
    float width = 0.0f;
    DWORD count = 0;
    for (size_t i = 0; text[i]; ++i) {
        const BYTE c = static_cast<BYTE>(text[i]);
        width += glyphs_[c].xadvance + GetKerning(c, static_cast<BYTE>(text[i + 1]));
        if (width > maximum)
            return count;
        ++count;
    }
    return 0;
}

} // namespace GRAPHICS
