#pragma once
// The text of a captured call stack, one line per frame.
#include <string>

class call_stack
{
public:
    // skip -1: nothing is captured; otherwise the calling thread's stack
    // without its `skip` innermost frames, as "%f(%l) : %m at %s\n" lines.
    explicit call_stack(int skip);

    const std::string& GetCallStackText() const { return text_; }

private:
    std::string text_;
};
