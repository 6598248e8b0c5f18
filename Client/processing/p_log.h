#pragma once
// The program's one log: an unbuffered, append-only text file; every entry
// is one line stamped with the local time of day.
#include <cstdio>
#include <string>
#include "platform/win32/w32_types.h"

namespace PROCESSING {

class cLog
{
public:
    explicit cLog(const char* file);   // null -> "default.log"
    ~cLog();
    cLog(const cLog&) = delete;
    cLog& operator=(const cLog&) = delete;

    // srcfile and line are for the callers' convenience; they are not written.
    void Log(const char* srcfile, int line, const char* text, DWORD code);
    void Log(const char* srcfile, int line, const std::string& text, DWORD code)
    {
        Log(srcfile, line, text.c_str(), code);
    }

private:
    void WriteDateLine(const char* suffix);

    FILE* file_;
};

// Writes through the application's log when there is one; quietly does
// nothing before the log exists or after it is gone (tests, shut-down).
void LogLine(const char* srcfile, int line, const std::string& text, DWORD code = 0);

} // namespace PROCESSING
