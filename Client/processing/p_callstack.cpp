#include "Client/processing/p_callstack.h"

#include <sstream>
#include "Client/processing/p_symengine.h"

namespace {

// Kept as a frame of its own so that a skip of 4 from an exception's
// constructor chain lands on the thrown class's constructor.
__attribute__((noinline)) std::string CaptureText(int skip)
{
    std::ostringstream text;
    sym_engine::stack_trace(text, skip, "%f(%l) : %m at %s\n");
    return text.str();
}

} // namespace

__attribute__((noinline)) call_stack::call_stack(int skip)
{
    if (skip == -1)
        return;
    try {
        text_ = CaptureText(skip);
    } catch (...) {
        // Without memory for the text the exception still carries its message.
        text_.clear();
    }
}
