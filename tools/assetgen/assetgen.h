#pragma once
// The asset generator's generators and the helpers they share. Every
// generator writes below the runtime folder it is given and must produce the
// same bytes on every run.
#include <cstdint>
#include <string>
#include <vector>

namespace ASSETGEN {

// Writes `bytes` to runfolder/relative, creating folders as needed. False
// (with a message on standard error) when the file cannot be written.
bool WriteAsset(const std::string& runfolder, const std::string& relative,
                const std::vector<uint8_t>& bytes);

// A PNG file of `width` x `height` 8-bit R, G, B, A texels, rows top first;
// empty when the sizes do not match the pixels.
std::vector<uint8_t> EncodePng(const std::vector<uint8_t>& rgba, int width, int height);

// Generators, one per kind of asset; each returns false on failure.
bool GenerateSounds(const std::string& runfolder);
bool GenerateFonts(const std::string& runfolder);
bool GenerateBackground(const std::string& runfolder);
bool GenerateCursor(const std::string& runfolder);
bool GenerateSky(const std::string& runfolder);
bool GenerateModels(const std::string& runfolder);
bool GenerateHud(const std::string& runfolder);
bool GenerateMenus(const std::string& runfolder);

} // namespace ASSETGEN
