/*
 * Captures the calling thread's return addresses, drops the requested number of innermost ones,
 * and writes each remaining frame through a small format language in which '%' picks a field of
 * the frame's description.
 */
#include "Client/processing/p_symengine.h"

// Kept out of line so that this function has a frame of its own for the skip count to remove.
__attribute__((noinline)) bool sym_engine::stack_trace(std::ostream& out, int skip, const char* format)
{
    if (!format)
        return false;
    void* addresses[kMaxFrames];
    const size_t count = SYMBOLS::CaptureFrames(addresses, kMaxFrames);
    // The stream is tested on each pass: once writing fails, the walk stops early but still
    // returns true.
    for (size_t i = 0; i < count && out; ++i) {
        if (skip > 0) {
            --skip;
            continue;
        }
        format_frame(out, format, SYMBOLS::DescribeFrame(addresses[i]));
    }
    return true;
}

void sym_engine::format_frame(std::ostream& out, const char* format, const SYMBOLS::sFrameInfo& frame)
{
    for (const char* p = format; *p; ++p) {
        if (*p != '%') {
            out << *p;
            continue;
        }
        // next may be the terminating zero; p[2] is read only when next is 'l' or 's', so reading
        // never passes the end.
        const char next = p[1];
        if (next == 'f') {
            out << (frame.hasfile ? frame.file : std::string(" "));
            ++p;
        } else if (next == 'l') {
            // The two-letter form is checked first: "%ld" moves p by two, so its 'd' is not echoed
            // as text.
            if (p[2] == 'd') {
                out << (frame.haslinedisplacement ? frame.linedisplacement : 0);
                p += 2;
            } else {
                out << (frame.hasline ? frame.line : 0u);
                ++p;
            }
        } else if (next == 'm') {
            out << (frame.hasmodule ? frame.module : std::string("?.?"));
            ++p;
        } else if (next == 's') {
            if (p[2] == 'd') {
                out << (frame.hassymboldisplacement ? frame.symboldisplacement : 0);
                p += 2;
            } else {
                // A 600-character name prints its first 488 characters, then "()".
                out << (frame.hasfunction ? frame.function.substr(0, kMaxNameLength) : std::string("?")) << "()";
                ++p;
            }
        } else if (next == '%') {
            out << '%';
            ++p;
        } else {
            // '%' and any other character (or the end) are written as they are.
            out << '%';
            if (next) {
                out << next;
                ++p;
            }
        }
    }
}
