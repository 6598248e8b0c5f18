/*
 * Keeps the program's log file. The constructor opens it for appending and stamps a start-up line.
 * Each Log call adds one line with the time of day, and the destructor stamps a shut-down line and
 * closes the file. LogLine writes through the application's log when one exists.
 */
#include "Client/processing/p_log.h"

#include <ctime>
#include "Client/processing/p_resource.h"

namespace PROCESSING {

cLog::cLog(const char* file)
    : file_(std::fopen(file ? file : "default.log", "a"))
{
    // Without a log file the program runs on and entries are discarded.
    if (!file_)
        return;
    // With no stdio buffer, each fprintf is handed to the file at once.
    std::setvbuf(file_, nullptr, _IONBF, 0);
    WriteDateLine(" Start Up...\n");
}

cLog::~cLog()
{
    if (!file_)
        return;
    WriteDateLine(" Shut Down...\n");
    std::fclose(file_);
}

void cLog::WriteDateLine(const char* suffix)
{
    std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    // The asctime form ("Mon Dec 14 09:05:01 2026") without its newline.
    char text[64];
    std::strftime(text, sizeof text, "%a %b %e %H:%M:%S %Y", &local);
    std::fprintf(file_, "%s%s", text, suffix);
}

void cLog::Log(const char* /*srcfile*/, int /*line*/, const char* text, DWORD code)
{
    if (!file_)
        return;
    std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    // Code 0 writes "09:05:01 text"; any other code goes before the text as eight hex digits, so
    // 255 gives "09:05:01 000000FF text".
    if (code == 0)
        std::fprintf(file_, "%02i:%02i:%02i %s\n", local.tm_hour, local.tm_min, local.tm_sec, text ? text : "");
    else
        std::fprintf(file_, "%02i:%02i:%02i %08X %s\n", local.tm_hour, local.tm_min, local.tm_sec,
                     static_cast<unsigned>(code), text ? text : "");
}

void LogLine(const char* srcfile, int line, const std::string& text, DWORD code)
{
    if (g_resource && g_resource->log_)
        g_resource->log_->Log(srcfile, line, text.c_str(), code);
}

} // namespace PROCESSING
