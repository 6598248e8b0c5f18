/*
 * Turns the current call stack into return addresses and describes each address by module,
 * function, source file and line. CaptureFrames fills the caller's array through
 * boost::stacktrace. DescribeFrame takes one of those addresses, asks dladdr for the module file
 * and the symbol start, and asks boost::stacktrace for the name, file and line, passing the name
 * through FunctionName to strip parameters and suffixes. Exceptions are caught inside both, so a
 * lookup that fails part way returns whatever it had gathered.
 */
#include "platform/symbols/sym_frames.h"

#include <dlfcn.h>
#include <boost/stacktrace.hpp>

namespace SYMBOLS {

namespace {

// Strict: the text must be longer than the ending, so a name that is nothing but " const" is kept
// as it is.
bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

std::string FunctionName(std::string name)
{
    // Parts of a function the compiler split off or specialised carry one
    // suffix each: "f(int) [clone .cold]", "f(int) [clone .isra.0] [clone .cold]".
    const std::string clone = " [clone ";
    // Peels one clone suffix per pass from the end; stops when the last ']' does not close a "
    // [clone " group, so other bracketed endings stay.
    while (!name.empty() && name.back() == ']') {
        const size_t at = name.rfind(clone);
        if (at == std::string::npos || name.find(']', at) != name.size() - 1)
            break;
        name.erase(at);
    }
    const std::string suffix = " const";
    if (EndsWith(name, suffix))
        name.erase(name.size() - suffix.size());
    if (name.empty() || name.back() != ')')
        return name;
    // Walks back from the final ')' counting parentheses until the '(' that opens it, so "f(void
    // (*)(int))" gives "f"; unbalanced text is returned whole.
    int depth = 0;
    for (size_t i = name.size(); i-- > 0;) {
        if (name[i] == ')')
            ++depth;
        else if (name[i] == '(' && --depth == 0)
            return name.substr(0, i);
    }
    return name;
}

// noinline keeps this function's own frame on the stack, so skipping one frame lands on the
// caller. Any exception yields a count of 0.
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
            // Measured from the return address itself, not from the lowered lookup address.
            info.symboldisplacement = raw - reinterpret_cast<uintptr_t>(module.dli_saddr);
            info.hassymboldisplacement = true;
        }
    }
    try {
        boost::stacktrace::frame frame(reinterpret_cast<boost::stacktrace::frame::native_frame_ptr_t>(lookup));
        std::string name = frame.name();
        if (!name.empty()) {
            info.function = FunctionName(name);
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
