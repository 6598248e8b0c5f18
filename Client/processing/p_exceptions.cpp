// Provisional bodies; the call-stack capture is filled in with sym_engine.
#include "Client/processing/p_callstack.h"
#include "Client/processing/p_d3dcheck.h"
#include "Client/processing/p_outofvideoramexception.h"
#include "Client/processing/p_renderexception.h"

#include <cstdio>

call_stack::call_stack(int /*skip*/) {}

// A null message becomes an empty string, because std::runtime_error needs a valid C string.
cUserException::cUserException(const char* message, int skip)
    : std::runtime_error(message ? message : ""), call_stack(skip) {}

const char* cUserException::what() const noexcept { return std::runtime_error::what(); }

cRenderException::cRenderException(HRESULT code, int skip)
    : cUserException(("Render Failure, Error Code: " + GetErrorText(code)).c_str(), skip) {}

// The code is printed as eight upper-case hex digits, so an HRESULT of -1 gives "FFFFFFFF";
// sixteen bytes hold the eight digits and the terminator.
std::string cRenderException::GetErrorText(HRESULT code)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(code));
    return text;
}

cOutOfVideoRamException::cOutOfVideoRamException(const char* message, int skip)
    : cUserException(message, skip) {}

// Results of zero or above return; one failure code throws the video-memory exception, and every
// other failure throws cRenderException, both with a skip of four.
void D3DCheck(HRESULT result)
{
    if (result >= 0)
        return;
    if (static_cast<DWORD>(result) == 0x8876017C)
        throw cOutOfVideoRamException("Ran out of video memory", 4);
    throw cRenderException(result, 4);
}
