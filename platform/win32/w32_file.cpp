/*
 * Settings-file helpers built on POSIX calls: W32_FileSize reads the size through fstat on the
 * stream's descriptor, and W32_ReplaceFile writes the whole new content to a temporary file that
 * is renamed over the target, reporting the first step that failed.
 */
#include "platform/win32/w32_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

LONGLONG W32_FileSize(FILE* file)
{
    if (!file)
        return -1;
    struct stat info {};
    if (::fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode))
        return -1;
    return static_cast<LONGLONG>(info.st_size);
}

BOOL W32_ReplaceFile(LPCSTR path, const void* data, size_t size, std::string* failure)
{
    // Bad arguments return FALSE without setting failure.
    if (!path || (!data && size))
        return FALSE;
    const std::string temporary = std::string(path) + ".tmp";
    const char* failed = nullptr;
    int error = 0;
    // O_TRUNC empties a temporary file left over from an earlier attempt.
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        failed = "create";
        error = errno;
    } else {
        // An older temporary file may have kept wider permissions.
        ::fchmod(fd, 0600);
        const char* bytes = static_cast<const char*>(data);
        size_t written = 0;
        while (written < size) {
            ssize_t n = ::write(fd, bytes + written, size - written);
            if (n < 0 && errno == EINTR)
                continue;
            // A write of zero bytes ends the loop and counts as a short write.
            if (n <= 0)
                break;
            written += static_cast<size_t>(n);
        }
        if (written < size)
            failed = "write";
        else if (::fsync(fd) != 0)
            failed = "flush";
        if (failed)
            error = errno;
        // A close error is reported only when no earlier step failed, so the first reason is the
        // one kept.
        if (::close(fd) != 0 && !failed) {
            failed = "close";
            error = errno;
        }
        if (!failed && std::rename(temporary.c_str(), path) != 0) {
            failed = "replace";
            error = errno;
        }
        if (failed)
            ::unlink(temporary.c_str());
    }
    if (!failed)
        return TRUE;
    // The text reads "step: reason"; an errno of 0 is reported as EIO.
    if (failure)
        *failure = std::string(failed) + ": " + std::strerror(error ? error : EIO);
    return FALSE;
}
