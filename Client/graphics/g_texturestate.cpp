/*
 * Caches Direct3D textures in a fixed grid of slots by kind and index. GetTexture checks both
 * against the table sizes and creates the slot on first use. LoadTexture then builds the file name
 * from the kind's pattern, finds a matching file with FindTextureFile and loads it in the cache's
 * format. A failed load keeps a null texture in its slot, so later calls return null without
 * retrying until ReleaseTexture deletes the slot.
 */
#include "Client/graphics/g_texturestate.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "Client/graphics/g_render.h"
#include "Client/processing/p_log.h"
#include "Client/processing/p_resource.h"
#include "platform/d3dx9/d3dx9.h"
#include "platform/win32/w32_path.h"

namespace GRAPHICS {

namespace {

// Indexed by kind; the index fills the number, e.g. kind 3, index 12 gives "planet12".
const char* const kPatterns[cTextureState::kKinds] = {"txt%u",    "hud%u",    "effect%u",      "planet%u",
                                                       "ship%u",   "skybox%u", "planetnormal%u"};

// Besides logging, sets the application's error text and quit flag when the resource object
// exists.
void Fail(const std::string& text)
{
    PROCESSING::LogLine(__FILE__, __LINE__, text);
    if (PROCESSING::g_resource) {
        PROCESSING::g_resource->errortext_ = text;
        PROCESSING::g_resource->quit_ = 1;
    }
}

std::string Lower(std::string s)
{
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The image types the loader reads, in the order a name with several files
// picks them (the shipped textures are PNG); anything else comes last.
size_t TypeRank(const std::string& extension)
{
    static const char* const kTypes[] = {".png", ".tga", ".dds", ".bmp", ".dib", ".jpg", ".jpeg", ".ppm", ".pgm"};
    const std::string e = Lower(extension);
    // An unknown extension runs through the whole table and gets rank 9, after every listed type;
    // ".PNG" gives 0 and ".jpeg" gives 6.
    size_t rank = 0;
    for (const char* t : kTypes) {
        if (e == t)
            break;
        ++rank;
    }
    return rank;
}

} // namespace

cTextureState::cTextureState(D3DFORMAT format) : format_(format)
{
    // Every kind allows all kSlots indexes; GetTexture and LoadTexture check indexes against these
    // counts.
    for (DWORD k = 0; k < kKinds; ++k) {
        counts_[k] = kSlots;
        for (DWORD i = 0; i < kSlots; ++i)
            slots_[k][i] = nullptr;
    }
}

cTextureState::~cTextureState()
{
    for (DWORD k = 0; k < kKinds; ++k)
        for (DWORD i = 0; i < kSlots; ++i)
            delete slots_[k][i];
}

IDirect3DTexture9* cTextureState::GetTexture(DWORD kind, DWORD index)
{
    if (kind >= kKinds) {
        Fail("Invalid texturetype");
        return nullptr;
    }
    if (index >= counts_[kind]) {
        PROCESSING::LogLine(__FILE__, __LINE__,
                            "Texture index " + std::to_string(index) + " of kind " + std::to_string(kind) +
                                " out of range");
        return nullptr;
    }
    // The slot exists before loading, so a failed load leaves a null texture here and is not
    // attempted again.
    if (!slots_[kind][index]) {
        slots_[kind][index] = new sTextureData();
        LoadTexture(kind, index);
    }
    return slots_[kind][index]->texture_;
}

std::string cTextureState::FindTextureFile(const std::string& name)
{
    std::error_code ec;
    std::filesystem::path dir = W32_NativePath("data\\texture");
    std::vector<std::filesystem::path> found;
    std::string wanted = Lower(name);
    // The error_code overloads end the scan quietly on a missing or unreadable directory, giving
    // "". Stems compare in lower case.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        if (Lower(it->path().stem().string()) == wanted)
            found.push_back(it->path().filename());
    }
    if (found.empty())
        return std::string();
    // Ordered by type rank, then by whole file name; planet3.tga and planet3.png give planet3.png.
    std::sort(found.begin(), found.end(), [](const std::filesystem::path& a, const std::filesystem::path& b) {
        const size_t ra = TypeRank(a.extension().string()), rb = TypeRank(b.extension().string());
        if (ra != rb)
            return ra < rb;
        return a.string() < b.string();
    });
    return found.front().string();
}

void cTextureState::LoadTexture(DWORD kind, DWORD index)
{
    if (kind >= kKinds) {
        Fail("Invalid texturetype");
        return;
    }
    if (index >= counts_[kind])
        return;
    if (!slots_[kind][index])
        slots_[kind][index] = new sTextureData();
    sTextureData* slot = slots_[kind][index];
    // A reload releases the previous texture first, so it is not leaked.
    if (slot->texture_) {
        slot->texture_->Release();
        slot->texture_ = nullptr;
    }

    char name[32];
    std::snprintf(name, sizeof name, kPatterns[kind], unsigned(index));
    std::string file = FindTextureFile(name);
    if (file.empty()) {
        Fail(std::string("Unable to open texture file: ") + name);
        return;
    }
    IDirect3DDevice9* device = nullptr;
    if (PROCESSING::g_resource && PROCESSING::g_resource->render_)
        device = PROCESSING::g_resource->render_->device_;
    std::string path = "data\\texture\\" + file;
    HRESULT hr = device ? D3DXCreateTextureFromFileExA(device, path.c_str(), D3DX_DEFAULT, D3DX_DEFAULT, 0, 0, format_,
                                                       D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr,
                                                       nullptr, &slot->texture_)
                        : D3DERR_INVALIDCALL;
    if (FAILED(hr)) {
        slot->texture_ = nullptr;
        // The loader's own reason, when there is one, is logged before the general failure.
        const std::string& why = D3DX::LastTextureFile().error;
        if (!why.empty())
            PROCESSING::LogLine(__FILE__, __LINE__, "Texture file " + path + ": " + why);
        Fail(std::string("Unable to load texture file: ") + name);
    }
}

void cTextureState::ReleaseTexture(DWORD kind, DWORD index)
{
    if (kind >= kKinds || index >= counts_[kind] || !slots_[kind][index])
        return;
    // Deleting the slot makes the next GetTexture load the file again.
    delete slots_[kind][index];
    slots_[kind][index] = nullptr;
}

} // namespace GRAPHICS
