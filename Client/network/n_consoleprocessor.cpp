/*
 * Handles console packets: a sub-type byte, then a string that is either added to the console or
 * taken as a command. The only command acted on is "#gather", which, in space, logs the wormhole
 * line and moves the user's ship to a random GatherPoint with its velocity cleared. Without a
 * console the packet is left unread.
 */
#include "Client/network/n_consoleprocessor.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include "Client/objects/o_usership.h"
#include "Client/processing/p_log.h"
#include "Client/processing/p_resource.h"
#include "Client/processing/p_spacestate.h"
#include "Client/userinterface/Gauges/ug_console.h"
#include "Shared/network/n_packet.h"

using PROCESSING::g_resource;

namespace NETWORK {

namespace {

const char kGather[] = "#gather";
const char kWormhole[] = "You have hit a wormhole";
// rand() % 60 gives 0 to 59; minus 30 gives -30 to 29.
const int kGatherSpan = 60;
const int kGatherHalf = 30;

USERINTERFACE::GAUGES::cConsole* Console()
{
    // Null when there is no resource or no console yet.
    return g_resource ? g_resource->console_.get() : nullptr;
}

float GatherCoordinate()
{
    return float(std::rand() % kGatherSpan - kGatherHalf);
}

} // namespace

void cConsoleProcessor::Drop(const char* why)
{
    PROCESSING::LogLine(__FILE__, __LINE__, std::string("Console packet dropped: ") + why, 0);
}

void cConsoleProcessor::Process(BYTE /*type*/, cClientConnection* /*connection*/, cPacket* packet)
{
    if (!packet || !Console())
        return;
    const BYTE sub = packet->ReadByte();
    if (packet->Bad()) {
        Drop("no sub-type");
        return;
    }
    if (sub != kText && sub != kCommand) {
        Drop(("unknown sub-type " + std::to_string(sub)).c_str());
        return;
    }
    // A packet that ends here carries the empty text.
    const char* text = packet->ReadString();
    if (sub == kText)
        Console()->AddLine(text);
    else
        OnCommand(text);
}

void cConsoleProcessor::OnCommand(const char* command)
{
    // Only an exact match counts; any other command is ignored without a log.
    if (std::strcmp(command, kGather) != 0)
        return;
    // Only in space; docked (or before the first state) nothing happens.
    PROCESSING::cSpaceState* space = PROCESSING::SpaceState();
    if (!space)
        return;
    Console()->AddLine(kWormhole);
    // The point is drawn even without a ship, so the generator advances
    // the same way either way.
    const MATH::cVector3 point = GatherPoint();
    if (OBJECTS::cUserShip* ship = space->usership_.get()) {
        ship->movement_.world_.SetTranslation(point);
        // Velocity is cleared so the ship stays at the new point instead of drifting on.
        ship->movement_.velocity_ = MATH::cVector3(0.0f, 0.0f, 0.0f);
    }
}

MATH::cVector3 cConsoleProcessor::GatherPoint()
{
    // Three separate statements fix the draw order x, y, z; inside one constructor call the
    // arguments' order of evaluation would be unspecified.
    const float x = GatherCoordinate();
    const float y = GatherCoordinate();
    const float z = GatherCoordinate();
    return MATH::cVector3(x, y, z);
}

} // namespace NETWORK
