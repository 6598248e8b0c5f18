#pragma once
// Stack capture and symbol look-up for the calling thread, from the DWARF
// debug information of our own binary (boost::stacktrace, backtrace backend)
// and dladdr for the module. Nothing here ever ends the process or throws:
// a capture that fails gives what it has.
#include <cstddef>
#include <cstdint>
#include <string>

namespace SYMBOLS {

// What is known about one frame; each field may be missing.
struct sFrameInfo {
    bool hasfile = false;
    std::string file;
    bool hasline = false;
    unsigned line = 0;
    bool haslinedisplacement = false;
    uintptr_t linedisplacement = 0;
    bool hasmodule = false;
    std::string module;          // file name without its folder
    bool hasfunction = false;
    std::string function;        // name without parameter list
    bool hassymboldisplacement = false;
    uintptr_t symboldisplacement = 0;
};

// A demangled name without its parameter list, its "const" and the
// compiler's clone suffixes: "ns::cClass::Method(int) const [clone .cold]"
// gives "ns::cClass::Method".
std::string FunctionName(std::string name);

// Return addresses of the calling thread, innermost first, starting with the
// frame of the function that called CaptureFrames. Returns how many were
// stored (at most `max`).
size_t CaptureFrames(void** addresses, size_t max);

// Looks up one captured address (a return address: looked up one byte lower
// so that a call at the end of a function is attributed to its line).
sFrameInfo DescribeFrame(void* address);

} // namespace SYMBOLS
