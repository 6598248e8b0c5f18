#pragma once
// What one hull is: its name, its weapon mounts, the thrust factors and
// limits, and the engine-exhaust emitters. The catalogue holds the four
// hulls; the server also sends hull descriptions (without mounts and
// emitters) for the star base's offers.
#include <list>
#include <string>
#include <vector>
#include "platform/win32/w32_types.h"
#include "Client/objects/o_thrusterconfig.h"
#include "Client/objects/o_thrusterdesc.h"

namespace NETWORK { class cPacket; }

namespace OBJECTS {

class cHardPoint;

class cShipDescription
{
public:
    // Hull numbers 0 to 3; each is also the number of the hull's model file.
    static constexpr DWORD kShipTypeCount = 4;
    // Carried values the client keeps but does not use.
    static constexpr unsigned kValueCount = 5;

    cShipDescription();
    // The mount list and the emitters start empty, the thruster config with
    // its defaults.
    cShipDescription(const std::string& name, DWORD shiptype, float value0, float value1, float value2,
                     float value3, float value4, float previewdistance);
    // Deletes the hard points (and their turrets).
    ~cShipDescription();

    // A copy never shares hard points: it gets everything else and an empty
    // mount list (assigning keeps the target's own mounts). Moving hands
    // the mounts over.
    cShipDescription(const cShipDescription& other);
    cShipDescription& operator=(const cShipDescription& other);
    cShipDescription(cShipDescription&& other) noexcept;
    cShipDescription& operator=(cShipDescription&& other) noexcept;

    // Zero-terminated name, u32 ship type, the six floats. Mounts, thruster
    // config and emitters are not sent and stay as they were; the floats are
    // kept as sent (the preview draws nothing at a distance that is not a
    // positive number). A record cut short, or with a ship type this client
    // has no hull for, is refused: false, a log line, and nothing is
    // changed.
    bool Read(NETWORK::cPacket* packet);

    std::string name_;
    std::list<cHardPoint*> hardpoints_;   // owned
    DWORD shiptype_;
    float values_[kValueCount];           // carried, not used
    float previewdistance_;               // preview drawn at (0.1 d, -0.2 d, d)
    cThrusterConfig thrusterconfig_;
    std::vector<cThrusterDesc> thrusters_;

private:
    void CopyAllButMounts(const cShipDescription& other);
    void DeleteMounts();
};

} // namespace OBJECTS
