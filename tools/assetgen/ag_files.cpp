#include "tools/assetgen/assetgen.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace ASSETGEN {

bool WriteAsset(const std::string& runfolder, const std::string& relative,
                const std::vector<uint8_t>& bytes)
{
    const std::filesystem::path path = std::filesystem::path(runfolder) / relative;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    // Written beside the target and renamed, so a failed run never leaves a
    // half-written asset that looks up to date.
    const std::filesystem::path temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.close();   // the last buffered bytes can fail too (a full disk)
        if (!out) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", temporary.string().c_str());
            std::filesystem::remove(temporary, ec);
            return false;
        }
    }
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        std::fprintf(stderr, "assetgen: cannot write %s: %s\n", path.string().c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

} // namespace ASSETGEN
