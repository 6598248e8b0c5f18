/*
 * Converts between Windows-1252 bytes and UTF-8 with a small hand-written codec. Bytes below 0x80
 * and from 0xA0 to 0xFF equal their code points; the 32 bytes in between go through kHighControls
 * in both directions. Utf8ToCp1252 and IsValidUtf8 share DecodeUtf8, so the two agree on what
 * counts as malformed.
 */
#include "platform/win32/w32_codepage.h"

#include <cstdint>

namespace {

// 0x80..0x9F of Windows-1252; the undefined bytes keep their C1 value so
// that any byte survives the trip through UTF-8 and back.
const uint16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Callers pass only byte values and table entries, all below 0x10000, so three bytes always
// suffice; e.g. 0xE9 becomes 0xC3 0xA9.
void AppendUtf8(std::string& out, uint32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// Decodes one well-formed sequence at text[pos]; returns its length, or 0
// when the bytes there are not valid UTF-8.
size_t DecodeUtf8(const std::string& text, size_t pos, uint32_t* cp)
{
    const unsigned char lead = (unsigned char)text[pos];
    size_t len;
    uint32_t value;
    uint32_t minimum;
    if (lead < 0x80) {
        *cp = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        len = 2; value = lead & 0x1F; minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        len = 3; value = lead & 0x0F; minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        len = 4; value = lead & 0x07; minimum = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is malformed.
    if (pos + len > text.size())
        return 0;
    for (size_t i = 1; i < len; ++i) {
        const unsigned char c = (unsigned char)text[pos + i];
        if ((c & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (c & 0x3F);
    }
    // Rejects overlong forms, such as C0 80 decoding to 0 below its minimum 0x80, values past
    // U+10FFFF and UTF-16 surrogates.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    *cp = value;
    return len;
}

// Returns -1 when the code point has no byte; 0x80..0x9F themselves come back only where the table
// lists them.
int CodePointToCp1252(uint32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return int(cp);
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] == cp)
            return 0x80 + i;
    return -1;
}

} // namespace

std::string Cp1252ToUtf8(const std::string& text)
{
    std::string out;
    // Each byte becomes one to three UTF-8 bytes; the extra quarter is only a first guess at the
    // size.
    out.reserve(text.size() + text.size() / 4);
    for (unsigned char c : text) {
        if (c >= 0x80 && c < 0xA0)
            AppendUtf8(out, kHighControls[c - 0x80]);
        else
            AppendUtf8(out, c);
    }
    return out;
}

std::string Utf8ToCp1252(const std::string& text, bool* lossless)
{
    std::string out;
    out.reserve(text.size());
    bool exact = true;
    size_t pos = 0;
    while (pos < text.size()) {
        uint32_t cp = 0;
        const size_t len = DecodeUtf8(text, pos, &cp);
        if (len == 0) {
            out += '?';
            exact = false;
            // Skips a single byte and retries, so a truncated E2 82 gives two '?', one per byte.
            ++pos;
            continue;
        }
        const int byte = CodePointToCp1252(cp);
        if (byte < 0) {
            out += '?';
            exact = false;
        } else {
            out += char(byte);
        }
        pos += len;
    }
    if (lossless)
        *lossless = exact;
    return out;
}

bool IsValidUtf8(const std::string& text)
{
    size_t pos = 0;
    while (pos < text.size()) {
        uint32_t cp = 0;
        const size_t len = DecodeUtf8(text, pos, &cp);
        if (len == 0)
            return false;
        pos += len;
    }
    return true;
}
