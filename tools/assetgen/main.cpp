// Writes the generated assets of the runtime folder:
//   kestrelon_assetgen <runtime folder>
#include <cstdio>
#include "tools/assetgen/assetgen.h"

// Exits with 2 on wrong arguments, 1 if any generator failed, and 0 otherwise.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <runtime folder>\n", argv[0]);
        return 2;
    }
    const std::string runfolder = argv[1];
    bool ok = true;
    // Each generator is called before the && so a failure in one does not stop the rest; ok only
    // records whether any failed.
    ok = ASSETGEN::GenerateSounds(runfolder) && ok;
    ok = ASSETGEN::GenerateFonts(runfolder) && ok;
    ok = ASSETGEN::GenerateBackground(runfolder) && ok;
    ok = ASSETGEN::GenerateCursor(runfolder) && ok;
    ok = ASSETGEN::GenerateSky(runfolder) && ok;
    ok = ASSETGEN::GenerateModels(runfolder) && ok;
    ok = ASSETGEN::GenerateHud(runfolder) && ok;
    ok = ASSETGEN::GenerateMenus(runfolder) && ok;
    return ok ? 0 : 1;
}
