#include "Client/network/n_statechangeprocessor.h"

#include <cmath>
#include <string>
#include "Client/graphics/g_modelmanager.h"
#include "Client/network/n_clientconnection.h"
#include "Client/objects/o_dockedship.h"
#include "Client/objects/o_tanksystem.h"
#include "Client/objects/o_usership.h"
#include "Client/processing/p_dockingstate.h"
#include "Client/processing/p_loadinit.h"
#include "Client/processing/p_log.h"
#include "Client/processing/p_resource.h"
#include "Client/processing/p_spacestate.h"
#include "Client/userinterface/u_starbaseinterface.h"
#include "Shared/network/n_packet.h"

using PROCESSING::cLoadInit;
using PROCESSING::g_resource;

namespace NETWORK {

namespace {

// Client to server.
const BYTE kTypeStatus = 2;
const BYTE kSubKeepAliveReply = 5;   // type 2: "still here"
const BYTE kTypeState = 4;
const BYTE kSubEcho = 3;
const BYTE kSubLoadingStep = 4;

// The model group of the ship hulls.
const WORD kShipModels = 0;

// Null before the loading screen exists (never while packets of type 4 can
// arrive, but a flag without a screen is nothing to write to).
BYTE* HandshakeFlag()
{
    if (!g_resource || !g_resource->loadinit_)
        return nullptr;
    return &g_resource->loadinit_->handshake_;
}

} // namespace

void cStateChangeProcessor::Drop(const char* why)
{
    PROCESSING::LogLine(__FILE__, __LINE__, std::string("State change packet dropped: ") + why, 0);
}

void cStateChangeProcessor::Process(BYTE /*type*/, cClientConnection* connection, cPacket* packet)
{
    if (!packet)
        return;
    const BYTE sub = packet->ReadByte();
    if (packet->Bad()) {
        Drop("no sub-type");
        return;
    }
    switch (sub) {
    case kState:
        OnState(packet);
        break;
    case kTank:
        OnTank(packet);
        break;
    case kEcho:
        OnEcho(connection, packet);
        break;
    case kKeepAlive:
        OnKeepAlive(connection);
        break;
    case kUserShip:
        OnUserShip(packet);
        break;
    case kLoading:
        OnLoading(packet);
        break;
    default:
        PROCESSING::LogLine(__FILE__, __LINE__, "Invalid statechangeprocessor packet recived", 0);
        break;
    }
}

void cStateChangeProcessor::OnState(cPacket* packet)
{
    const DWORD kind = packet->ReadInt();
    if (packet->Bad()) {
        Drop("state kind missing");
        return;
    }
    if (kind == PROCESSING::cStateBase::KIND_SPACE)
        SwitchToSpaceState();
    else if (kind == PROCESSING::cStateBase::KIND_DOCKED)
        SwitchToDockingState();
    // Any other kind keeps the old state, but the loading screen returns
    // all the same until the server ends loading.
    if (BYTE* flag = HandshakeFlag())
        *flag = cLoadInit::HANDSHAKE_STATE;
}

void cStateChangeProcessor::OnTank(cPacket* packet)
{
    const BYTE selector = packet->ReadByte();
    if (packet->Bad()) {
        Drop("tank selector missing");
        return;
    }
    if (selector != 0)
        return;
    const BYTE tankkind = static_cast<BYTE>(packet->ReadInt());   // only the low byte counts
    const DWORD tankid = packet->ReadInt();
    const float level = packet->ReadFloat();
    if (packet->Bad()) {
        Drop("tank level cut short");
        return;
    }
    OBJECTS::cTankSystem record;
    record.kind_ = tankkind;
    record.id_ = tankid;
    record.level_ = level;
    // The level belongs to the user ship's tank in space and to the docked
    // ship's tank at a star base; each ship judges what it can use.
    if (PROCESSING::cSpaceState* space = PROCESSING::SpaceState()) {
        // In space the levels are summed into the energy every frame.
        if (!std::isfinite(level)) {
            Drop("tank level is not a number");
            return;
        }
        if (space->usership_)
            space->usership_->SetTankLevel(record);
        return;
    }
    PROCESSING::cDockingState* docked = PROCESSING::DockedState();
    if (docked && docked->starbase_ && docked->starbase_->dockedShip)
        docked->starbase_->dockedShip->SetTankLevel(record);
}

void cStateChangeProcessor::OnEcho(cClientConnection* connection, cPacket* packet)
{
    const BYTE selector = packet->ReadByte();
    const DWORD value = packet->ReadInt();
    if (packet->Bad()) {
        Drop("echo or clock cut short");
        return;
    }
    BYTE* flag = HandshakeFlag();
    if (selector == kEchoRequest) {
        cPacket reply(kTypeState);
        reply.AppendByte(kSubEcho);
        reply.AppendInt(value);
        if (connection)
            connection->Send(reply);
        if (flag && *flag == cLoadInit::HANDSHAKE_SENT)
            *flag = cLoadInit::HANDSHAKE_ECHOED;
    } else if (selector == kClock) {
        if (g_resource)
            g_resource->gameclock_ = value;
        // Out of turn the clock is still taken, but nothing is acknowledged.
        if (flag && *flag == cLoadInit::HANDSHAKE_ECHOED) {
            cPacket ack(kTypeState);
            ack.AppendByte(kSubLoadingStep);
            ack.AppendInt(cLoadInit::HANDSHAKE_CLOCK);
            if (connection)
                connection->Send(ack);
            *flag = cLoadInit::HANDSHAKE_CLOCK;
        }
    }
}

void cStateChangeProcessor::OnKeepAlive(cClientConnection* connection)
{
    if (!connection)
        return;
    cPacket reply(kTypeStatus);
    reply.AppendByte(kSubKeepAliveReply);
    connection->Send(reply);
    connection->idleseconds_ = 0.0f;
}

void cStateChangeProcessor::OnUserShip(cPacket* packet)
{
    const DWORD shiptype = packet->ReadInt();
    const float hullmax = packet->ReadFloat();
    const float hull = packet->ReadFloat();
    if (packet->Bad()) {
        Drop("user ship cut short");
        return;
    }
    PROCESSING::cSpaceState* space = PROCESSING::SpaceState();
    if (!space || !space->usership_)
        return;   // docked, or before the first state: nothing to apply to
    OBJECTS::cUserShip* ship = space->usership_.get();
    // The type picks the hull model from the model table: a type the table
    // has no slot for is refused before it indexes anything (cut to 16 bits
    // it would name another hull). The hull values stand on their own.
    if (shiptype < GRAPHICS::cModelManager::kIndexes) {
        ship->type_ = shiptype;
        if (g_resource->models_)
            ship->model_ = g_resource->models_->GetModel(kShipModels, static_cast<WORD>(shiptype));
    } else {
        PROCESSING::LogLine(__FILE__, __LINE__,
                            "User ship: unknown ship type " + std::to_string(shiptype) + ", the ship keeps its own", 0);
    }
    // The maximum is only shown (as a fraction the gauge copes with) and
    // sent back: kept as sent. The hull is lowered by damage and tested
    // against the destruction limit; one that is no number would never
    // reach it, so such a hull leaves the ship's own.
    ship->hullmax_ = hullmax;
    if (std::isfinite(hull))
        ship->hull_ = hull;
    else
        PROCESSING::LogLine(__FILE__, __LINE__, "User ship: hull is not a number, kept as it was", 0);
}

void cStateChangeProcessor::OnLoading(cPacket* packet)
{
    const BYTE value = packet->ReadByte();
    if (packet->Bad()) {
        Drop("loading value missing");
        return;
    }
    if (BYTE* flag = HandshakeFlag())
        *flag = value;
}

void cStateChangeProcessor::SwitchToSpaceState()
{
    if (!g_resource)
        return;
    delete g_resource->state_;
    g_resource->state_ = nullptr;
    g_resource->state_ = new PROCESSING::cSpaceState();
}

void cStateChangeProcessor::SwitchToDockingState()
{
    if (!g_resource)
        return;
    delete g_resource->state_;
    g_resource->state_ = nullptr;
    g_resource->state_ = new PROCESSING::cDockingState();
}

void cStateChangeProcessor::SendFirstLoadingPacket(cClientConnection* connection)
{
    cPacket first(kTypeState);
    first.AppendByte(kSubLoadingStep);
    BYTE* flag = HandshakeFlag();
    if (flag)
        *flag = cLoadInit::HANDSHAKE_SENT;
    first.AppendByte(cLoadInit::HANDSHAKE_SENT);
    if (connection)
        connection->Send(first);
}

} // namespace NETWORK
