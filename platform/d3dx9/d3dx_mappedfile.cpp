/*
 * Maps a texture file read-only: Open checks that it is a regular file within
 * kMaxTextureFileBytes, maps it, then closes the descriptor. Close unmaps and resets, and both
 * Open and the destructor call it first.
 */
#include "platform/d3dx9/d3dx_mappedfile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/d3dx9/d3dx_file.h"
#include "platform/win32/w32_path.h"

namespace D3DX {

cMappedFile::~cMappedFile()
{
    Close();
}

bool cMappedFile::Open(const char* windowsName)
{
    Close();
    const int fd = open(W32_NativePath(windowsName).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0 &&
              size_t(st.st_size) <= kMaxTextureFileBytes;
    // An empty file is never mapped, because mmap refuses a zero length; it still opens, with null
    // data and size zero.
    if (ok && st.st_size > 0) {
        void* map = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        ok = map != MAP_FAILED;
        if (ok) {
            // Decoders read from the start onwards.
            madvise(map, size_t(st.st_size), MADV_SEQUENTIAL);
            data_ = static_cast<const unsigned char*>(map);
            size_ = size_t(st.st_size);
        }
    }
    // The mapping stays valid once the descriptor is closed, so none is kept.
    close(fd);
    return ok;
}

void cMappedFile::Close()
{
    if (data_)
        munmap(const_cast<unsigned char*>(data_), size_);
    data_ = nullptr;
    size_ = 0;
}

} // namespace D3DX
