#pragma once
// A failed Direct3D call, carrying the text of its error code.
#include <string>
#include "Client/processing/p_userexception.h"
#include "platform/win32/w32_types.h"

class cRenderException : public cUserException
{
public:
    cRenderException(HRESULT code, int skip);

    // Name of a Direct3D error code ("D3DERR_DEVICELOST"), or the code as
    // eight upper-case hex digits when it is not one we know.
    static std::string GetErrorText(HRESULT code);
};
