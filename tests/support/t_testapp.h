#pragma once
// What the graphics-level test applications share: the application object's
// log and renderer set up on a test device and torn down again, the log read
// back, and small TGA files written for the texture loader.
#include <cstdint>
#include <string>
#include <vector>

#include "Client/graphics/g_textureobject.h"
#include "Client/processing/p_resource.h"
#include "support/t_testdevice.h"

namespace TESTSUPPORT {

// Makes `resource` the application object, with a log to client.log in the
// working directory and a renderer without a device.
void StartLogAndRender(PROCESSING::cResource& resource);

// Gives the renderer `device` (with its own reference), a texture state and
// the vertex buffer and shader managers.
void AttachDevice(PROCESSING::cResource& resource, cTestDevice& device);

// Releases what the two above made, in the application's order, and leaves no
// application object.
void StopLogAndRender(PROCESSING::cResource& resource);

// The whole text of `path`; empty when it cannot be read.
std::string ReadTextFile(const std::string& path);

// Number of lines of `text` holding `needle`.
int CountLinesWith(const std::string& text, const std::string& needle);

// An uncompressed 32-bit TGA, rows top first, of `argb` (0xAARRGGBB) texels.
std::string TgaBytes(int width, int height, const std::vector<uint32_t>& argb);

// The bytes of a texture's level 0 (B, G, R, A for A8R8G8B8), rows top first.
std::vector<uint8_t> ReadTexels(GRAPHICS::cTextureObject& texture, UINT bytespertexel = 4);

} // namespace TESTSUPPORT
