/*
 * Builds a fresh resource set for each HUD test and points the global resource pointer at it, then
 * creates the space state once the processor, key control, GUI manager, console, pointer, vertex
 * buffers, connection and config exist. The destructor undoes this in reverse: the state first,
 * then the global pointer. The helpers turn what the code under test leaves behind into comparable
 * strings: queued packets as hex, console lines joined by "|". Others file network ships and
 * stations in the universe and deliver key events through the key control's bindings.
 */
#include "t_hudfixture.h"

#include <cstdio>

HudFixture::HudFixture()
{
    PROCESSING::g_resource = &resource;
    resource.processor_.reset(new PROCESSING::cProcessor());
    resource.keycontrol_.reset(new USERINTERFACE::cKeyControl());
    resource.guimanager_.reset(new USERINTERFACE::cGuiManager());
    resource.console_.reset(new USERINTERFACE::GAUGES::cConsole());
    resource.pointer_.reset(new USERINTERFACE::cMouseJoystickIn());
    resource.vertexbuffers_.reset(new GRAPHICS::cVertexBufferManager());
    resource.connection_.reset(new NETWORK::cClientConnection(nullptr));
    resource.config_.reset(new FILEIO::cConfig());
    resource.state_ = new PROCESSING::cSpaceState();
}

HudFixture::~HudFixture()
{
    // The state is deleted while g_resource still points at this resource set.
    delete resource.state_;
    resource.state_ = nullptr;
    PROCESSING::g_resource = nullptr;
}

std::string HudFixture::TakePackets()
{
    std::string out;
    char byte[4];
    for (const auto& packet : resource.connection_->outgoing_) {
        // No separator before the first packet, so a single packet reads as plain bytes.
        out += out.empty() ? "" : " | ";
        for (DWORD i = 0; i < packet.length_; ++i) {
            // Four bytes fit a space, two hex digits and the terminator; the first byte gets no
            // leading space.
            std::snprintf(byte, sizeof byte, i ? " %02x" : "%02x", packet.data_[i]);
            out += byte;
        }
    }
    // Emptying the queue makes each call return only the packets sent since the previous call.
    resource.connection_->outgoing_.clear();
    return out;
}

std::string HudFixture::ConsoleLines() const
{
    std::string out;
    for (const auto& item : resource.console_->Items())
        out += (out.empty() ? "" : "|") + item.text;
    return out;
}

OBJECTS::cNetworkShip* HudFixture::AddShip(DWORD id, const MATH::cVector3& position)
{
    OBJECTS::cNetworkShip* ship = new OBJECTS::cNetworkShip(id, 0);
    ship->movement_.world_.SetTranslation(position);
    // Keyed by id, so adding the same id again replaces the map entry.
    Universe()->networkships_[id] = ship;
    return ship;
}

OBJECTS::cSpaceStation* HudFixture::AddStation(DWORD id, const MATH::cVector3& position)
{
    OBJECTS::cSpaceStation* station = new OBJECTS::cSpaceStation();
    station->id_ = id;
    station->movement_.world_.SetTranslation(position);
    Universe()->stations_.push_back(station);
    return station;
}

void HudFixture::Key(DWORD key, DWORD state)
{
    const USERINTERFACE::sKeyBinding& binding = resource.keycontrol_->Binding(BYTE(key));
    // An unbound key fails the test and returns from Key without dispatching.
    ASSERT_NE(binding.owner, nullptr) << "key " << key << " is not bound";
    binding.owner->OnKey(binding.action, state);
}
