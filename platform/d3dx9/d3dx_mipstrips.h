#pragma once
// Writes a texture loaded from a file as its rows come, a strip at a time,
// and makes each smaller level from the rows of the one above as they come
// (see HalveRow), so that no level is ever held whole: besides the texture,
// a strip of each level and a row waiting for its pair.
#include <vector>

#include "platform/d3d9/d3d9.h"

namespace D3DX {

class cMipStrips
{
public:
    // The texture's levels from 0 to levels - 1, level 0 `width` x `height`
    // texels of `format` (A8R8G8B8, X8R8G8B8 or A4R4G4B4).
    cMipStrips(IDirect3DTexture9* texture, UINT width, UINT height, UINT levels, D3DFORMAT format);

    // The next `rows` rows of level 0, tightly packed, in order from the
    // top. Refused (D3DERR_INVALIDCALL) past the last row.
    HRESULT Add(const unsigned char* texels, UINT rows);
    // After the last row of level 0: the rows still held go to the texture.
    // Refused when level 0 is not complete.
    HRESULT Finish();

private:
    struct sLevel {
        UINT width, height;
        UINT aboveWidth, aboveHeight;       // the level it is made from
        UINT received = 0;                  // rows of that level seen
        std::vector<unsigned char> top;     // the first row of a pair
        UINT written = 0;                   // rows sent to the texture
        UINT held = 0;                      // rows in `strip` after those
        UINT stripRows = 0;
        std::vector<unsigned char> strip;
    };
    static constexpr UINT kStripRows = 16;

    // A row of the level above `level` (1 on), in order.
    HRESULT Row(UINT level, const unsigned char* row);
    HRESULT Flush(UINT level);

    IDirect3DTexture9* texture_;
    D3DFORMAT format_;
    UINT bytesPerTexel_;
    UINT width_, height_;           // of level 0
    UINT rows_ = 0;                 // of level 0 so far
    HRESULT failed_ = D3D_OK;
    std::vector<sLevel> levels_;    // levels 1 on
};

} // namespace D3DX
