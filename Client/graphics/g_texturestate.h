#pragma once
// The texture cache: texture files named by kind and number, found in
// data\texture\ with any image extension, loaded on first use and kept.
#include <string>
#include "Client/graphics/g_texturedata.h"
#include "platform/d3d9/d3d9.h"

namespace GRAPHICS {

class cTextureState
{
public:
    static constexpr DWORD kKinds = 7;
    static constexpr DWORD kSlots = 32;

    explicit cTextureState(D3DFORMAT format);
    ~cTextureState();
    cTextureState(const cTextureState&) = delete;
    cTextureState& operator=(const cTextureState&) = delete;

    // Loads once; a failed load is remembered as null too. Kinds and indexes
    // come from model files, so both are checked before they index anything.
    IDirect3DTexture9* GetTexture(DWORD kind, DWORD index);
    // Loads (kind, index) into its slot; a failure sets the application's
    // error text and quit flag.
    void LoadTexture(DWORD kind, DWORD index);
    void ReleaseTexture(DWORD kind, DWORD index);

    // The file of data/texture whose name without extension is `name`
    // (letter case aside), or "" when there is none. When several match, the
    // image types the loader reads (PNG, TGA) come first, then the
    // alphabetical order.
    static std::string FindTextureFile(const std::string& name);

    D3DFORMAT format_;
    sTextureData* slots_[kKinds][kSlots];
    DWORD counts_[kKinds];
};

} // namespace GRAPHICS
