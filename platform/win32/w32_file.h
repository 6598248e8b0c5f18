#pragma once
// Whole-file helpers for the settings file: its size, and a replacement
// that never leaves a half-written file behind.
#include <cstddef>
#include <cstdio>
#include <string>
#include "platform/win32/w32_types.h"

// Size in bytes of an open regular file; -1 when it is something else (a
// folder named like the file) or its size cannot be read.
LONGLONG W32_FileSize(FILE* file);

// Writes the bytes to "<path>.tmp", created readable and writable by the
// user only (the settings may hold a password digest), flushes them to disk
// and renames the file over `path`. A failed or short write removes the
// temporary file and leaves the old one as it was; `failure` (optional) then
// names the step and the system's reason.
BOOL W32_ReplaceFile(LPCSTR path, const void* data, size_t size, std::string* failure);
