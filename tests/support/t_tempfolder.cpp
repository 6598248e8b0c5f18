/*
 * Creates a unique folder under /tmp named after the tag and fills it with copies of the source
 * tree's shader files and an empty data/texture. It then makes that folder the working directory.
 * The destructor returns to the old directory and deletes the folder.
 */
#include "t_tempfolder.h"

#include <filesystem>
#include <unistd.h>
#include <vector>

namespace TESTSUPPORT {

namespace fs = std::filesystem;

cTempFolder::cTempFolder(const std::string& tag)
{
    char buffer[4096];
    // If getcwd fails, "." is remembered instead.
    olddir_ = getcwd(buffer, sizeof buffer) ? buffer : ".";
    std::string pattern = "/tmp/kestrelon_" + tag + "_XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // When mkdtemp fails, dir_ stays empty and entered_ stays false, so the destructor does
    // nothing.
    if (!mkdtemp(name.data()))
        return;
    dir_ = name.data();
    fs::create_directories(dir_ + "/data/shader");
    fs::create_directories(dir_ + "/data/texture");
    for (const fs::directory_entry& e :
         fs::directory_iterator(std::string(KESTRELON_SOURCE_DIR) + "/runtime/data/shader"))
        fs::copy_file(e.path(), dir_ + "/data/shader/" + e.path().filename().string());
    entered_ = chdir(dir_.c_str()) == 0;
}

cTempFolder::~cTempFolder()
{
    if (dir_.empty())
        return;
    // If the old directory cannot be re-entered, the folder is kept rather than removed while it
    // is still the working directory.
    if (chdir(olddir_.c_str()) != 0)
        return;
    std::error_code ec;
    // The error_code overload ignores a failed removal instead of throwing from the destructor.
    fs::remove_all(dir_, ec);
}

} // namespace TESTSUPPORT
