/*
 * Keeps settings in a vector sorted in a case-insensitive ASCII order, so a lookup is a binary
 * search and a new name goes in where the failed search ends. Setters create a missing entry and
 * overwrite its kind and value. Getters never create, and they answer only for the matching kind.
 * A string value lives in a heap block of its own, so shifting entries on an insert does not move
 * the characters a reader holds.
 */
#include "Client/processing/p_vars.h"

#include <cstring>
#include "Client/processing/p_log.h"

namespace PROCESSING {

namespace {

// ASCII upper case only: bytes above 0x7F (Windows-1252 letters) compare as
// they are, and never reach toupper as negative values.
inline unsigned char Upper(char c)
{
    unsigned char u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') ? static_cast<unsigned char>(u - 'a' + 'A') : u;
}

// Returns -1, 0 or 1: "abc" equals "ABC", and "AB" sorts before "ABC" because it ends first.
int Compare(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        unsigned char ua = Upper(*a), ub = Upper(*b);
        if (!*a || !*b) {
            // One ended: the shorter name comes first.
            if (!*a && !*b)
                return 0;
            return !*a ? -1 : 1;
        }
        if (ua != ub)
            return ua < ub ? -1 : 1;
    }
}

} // namespace

cVars::cVars()
    : count_(0), capacity_(kInitialCapacity)
{
    entries_.reserve(kInitialCapacity);
}

cVars::~cVars()
{
    Clear();
}

int cVars::Find(const char* name, bool create)
{
    // A name of 32 or more characters is refused before any search, which leaves room for the
    // terminator in the fixed name field.
    if (!name || std::strlen(name) >= static_cast<size_t>(kNameSize))
        return -1;
    // On a miss, low is where the name belongs: with A, C, E stored, a search for D sets low to 2
    // at C and ends there at E, so D goes before E.
    int low = 0, high = count_;
    while (low < high) {
        int middle = (low + high) / 2;
        int order = Compare(entries_[middle].name, name);
        if (order == 0)
            return middle;
        if (order < 0)
            low = middle + 1;
        else
            high = middle;
    }
    if (!create)
        return -1;
    // Capacity runs 64, 96, 128 and on in steps of 32 up to 256; at 256 entries a new name is
    // refused and the setter returns false.
    if (count_ == capacity_) {
        if (capacity_ + kGrowth > kMaxEntries)
            return -1;
        capacity_ += kGrowth;
        entries_.reserve(capacity_);
    }
    sEntry entry {};
    std::strcpy(entry.name, name);
    entry.type = kNone;
    entries_.insert(entries_.begin() + low, std::move(entry));
    ++count_;
    return low;
}

bool cVars::GetInt(const char* name, int* value) const
{
    // Find without create leaves the table unchanged, so calling it through const_cast does not
    // alter a const table.
    int index = const_cast<cVars*>(this)->Find(name, false);
    if (index < 0 || entries_[index].type != kInt)
        return false;
    if (value)
        *value = entries_[index].intvalue;
    return true;
}

bool cVars::GetString(const char* name, const char** text) const
{
    int index = const_cast<cVars*>(this)->Find(name, false);
    if (index < 0 || entries_[index].type != kString)
        return false;
    if (text)
        *text = entries_[index].text->c_str();
    return true;
}

bool cVars::GetString(const char* name, std::string* text) const
{
    const char* found = nullptr;
    if (!GetString(name, &found))
        return false;
    // The text is copied out, so this result stays valid after the entry changes.
    if (text)
        *text = found;
    return true;
}

bool cVars::SetNone(const char* name)
{
    int index = Find(name, true);
    if (index < 0)
        return false;
    entries_[index].type = kNone;
    // Any kind other than string drops its text, so text is null for every entry that is not a
    // string.
    entries_[index].text.reset();
    return true;
}

bool cVars::SetInt(const char* name, int value)
{
    int index = Find(name, true);
    if (index < 0)
        return false;
    sEntry& entry = entries_[index];
    entry.type = kInt;
    entry.intvalue = value;
    entry.text.reset();
    return true;
}

bool cVars::SetFloat(const char* name, float value)
{
    int index = Find(name, true);
    if (index < 0)
        return false;
    sEntry& entry = entries_[index];
    entry.type = kFloat;
    entry.floatvalue = value;
    entry.text.reset();
    return true;
}

bool cVars::SetString(const char* name, const char* text)
{
    // Copied first: the argument may be this entry's own text.
    auto copy = std::make_unique<std::string>(text ? text : "");
    int index = Find(name, true);
    if (index < 0)
        return false;
    entries_[index].type = kString;
    entries_[index].text = std::move(copy);
    return true;
}

void cVars::Clear()
{
    entries_.clear();
    count_ = 0;
}

int ReadCheckedInt(const cVars& vars, const char* name, int fallback, int low, int high)
{
    int value = fallback;
    // GetInt writes nothing when it fails, so value still holds fallback. With low 1 and high 10,
    // a stored 0 logs a line and yields fallback.
    if (!vars.GetInt(name, &value))
        return fallback;
    if (value < low || value > high) {
        LogLine(__FILE__, __LINE__,
                std::string("Setting \"") + name + "\" = " + std::to_string(value) + " is out of range, using " +
                    std::to_string(fallback),
                0);
        value = fallback;
    }
    return value;
}

} // namespace PROCESSING
