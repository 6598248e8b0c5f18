#pragma once
// What a planet needs to be generated and drawn: a real device, the
// renderer, vertex buffers, shaders and the noise tables, working in a fresh
// temporary folder with the shipped effect files. cMeshPlanet is a planet
// with only the fields the CPU-side steps read, made without any device.
#include <cstdint>
#include <string>
#include <vector>

#include "Client/objects/o_planet.h"
#include "Client/processing/p_resource.h"
#include "support/t_tempfolder.h"
#include "support/t_testapp.h"
#include "support/t_testdevice.h"

namespace PLANETTEST {

class cPlanetApp
{
public:
    static constexpr UINT kWidth = 96;
    static constexpr UINT kHeight = 72;

    cPlanetApp();
    ~cPlanetApp();

    bool ok() const { return device_.ok() && folder_.entered(); }
    PROCESSING::cResource& resource() { return resource_; }
    TESTSUPPORT::cTestDevice& device() { return device_; }
    std::string Log() const;
    int LogCount(const std::string& text) const;

private:
    TESTSUPPORT::cTempFolder folder_;
    TESTSUPPORT::cTestDevice device_;
    PROCESSING::cResource resource_;
};

struct cMeshPlanet : OBJECTS::cPlanet
{
    cMeshPlanet(DWORD kind, DWORD grid, DWORD mapside = 0)
    {
        kind_ = kind;
        grid_ = grid;
        mapside_ = mapside;
        size_ = 1.5f;
    }
};

using TESTSUPPORT::ReadTexels;

} // namespace PLANETTEST
