#pragma once
// Reading the files D3DX loads (effects, images) by their Windows-style names.
#include <string>

namespace D3DX {

// Larger files are refused: no asset of ours comes near it, and a bad name
// should not make us read a whole disk image into memory.
const size_t kMaxFileBytes = 64u << 20;

// The whole file; false when it cannot be opened or is too large.
bool ReadWholeFile(const char* windowsName, std::string& out);

} // namespace D3DX
