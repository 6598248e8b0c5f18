#pragma once
// The scene tests run in a temporary folder holding the runtime folder's
// models and textures; the shaders come from the working folder.
#include <filesystem>
#include <string>

#include "support/t_tempfolder.h"

namespace SCENETEST {

class cSceneFolder
{
public:
    explicit cSceneFolder(const char* name) : folder_(name)
    {
        if (!folder_.entered())
            return;
        for (const char* kind : {"model", "texture"})
            std::filesystem::copy(std::string(KESTRELON_RUN_DIR) + "/data/" + kind, std::string("data/") + kind,
                                  std::filesystem::copy_options::recursive |
                                      std::filesystem::copy_options::overwrite_existing);
    }
    bool entered() const { return folder_.entered(); }

private:
    TESTSUPPORT::cTempFolder folder_;
};

} // namespace SCENETEST
