#include "Client/processing/p_renderexception.h"

#include "platform/d3d9/d3d9_types.h"

__attribute__((noinline)) cRenderException::cRenderException(HRESULT code, int skip)
    : cUserException(("Render Failure, Error Code: " + GetErrorText(code)).c_str(), skip)
{
}

std::string cRenderException::GetErrorText(HRESULT code)
{
    // The graphics layer's table of names; unknown codes come back as eight
    // upper-case hex digits, as the log writes codes.
    const char* text = DXGetErrorString9A(code);
    return text ? std::string(text) : std::string();
}
