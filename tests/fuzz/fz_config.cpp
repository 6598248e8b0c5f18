// The settings file: loaded, saved and loaded again, the second table must
// be the first one.
#include <cstdlib>
#include <string>

#include "Client/fileio/f_config.h"
#include "fz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FUZZ::EnterScratch("config");
    if (!FUZZ::WriteInput("settings.cfg", data, size))
        return 0;
    FILEIO::cConfig first;
    if (!first.Load("settings.cfg"))
        return 0;
    const std::string text = first.SerializeText();
    if (!first.Save("saved.cfg"))
        std::abort();
    FILEIO::cConfig second;
    if (!second.Load("saved.cfg") || second.SerializeText() != text)
        std::abort();
    // A file loaded over an existing table, as defaults under settings.
    second.Parse(reinterpret_cast<const char*>(text.c_str()), false);
    if (second.SerializeText() != text)
        std::abort();
    return 0;
}
