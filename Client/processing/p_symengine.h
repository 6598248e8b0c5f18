#pragma once
// Writes the calling thread's call stack as text, one formatted line per
// frame. Directives: %f source file, %l line, %ld distance from the line's
// start, %m module, %s function name (at most kMaxNameLength characters)
// with "()", %sd distance from the
// function's start, %% a '%'. Missing information prints ' ', 0, "?.?",
// "?()" and 0. A capture that fails writes what it has; it never ends the
// program.
#include <ostream>
#include "platform/symbols/sym_frames.h"

class sym_engine
{
public:
    // False only for a null format. The `skip` innermost frames, counted
    // from this function's own, are left out.
    static bool stack_trace(std::ostream& out, int skip, const char* format);

    // One frame's line.
    static void format_frame(std::ostream& out, const char* format, const SYMBOLS::sFrameInfo& frame);

    static const int kMaxFrames = 128;
    // The longest function name written; a longer one is cut.
    static const size_t kMaxNameLength = 488;
};
