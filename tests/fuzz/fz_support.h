#pragma once
// What the fuzz targets share: the test environment, a scratch folder that
// is the working directory for the whole run, and the input as a file or
// text.
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace FUZZ {

// Offscreen video, dummy audio, no message boxes (unless already set), and
// a fresh scratch folder entered as the working directory, with data/shader
// and an empty data/texture as the runtime folder has them. Once per
// process; later calls do nothing.
void EnterScratch(const char* tag);

// Writes the input to `path` (relative to the working directory).
bool WriteInput(const std::string& path, const uint8_t* data, size_t size);

// Copies the files of the runtime folder's data/<sub> into the working
// directory's data/<sub>.
void CopyRunData(const char* sub);

} // namespace FUZZ
