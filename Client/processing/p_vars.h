#pragma once
// A table of named settings, kept sorted by name (case-insensitive, the
// shorter name first when one is the start of the other). Each entry has no
// value, an integer, a float or a string. Readers preset their default and
// ask the table, which answers only when the entry has the right kind.
#include <memory>
#include <string>
#include <vector>

namespace PROCESSING {

class cVars
{
public:
    enum eType : unsigned char { kNone = 0, kInt = 1, kFloat = 2, kString = 3 };

    // Names must be shorter than this.
    static const int kNameSize = 32;
    static const int kInitialCapacity = 64;
    static const int kGrowth = 32;
    static const int kMaxEntries = 256;

    cVars();
    virtual ~cVars();
    cVars(const cVars&) = delete;
    cVars& operator=(const cVars&) = delete;

    // True and *value set only for an integer entry.
    bool GetInt(const char* name, int* value) const;
    // True and *text set only for a string entry: a value of digits only
    // (and at most one '.') is a number, not a string.
    // The pointer stays valid until this entry changes or the table is
    // cleared; adding or changing other entries leaves it where it is.
    bool GetString(const char* name, const char** text) const;
    bool GetString(const char* name, std::string* text) const;

    // False when the name has 32 or more characters or the table is full.
    bool SetNone(const char* name);
    bool SetInt(const char* name, int value);
    bool SetFloat(const char* name, float value);
    // The text is kept as given. (The settings file leaves line feeds out
    // of a value it writes, and reading it back drops blanks at either end
    // of a value, as for any value in the file.)
    bool SetString(const char* name, const char* text);

    void Clear();

    int Count() const { return count_; }
    int Capacity() const { return capacity_; }

protected:
    struct sEntry {
        char name[kNameSize];
        eType type;
        int intvalue;
        float floatvalue;
        // The string value, in a block of its own so that the entries
        // moving around it on an insert do not move it; null for any other
        // kind.
        std::unique_ptr<std::string> text;
    };

    const std::vector<sEntry>& Entries() const { return entries_; }

private:
    // Index of the entry, or -1; creating inserts an entry without value.
    int Find(const char* name, bool create);

    int count_;
    int capacity_;
    std::vector<sEntry> entries_;
};

// An integer setting from the user-editable file: `fallback` when it is
// missing or not an integer; also `fallback`, with a log line, when it lies
// outside low..high.
int ReadCheckedInt(const cVars& vars, const char* name, int fallback, int low, int high);

} // namespace PROCESSING
