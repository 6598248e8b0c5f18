/*
 * Tests the call-stack and exception code: format_frame's directives on a filled and an empty
 * frame, FunctionName's trimming of names the compiler gave, stack_trace over a real chain of
 * calls, and the exceptions D3DCheck throws. The helper functions are kept out of line, so each
 * appears as its own frame whose name can be searched for in the captured text. The exception
 * tests join the two parts: a thrown exception carries the stack captured at its constructor, and
 * copies keep it.
 */
#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include "Client/processing/p_d3dcheck.h"
#include "Client/processing/p_outofvideoramexception.h"
#include "Client/processing/p_renderexception.h"
#include "Client/processing/p_symengine.h"

namespace {

// noinline keeps this function a separate frame. The empty asm after the call means the call is
// not the last step, so it cannot become a tail call that would drop the frame.
__attribute__((noinline)) std::string InnerCaptureForTest(int skip)
{
    std::ostringstream out;
    EXPECT_TRUE(sym_engine::stack_trace(out, skip, "%f(%l) : %m at %s\n"));
    asm volatile("");
    return out.str();
}

__attribute__((noinline)) std::string OuterCaptureForTest(int skip)
{
    std::string text = InnerCaptureForTest(skip);
    asm volatile("");
    return text;
}

__attribute__((noinline)) void ThrowFromHereForTest()
{
    // GetErrorText names this code D3DERR_INVALIDCALL, and D3DCheck throws a cRenderException for
    // it from inside this frame.
    D3DCheck(static_cast<HRESULT>(0x8876086C));
    asm volatile("");
}

} // namespace

TEST(SymEngine, FormatsEveryDirective)
{
    SYMBOLS::sFrameInfo known;
    known.hasfile = true;
    known.file = "src/a.cpp";
    known.hasline = true;
    known.line = 42;
    known.haslinedisplacement = true;
    known.linedisplacement = 3;
    known.hasmodule = true;
    known.module = "kestrelon";
    known.hasfunction = true;
    known.function = "NS::Fn";
    known.hassymboldisplacement = true;
    known.symboldisplacement = 17;
    // A default frame, showing the text each directive gives when its field is absent.
    const SYMBOLS::sFrameInfo missing;

    struct sCase {
        const char* format;
        const char* known;
        const char* missing;
    };
    // %f is the file, %l the line, %m the module, %s the function with "()" appended, and %ld and
    // %sd the line and symbol displacements. Without data they give an empty file, 0, "?.?" and
    // "?". %% is one percent sign, and an unknown directive or a lone % at the end is copied as it
    // stands.
    const sCase cases[] = {
        {"%f(%l) : %m at %s\n", "src/a.cpp(42) : kestrelon at NS::Fn()\n", " (0) : ?.? at ?()\n"},
        {"%ld|%sd", "3|17", "0|0"},
        {"100%% %x %", "100% %x %", "100% %x %"},
        {"plain", "plain", "plain"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.format);
        std::ostringstream a, b;
        sym_engine::format_frame(a, c.format, known);
        sym_engine::format_frame(b, c.format, missing);
        EXPECT_EQ(a.str(), c.known);
        EXPECT_EQ(b.str(), c.missing);
    }

    // A name is cut at 488 characters (the one the compiler gave, once its
    // parameters and clone suffixes are gone); one of 488 is kept whole.
    for (size_t length : {487u, 488u, 489u, 1200u}) {
        SCOPED_TRACE(length);
        SYMBOLS::sFrameInfo frame = known;
        // FunctionName strips "(int) const [clone .cold]", leaving only the run of n's before the
        // cut.
        frame.function = SYMBOLS::FunctionName(std::string(length, 'n') + "(int) const [clone .cold]");
        std::ostringstream out;
        sym_engine::format_frame(out, "%s", frame);
        EXPECT_EQ(out.str(), std::string(std::min<size_t>(length, 488), 'n') + "()");
    }
}

// The name the box shows is the function's own, whatever the compiler
// made of it.
TEST(SymEngine, FunctionNamesLoseParametersConstAndCloneSuffixes)
{
    // The cut is at the parameter list: at the first bracket for run(void (*)(int)), while the []
    // of operator[] and template arguments stay. Names without parameters lose only their clone
    // suffixes.
    const char* cases[][2] = {
        {"D3DCheck(int) [clone .cold]", "D3DCheck"},
        {"NS::cClass::Method(int, char const*) const", "NS::cClass::Method"},
        {"NS::f(std::vector<int, std::allocator<int> > const&) [clone .isra.0] [clone .cold]", "NS::f"},
        {"NS::cClass::Get() const [clone .constprop.1]", "NS::cClass::Get"},
        {"main [clone .cold]", "main"},
        {"std::array<int, 3ul>::operator[](unsigned long)", "std::array<int, 3ul>::operator[]"},
        {"cTable::operator[]", "cTable::operator[]"},
        {"run(void (*)(int))", "run"},
        {"plain", "plain"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SYMBOLS::FunctionName(c[0]), c[1]) << c[0];
}

TEST(SymEngine, CapturesTheCallingChain)
{
    const std::string text = OuterCaptureForTest(0);
    EXPECT_NE(text.find("InnerCaptureForTest()"), std::string::npos) << text;
    EXPECT_NE(text.find("OuterCaptureForTest()"), std::string::npos) << text;
    EXPECT_NE(text.find("t_callstack.cpp("), std::string::npos) << text;
    // Inner before outer: innermost first.
    EXPECT_LT(text.find("InnerCaptureForTest()"), text.find("OuterCaptureForTest()"));
    // Skipping two frames (the capture and the inner function) leaves the
    // inner function out.
    const std::string skipped = OuterCaptureForTest(2);
    EXPECT_EQ(skipped.find("InnerCaptureForTest()"), std::string::npos) << skipped;
    EXPECT_NE(skipped.find("OuterCaptureForTest()"), std::string::npos) << skipped;

    std::ostringstream out;
    // Skipping more frames than exist prints nothing yet still succeeds, while a null format
    // fails.
    EXPECT_TRUE(sym_engine::stack_trace(out, 100000, "%s\n"));
    EXPECT_EQ(out.str(), "");
    EXPECT_FALSE(sym_engine::stack_trace(out, 0, nullptr));
    // A format without directives: once per frame.
    std::ostringstream dots;
    EXPECT_TRUE(sym_engine::stack_trace(dots, 0, "."));
    EXPECT_GE(dots.str().size(), 3u);
    EXPECT_EQ(dots.str().find_first_not_of('.'), std::string::npos);
}

TEST(Exceptions, MessagesAndCallStacks)
{
    // call_stack(-1) yields empty text. An unknown code is shown as eight upper-case hex digits.
    EXPECT_EQ(call_stack(-1).GetCallStackText(), "");
    EXPECT_EQ(cRenderException::GetErrorText(static_cast<HRESULT>(0x8876086C)), "D3DERR_INVALIDCALL");
    EXPECT_EQ(cRenderException::GetErrorText(static_cast<HRESULT>(0x8123ABCD)), "8123ABCD");
    EXPECT_STREQ(cRenderException(static_cast<HRESULT>(0x8123ABCD), -1).what(),
                 "Render Failure, Error Code: 8123ABCD");

    try {
        ThrowFromHereForTest();
        FAIL() << "no exception";
    } catch (cUserException& error) {
        EXPECT_STREQ(error.what(), "Render Failure, Error Code: D3DERR_INVALIDCALL");
        // cRenderException derives from cUserException, so one handler receives it with both its
        // message and its stack.
        EXPECT_NE(dynamic_cast<cRenderException*>(&error), nullptr);
        const std::string stack = error.GetCallStackText();
        EXPECT_NE(stack.find("ThrowFromHereForTest()"), std::string::npos) << stack;
        // The capture's own frames are left out: the first line is the
        // thrown class's constructor.
        EXPECT_EQ(stack.find("stack_trace()"), std::string::npos) << stack;
        const std::string first = stack.substr(0, stack.find('\n'));
        EXPECT_NE(first.find("cRenderException::cRenderException()"), std::string::npos) << stack;
        // A copy keeps both the stack text and the message.
        cUserException copy(error);
        EXPECT_EQ(copy.GetCallStackText(), stack);
        EXPECT_STREQ(copy.what(), error.what());
    }
}

TEST(Exceptions, GuardedCheck)
{
    struct sCase {
        DWORD result;
        int thrown;   // 0 none, 1 out of video memory, 2 render failure
    };
    // Zero and one throw nothing. 0x8876017C throws the out-of-video-memory exception, and the
    // other failing codes throw a render failure.
    const sCase cases[] = {{0, 0}, {1, 0}, {0x8876017C, 1}, {0x8876086C, 2}, {0x80004005, 2}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.result);
        int thrown = 0;
        try {
            D3DCheck(static_cast<HRESULT>(c.result));
        } catch (cOutOfVideoRamException& error) {
            thrown = 1;
            EXPECT_STREQ(error.what(), "Ran out of video memory");
            // The out-of-memory exception is not a cRenderException, so handlers for render
            // failures do not catch it.
            EXPECT_EQ(dynamic_cast<cRenderException*>(&error), nullptr);
        } catch (cRenderException&) {
            thrown = 2;
        }
        EXPECT_EQ(thrown, c.thrown);
    }
}
