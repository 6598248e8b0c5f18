/*
 * Reads a whole file in binary mode after mapping its Windows-style name through W32_NativePath,
 * and refuses any file larger than maxBytes before reading its contents.
 */
#include "platform/d3dx9/d3dx_file.h"

#include <fstream>
#include <iterator>

#include "platform/win32/w32_path.h"

namespace D3DX {

bool ReadWholeFile(const char* windowsName, size_t maxBytes, std::string& out)
{
    out.clear();
    // Opening at the end (ate) makes tellg return the file size.
    std::ifstream in(W32_NativePath(windowsName), std::ios::binary | std::ios::ate);
    if (!in)
        return false;
    std::streamoff size = in.tellg();
    if (size < 0 || size_t(size) > maxBytes)
        return false;
    in.seekg(0);
    out.resize(size_t(size));
    return bool(in.read(out.data(), size));
}

} // namespace D3DX
