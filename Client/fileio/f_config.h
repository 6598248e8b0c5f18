#pragma once
// The settings table as a text file (settings.cfg, defaults.cfg): one
// "name = value" per line, "//" comments at the start of a line.
#include <string>
#include "Client/processing/p_vars.h"

namespace FILEIO {

class cConfig : public PROCESSING::cVars
{
public:
    // Reads the whole file and parses it into the table (which is not
    // cleared first). False when the file cannot be opened or read.
    bool Load(const char* file);
    // Writes the table. The text goes to "<file>.tmp" (readable only by the
    // user: it may hold a password digest), is flushed to disk and then
    // renamed over the file, so a failed write never destroys the old
    // settings. A failure is logged and gives false.
    bool Save(const char* file);
    // Parses the text up to its first zero byte; deletes it (delete[]) when
    // owned. False only for a null text.
    bool Parse(const char* text, bool owned);
    // The file's text; the caller deletes it with delete[]. *length gets
    // its length without the terminating zero.
    char* Serialize(int* length) const;
    std::string SerializeText() const;

private:
    // One parsed line: classified as integer, float or string.
    void Store(const std::string& name, const std::string& value, bool hasValue);
};

} // namespace FILEIO
