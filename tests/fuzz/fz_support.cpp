/*
 * Sets up where the fuzz targets run: EnterScratch sets the drivers and moves into a temporary
 * folder kept until exit, and WriteInput and CopyRunData then work on paths relative to it, so
 * EnterScratch must come first.
 */
#include "fz_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "support/t_tempfolder.h"

namespace FUZZ {

namespace fs = std::filesystem;

void EnterScratch(const char* tag)
{
    // Kept for the process's life: the folder goes when it ends normally.
    static TESTSUPPORT::cTempFolder* folder = nullptr;
    // Only the first call acts; a later tag is ignored.
    if (folder)
        return;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("KESTRELON_NO_DIALOGS", "1", 0);
    folder = new TESTSUPPORT::cTempFolder(std::string("fuzz_") + tag);
    std::atexit([] {
        delete folder;
        folder = nullptr;
    });
}

bool WriteInput(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    // An empty input writes nothing yet succeeds; fclose is checked as well.
    const bool ok = size == 0 || std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && ok;
}

void CopyRunData(const char* sub)
{
    const fs::path from = fs::path(KESTRELON_RUN_DIR) / "data" / sub;
    const fs::path to = fs::path("data") / sub;
    std::error_code error;
    // Errors are collected, not thrown.
    fs::create_directories(to, error);
    for (const fs::directory_entry& e : fs::directory_iterator(from, error))
        fs::copy_file(e.path(), to / e.path().filename(), fs::copy_options::overwrite_existing, error);
}

} // namespace FUZZ
