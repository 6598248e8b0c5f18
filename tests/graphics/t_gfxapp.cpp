/*
 * Sets up the graphics managers on a test device inside a temporary folder named gfx, and gives
 * tests access to them, to the client log and to files under data/texture and data/shader. The
 * constructor returns early when the folder can't be entered or the device failed, and then the
 * later steps stay undone.
 */
#include "t_gfxapp.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include "support/t_testapp.h"

namespace GFXTEST {

namespace fs = std::filesystem;

cGfxApp::cGfxApp() : folder_("gfx")
{
    if (!folder_.entered())
        return;

    TESTSUPPORT::StartLogAndRender(resource_);
    if (!device_.ok())
        return;
    TESTSUPPORT::AttachDevice(resource_, device_);
    resource_.render_->SetOrthographic();
}

cGfxApp::~cGfxApp()
{
    TESTSUPPORT::StopLogAndRender(resource_);
}

std::string cGfxApp::Log() const
{
    return TESTSUPPORT::ReadTextFile(folder_.dir() + "/client.log");
}

int cGfxApp::LogCount(const std::string& text) const
{
    return TESTSUPPORT::CountLinesWith(Log(), text);
}

void cGfxApp::WriteTexture(const std::string& file, int width, int height, uint32_t argb)
{
    // There is one texel per pixel, each of them argb, and the size_t cast keeps width * height
    // out of int arithmetic.
    WriteFile(file, TESTSUPPORT::TgaBytes(width, height, std::vector<uint32_t>(size_t(width) * height, argb)));
}

void cGfxApp::WriteFile(const std::string& file, const std::string& bytes)
{
    std::ofstream out(folder_.dir() + "/data/texture/" + file, std::ios::binary);
    out << bytes;
}

void cGfxApp::WriteShader(const std::string& file, const std::string& text)
{
    std::ofstream out(folder_.dir() + "/data/shader/" + file, std::ios::binary);
    out << text;
}

void cGfxApp::RemoveFile(const std::string& file)
{
    fs::remove(folder_.dir() + "/data/texture/" + file);
}

} // namespace GFXTEST
