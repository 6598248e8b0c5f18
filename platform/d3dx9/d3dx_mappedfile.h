#pragma once
// A texture file's bytes, mapped read-only rather than copied: the pages are
// read as a decoder reaches them (the parts it never looks at, never), no
// fresh copy of the file is cleared and filled first, and Close() gives them
// all back at once, as soon as the decoder is done with them. (Texture files are the
// game's own and do not change while it runs: one cut short by another
// program while mapped would fault.)
#include <cstddef>

namespace D3DX {

class cMappedFile
{
public:
    cMappedFile() = default;
    ~cMappedFile();
    cMappedFile(const cMappedFile&) = delete;
    cMappedFile& operator=(const cMappedFile&) = delete;

    // The file by its Windows-style name; false when it cannot be opened, is
    // not a plain file or is larger than any texture file may be
    // (kMaxTextureFileBytes, d3dx_file.h; each type's own cap is checked
    // once the type is known).
    bool Open(const char* windowsName);
    void Close();

    // The bytes (null for an empty file) until Close().
    const unsigned char* Data() const { return data_; }
    size_t Size() const { return size_; }

private:
    const unsigned char* data_ = nullptr;
    size_t size_ = 0;
};

} // namespace D3DX
