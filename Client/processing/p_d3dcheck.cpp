/*
 * Turns a failed HRESULT into a thrown exception; zero and positive results return at once.
 */
#include "Client/processing/p_d3dcheck.h"

#include "Client/processing/p_outofvideoramexception.h"
#include "Client/processing/p_renderexception.h"

void D3DCheck(HRESULT result)
{
    if (result >= 0)
        return;
    if (static_cast<DWORD>(result) == 0x8876017C)
        throw cOutOfVideoRamException("Ran out of video memory", 4);
    throw cRenderException(result, 4);
}
