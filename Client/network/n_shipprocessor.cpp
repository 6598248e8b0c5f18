/*
 * Applies ship packets to the user's ship in space. A sub-type byte picks a stored server value, a
 * thruster configuration, or an equipment change given by kind and operation; kinds not handled
 * here go to cStatusProcessor::ApplyEquipment. Records are read into temporaries and copied onto
 * the ship only when their reader accepts them, so a rejected record leaves the ship as it was.
 * Without a space state or a ship the packet is ignored.
 */
#include "Client/network/n_shipprocessor.h"

#include <cmath>
#include <string>
#include "Client/network/n_statusprocessor.h"
#include "Client/objects/o_convertersystem.h"
#include "Client/objects/o_tanksystem.h"
#include "Client/objects/o_thrusterconfig.h"
#include "Client/objects/o_usership.h"
#include "Client/processing/p_log.h"
#include "Client/processing/p_spacestate.h"
#include "Shared/network/n_packet.h"

namespace NETWORK {

void cShipProcessor::Drop(const char* why)
{
    PROCESSING::LogLine(__FILE__, __LINE__, std::string("Ship packet dropped: ") + why, 0);
}

void cShipProcessor::Process(BYTE /*type*/, cClientConnection* /*connection*/, cPacket* packet)
{
    if (!packet)
        return;
    const BYTE sub = packet->ReadByte();
    PROCESSING::cSpaceState* space = PROCESSING::SpaceState();
    // The space check comes before the Bad check, so outside space even a malformed packet is
    // dropped without a log.
    if (!space)
        return;
    if (packet->Bad()) {
        Drop("no sub-type");
        return;
    }
    OBJECTS::cUserShip* ship = space->usership_.get();
    if (!ship)
        return;

    if (sub == SUB_VALUE) {
        const BYTE selector = packet->ReadByte();
        if (packet->Bad()) {
            Drop("value selector missing");
            return;
        }
        // Only selector 0 is acted on; other selectors are ignored without a log and the rest is
        // left unread.
        if (selector != 0)
            return;
        const float value = packet->ReadFloat();
        if (packet->Bad()) {
            Drop("value cut short");
            return;
        }
        // Stored only, as sent.
        ship->servervalue_ = value;
        return;
    }

    if (sub == SUB_THRUST) {
        // The records' readers log what they refuse and leave the target
        // untouched, so each reads into a temporary first.
        OBJECTS::cThrusterConfig config;
        if (config.Read(packet))
            *ship->thrustconfig_ = config;
        return;
    }

    // Other sub-types are ignored without a log.
    if (sub != SUB_EQUIPMENT)
        return;
    const BYTE kind = packet->ReadByte();
    const BYTE op = packet->ReadByte();
    if (packet->Bad()) {
        Drop("equipment cut short");
        return;
    }
    switch (kind) {
    case KIND_CONVERTERS:
        if (op == OP_CLEAR) {
            ship->converters_.clear();
        } else if (op == OP_ADD) {
            OBJECTS::cConverterSystem converter;
            if (converter.Read(packet))
                ship->converters_.push_back(converter);
        }
        break;
    case KIND_TANKS:
        if (op == OP_CLEAR) {
            ship->tanks_.clear();
            // capacitiesvalid_ is cleared whenever the tank list changes, by clear or by an
            // accepted add.
            ship->capacitiesvalid_ = 0;
        } else if (op == OP_ADD) {
            OBJECTS::cTankSystem tank;
            if (tank.Read(packet)) {
                ship->tanks_.push_back(tank);
                ship->capacitiesvalid_ = 0;
            }
        } else if (op == OP_LEVEL) {
            OBJECTS::cTankSystem record;
            // Read as a full int and cut to its low byte: 0x105 gives kind 5.
            record.kind_ = static_cast<BYTE>(packet->ReadInt());   // only the low byte counts
            record.id_ = packet->ReadInt();
            record.level_ = packet->ReadFloat();
            if (packet->Bad()) {
                Drop("tank level cut short");
                return;
            }
            // NaN and infinities are refused before they reach the ship's tank state.
            if (!std::isfinite(record.level_)) {
                Drop("tank level is not a number");
                return;
            }
            ship->SetTankLevel(record);
        }
        break;
    case KIND_THRUSTER: {
        // Any operation: the record replaces the whole engine record.
        OBJECTS::cConverterSystem thruster;
        if (thruster.Read(packet))
            *ship->thruster_ = thruster;
        break;
    }
    default:
        // Converters, tanks and the engine are handled above; any other kind, with its operation
        // and the rest of the packet, is passed on here.
        cStatusProcessor::ApplyEquipment(ship, kind, op, packet, "Ship");
        break;
    }
}

} // namespace NETWORK
