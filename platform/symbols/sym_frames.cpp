#include "platform/symbols/sym_frames.h"

#include <dlfcn.h>
#include <boost/stacktrace.hpp>

namespace SYMBOLS {

namespace {

// "ns::cClass::Method(int, char const*) const" -> "ns::cClass::Method".
std::string WithoutParameters(std::string name)
{
    const std::string suffix = " const";
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        name.erase(name.size() - suffix.size());
    if (name.empty() || name.back() != ')')
        return name;
    int depth = 0;
    for (size_t i = name.size(); i-- > 0;) {
        if (name[i] == ')')
            ++depth;
        else if (name[i] == '(' && --depth == 0)
            return name.substr(0, i);
    }
    return name;
}

} // namespace

__attribute__((noinline)) size_t CaptureFrames(void** addresses, size_t max)
{
    if (!addresses || max == 0)
        return 0;
    try {
        // Skip this function's own frame: the first is its caller's.
        boost::stacktrace::stacktrace trace(1, max);
        size_t count = 0;
        for (const boost::stacktrace::frame& frame : trace) {
            if (count == max || !frame.address())
                break;
            addresses[count++] = const_cast<void*>(reinterpret_cast<const void*>(frame.address()));
        }
        return count;
    } catch (...) {
        return 0;
    }
}

sFrameInfo DescribeFrame(void* address)
{
    sFrameInfo info;
    if (!address)
        return info;
    const uintptr_t raw = reinterpret_cast<uintptr_t>(address);
    const uintptr_t lookup = raw - 1;

    Dl_info module {};
    if (dladdr(reinterpret_cast<void*>(lookup), &module)) {
        if (module.dli_fname && *module.dli_fname) {
            std::string path = module.dli_fname;
            size_t slash = path.find_last_of('/');
            info.module = slash == std::string::npos ? path : path.substr(slash + 1);
            info.hasmodule = true;
        }
        if (module.dli_saddr) {
            info.symboldisplacement = raw - reinterpret_cast<uintptr_t>(module.dli_saddr);
            info.hassymboldisplacement = true;
        }
    }
    try {
        boost::stacktrace::frame frame(reinterpret_cast<boost::stacktrace::frame::native_frame_ptr_t>(lookup));
        std::string name = frame.name();
        if (!name.empty()) {
            info.function = WithoutParameters(name);
            info.hasfunction = !info.function.empty();
        }
        std::string file = frame.source_file();
        if (!file.empty()) {
            info.file = file;
            info.hasfile = true;
        }
        std::size_t line = frame.source_line();
        if (line) {
            info.line = static_cast<unsigned>(line);
            info.hasline = true;
        }
    } catch (...) {
        // What was found so far stands.
    }
    return info;
}

} // namespace SYMBOLS
