#pragma once
// Direct3D ran out of video memory. Not a cRenderException.
#include "Client/processing/p_userexception.h"

class cOutOfVideoRamException : public cUserException
{
public:
    cOutOfVideoRamException(const char* message, int skip);
};
