/*
 * Makes the smaller mip levels row by row while level 0 arrives: Add writes its rows to the
 * texture and hands each to Row, which pairs rows, halves them into a strip and passes each result
 * one level down, flushing strips to the texture as they fill. The first failure sticks in failed_
 * and is returned by every later Add and by Finish.
 */
#include "platform/d3dx9/d3dx_mipstrips.h"

#include <cstring>

#include "platform/d3d9/d3d9_res.h"
#include "platform/d3dx9/d3dx_mipchain.h"

namespace D3DX {

cMipStrips::cMipStrips(IDirect3DTexture9* texture, UINT width, UINT height, UINT levels, D3DFORMAT format)
    : texture_(texture), format_(format), bytesPerTexel_(format == D3DFMT_A4R4G4B4 ? 2 : 4), width_(width),
      height_(height)
{
    UINT w = width, h = height;
    for (UINT level = 1; level < levels; ++level) {
        sLevel l;
        l.aboveWidth = w;
        l.aboveHeight = h;
        // Each level halves the one above, never going below 1: 100 x 6 with 3 levels gives 50 x
        // 3, then 25 x 1.
        l.width = w = w > 1 ? w / 2 : 1;
        l.height = h = h > 1 ? h / 2 : 1;
        l.top.resize(size_t(l.aboveWidth) * bytesPerTexel_);
        l.stripRows = l.height < kStripRows ? l.height : kStripRows;
        l.strip.resize(size_t(l.stripRows) * l.width * bytesPerTexel_);
        levels_.push_back(std::move(l));
    }
}

HRESULT cMipStrips::Add(const unsigned char* texels, UINT rows)
{
    if (FAILED(failed_))
        return failed_;
    // rows_ never passes height_, so the subtraction cannot wrap; 0 rows or rows past the end are
    // refused.
    if (!texels || rows == 0 || rows > height_ - rows_)
        return D3DERR_INVALIDCALL;
    failed_ = D3D9::WriteRows(texture_, 0, rows_, rows, texels);
    const size_t pitch = size_t(width_) * bytesPerTexel_;
    for (UINT r = 0; r < rows && SUCCEEDED(failed_) && !levels_.empty(); ++r)
        failed_ = Row(1, texels + r * pitch);
    rows_ += rows;
    return failed_;
}

HRESULT cMipStrips::Row(UINT level, const unsigned char* row)
{
    sLevel& l = levels_[level - 1];
    const UINT r = l.received++;
    const unsigned char* top = row;
    if (l.aboveHeight > 1) {
        // Even rows wait in top for their pair, and an odd row is halved with the waiting one.
        // Above a height of 3, row 2 has no pair and is dropped, which matches the halved height
        // of 1.
        if (r % 2 == 0) {
            // The first of a pair; a last row without one is not used.
            if (r + 1 < l.aboveHeight)
                std::memcpy(l.top.data(), row, l.top.size());
            return D3D_OK;
        }
        top = l.top.data();
    }
    unsigned char* out = l.strip.data() + size_t(l.held) * l.width * bytesPerTexel_;
    HalveRow(top, row, out, l.aboveWidth, format_);
    ++l.held;
    HRESULT hr = D3D_OK;
    // The new row goes down before any flush, so every level below sees its rows in order; a
    // failure there leaves this strip unflushed.
    if (level < levels_.size())
        hr = Row(level + 1, out);
    if (SUCCEEDED(hr) && (l.held == l.stripRows || l.written + l.held == l.height))
        hr = Flush(level);
    return hr;
}

HRESULT cMipStrips::Flush(UINT level)
{
    sLevel& l = levels_[level - 1];
    const HRESULT hr = D3D9::WriteRows(texture_, level, l.written, l.held, l.strip.data());
    l.written += l.held;
    l.held = 0;
    return hr;
}

HRESULT cMipStrips::Finish()
{
    if (FAILED(failed_))
        return failed_;
    if (rows_ != height_)
        return D3DERR_INVALIDCALL;
    for (const sLevel& l : levels_)
        if (l.written != l.height)
            return D3DERR_INVALIDCALL;
    return D3D_OK;
}

} // namespace D3DX
