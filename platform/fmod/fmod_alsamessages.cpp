#include "platform/fmod/fmod_alsamessages.h"
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <dlfcn.h>

namespace FMODLAYER {

namespace {

// libasound's error handler and the call that sets it (null restores the
// library's own printing to standard error).
using tErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using tSetHandler = int (*)(tErrorHandler);
using tStrError = const char* (*)(int);

tStrError gStrError = nullptr;

std::mutex gMutex;
std::vector<std::string> gHeld;

extern "C" void HoldAlsaLine(const char* file, int line, const char* function, int err, const char* fmt, ...)
{
    char text[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof(text), fmt ? fmt : "", args);
    va_end(args);
    char whole[768];
    if (err != 0)
        std::snprintf(whole, sizeof(whole), "ALSA lib %s:%i:(%s) %s: %s", file ? file : "?", line,
                      function ? function : "?", text, gStrError ? gStrError(err) : "error");
    else
        std::snprintf(whole, sizeof(whole), "ALSA lib %s:%i:(%s) %s", file ? file : "?", line,
                      function ? function : "?", text);
    std::lock_guard<std::mutex> lock(gMutex);
    if (gHeld.size() < 256)
        gHeld.emplace_back(whole);
}

} // namespace

cAlsaMessages::cAlsaMessages()
{
    {
        std::lock_guard<std::mutex> lock(gMutex);
        gHeld.clear();
    }
    // Opened once and kept: SDL loads and unloads the library with the audio
    // subsystem, and what the library keeps for itself must stay reachable.
    static void* const library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return;
    gStrError = reinterpret_cast<tStrError>(dlsym(library, "snd_strerror"));
    sethandler_ = dlsym(library, "snd_lib_error_set_handler");
    if (sethandler_)
        reinterpret_cast<tSetHandler>(sethandler_)(&HoldAlsaLine);
}

cAlsaMessages::~cAlsaMessages()
{
    if (sethandler_)
        reinterpret_cast<tSetHandler>(sethandler_)(nullptr);
    std::lock_guard<std::mutex> lock(gMutex);
    gHeld.clear();
}

std::vector<std::string> cAlsaMessages::Held() const
{
    std::lock_guard<std::mutex> lock(gMutex);
    return gHeld;
}

void cAlsaMessages::Release()
{
    std::vector<std::string> lines;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        lines.swap(gHeld);
    }
    for (const std::string& l : lines)
        std::fprintf(stderr, "%s\n", l.c_str());
}

} // namespace FMODLAYER
