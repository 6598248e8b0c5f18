#pragma once
// Reads .kmf model files (data\model\<prefix><index>.kmf) into models with
// their own buffers. Model files are outside input: a file that is shorter
// than its counts say, or whose counts, indexes or names do not fit, is
// refused with a log line and never read past its end.
#include <cstddef>
#include "platform/win32/w32_types.h"

namespace GRAPHICS {
class cBasicModel;
class cModelBase;
} // namespace GRAPHICS

namespace FILEIO {

class cModelLoader
{
public:
    static constexpr DWORD kVersion = 1;
    static constexpr size_t kHeaderBytes = 60;
    // Technique and parameter names, terminating zero included.
    static constexpr DWORD kMaxNameBytes = 128;
    // Far above any model of ours; a larger file is refused before it is
    // read into memory.
    static constexpr size_t kMaxFileBytes = 64u << 20;
    static constexpr WORD kGroupsWithFiles = 2;   // 0 ships, 1 effect models

    cModelLoader();

    // Null when the group has no file prefix or the file cannot be used.
    GRAPHICS::cBasicModel* Load(WORD group, WORD index);
    // Null for a file that does not open (not logged), a version other than
    // 1 or a damaged file (logged). The caller owns the result.
    GRAPHICS::cBasicModel* LoadFile(const char* path);
    // Format 4 to format 5: per-vertex tangent frames. Any other format is
    // left alone.
    static void ComputeTangents(GRAPHICS::cModelBase* model);
    // (Re)creates both buffers, managed pool, from the model's arrays.
    static void CreateBuffers(GRAPHICS::cBasicModel* model);

    char prefix_[kGroupsWithFiles][10];
};

} // namespace FILEIO
