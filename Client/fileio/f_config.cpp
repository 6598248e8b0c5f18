#include "Client/fileio/f_config.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "Client/processing/p_log.h"
#include "platform/win32/w32_file.h"

namespace FILEIO {

namespace {

const char kHeader[] =
    "// This config is automatically\r\n"
    "// generated. Comments will be\r\n"
    "// overwritten. Do not edit\r\n"
    "// unless you know what you're\r\n"
    "// doing!\r\n"
    "\r\n";

inline bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

std::string TrimRight(const char* begin, const char* end)
{
    while (end > begin && IsBlank(end[-1]))
        --end;
    return std::string(begin, end);
}

} // namespace

bool cConfig::Load(const char* file)
{
    if (!file)
        return false;
    FILE* in = std::fopen(file, "rb");
    if (!in)
        return false;
    const LONGLONG length = W32_FileSize(in);
    if (length < 0) {
        std::fclose(in);
        return false;
    }
    if (length == 0) {
        std::fclose(in);
        return true;
    }
    const size_t size = static_cast<size_t>(length);
    char* buffer = new char[size + 1];
    const size_t got = std::fread(buffer, 1, size, in);
    std::fclose(in);
    if (got < size) {
        delete[] buffer;
        return false;
    }
    buffer[size] = 0;
    return Parse(buffer, true);
}

bool cConfig::Parse(const char* text, bool owned)
{
    if (!text)
        return false;
    const char* p = text;
    while (*p) {
        while (IsBlank(*p))
            ++p;
        if (!*p)
            break;
        if (*p == '\n') {
            ++p;
            continue;
        }
        const char* lineEnd = p;
        while (*lineEnd && *lineEnd != '\n')
            ++lineEnd;
        if (p[0] == '/' && p[1] == '/') {
            p = lineEnd;
            continue;
        }
        const char* equals = p;
        while (equals < lineEnd && *equals != '=')
            ++equals;
        const std::string name = TrimRight(p, equals);
        std::string value;
        bool hasValue = false;
        if (equals < lineEnd) {
            const char* v = equals + 1;
            while (v < lineEnd && IsBlank(*v))
                ++v;
            value = TrimRight(v, lineEnd);
            hasValue = !value.empty();
        }
        // A line starting with '=' names nothing; it is skipped.
        if (!name.empty())
            Store(name, value, hasValue);
        p = lineEnd;
    }
    if (owned)
        delete[] text;
    return true;
}

void cConfig::Store(const std::string& name, const std::string& value, bool hasValue)
{
    cVars& table = *this;
    if (!hasValue) {
        table.SetNone(name.c_str());
        return;
    }
    size_t digits = 0, dots = 0;
    for (char c : value) {
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.')
            ++dots;
        else
            break;
    }
    const bool numeric = digits + dots == value.size();
    if (numeric && dots == 0) {
        errno = 0;
        long number = std::strtol(value.c_str(), nullptr, 10);
        // Too large for an integer: kept as the text it is.
        if (errno == 0 && number <= INT_MAX) {
            table.SetInt(name.c_str(), static_cast<int>(number));
            return;
        }
    } else if (numeric && dots == 1 && digits > 0) {
        table.SetFloat(name.c_str(), std::strtof(value.c_str(), nullptr));
        return;
    }
    table.SetString(name.c_str(), value.c_str());
}

std::string cConfig::SerializeText() const
{
    std::string text = kHeader;
    char number[64];
    for (const sEntry& entry : Entries()) {
        text += entry.name;
        switch (entry.type) {
        case kInt:
            std::snprintf(number, sizeof number, " = %d", entry.intvalue);
            text += number;
            break;
        case kFloat:
            // Six decimals; the largest float takes 47 characters.
            std::snprintf(number, sizeof number, " = %f", static_cast<double>(entry.floatvalue));
            text += number;
            break;
        case kString:
            // A line feed ends the line in the file: inside a value it would
            // cut the value and start a new entry, so it is left out.
            text += " = ";
            for (char c : *entry.text)
                if (c != '\n')
                    text += c;
            break;
        default:
            break;
        }
        text += "\r\n";
    }
    return text;
}

char* cConfig::Serialize(int* length) const
{
    const std::string text = SerializeText();
    char* out = new char[text.size() + 1];
    std::memcpy(out, text.c_str(), text.size() + 1);
    if (length)
        *length = static_cast<int>(text.size());
    return out;
}

bool cConfig::Save(const char* file)
{
    if (!file)
        return false;
    const std::string text = SerializeText();
    std::string failure;
    if (!W32_ReplaceFile(file, text.data(), text.size(), &failure)) {
        PROCESSING::LogLine(__FILE__, __LINE__, std::string("Could not save ") + file + " (" + failure + ")", 0);
        return false;
    }
    return true;
}

} // namespace FILEIO
