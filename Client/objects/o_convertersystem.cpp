/*
 * Fills a ship's converter record from a catalogue entry or from a server record. Read builds on
 * ReadAsSent: both decode into a temporary and copy it over this object only at the end, so a
 * refused record never leaves a half-written converter.
 */
#include "Client/objects/o_convertersystem.h"

#include <cmath>
#include "Client/objects/o_convertersystemdescription.h"
#include "Client/processing/p_log.h"
#include "Shared/network/n_packet.h"

namespace OBJECTS {

cConverterSystem::cConverterSystem()
    : type_(0), index_(0), tag_(0), id_(0), inputkind_(0), input_(0.0f), efficiency_(0.0f), mass_(0.0f),
      size_(0.0f), cost_(0.0f), armor_(0.0f), spare_(0.0f)
{
}

void cConverterSystem::SetFromDescription(const cConverterSystemDescription& description)
{
    type_ = description.type_;
    index_ = description.index_;
    // The catalogue has no instance values, so tag, id and spare are reset rather than kept from
    // an earlier fit.
    tag_ = 0;
    id_ = 0;
    inputkind_ = description.inputkind_;
    input_ = description.input_;
    efficiency_ = description.efficiency_;
    mass_ = description.mass_;
    size_ = description.size_;
    cost_ = description.cost_;
    armor_ = description.armor_;
    spare_ = 0.0f;
}

bool cConverterSystem::ReadAsSent(NETWORK::cPacket* packet)
{
    cConverterSystem read;
    // Only the low byte survives: a sent 258 is kept as 2.
    read.type_ = static_cast<BYTE>(packet->ReadInt());
    read.index_ = packet->ReadInt();
    read.tag_ = packet->ReadInt();
    read.id_ = packet->ReadInt();
    read.inputkind_ = static_cast<BYTE>(packet->ReadInt());
    float* const values[] = {&read.input_, &read.efficiency_, &read.mass_, &read.size_,
                             &read.cost_, &read.armor_, &read.spare_};
    // These seven floats follow five u32s, making the 48 bytes of kWireSize.
    for (float* v : values)
        *v = packet->ReadFloat();
    if (packet->Bad()) {
        PROCESSING::LogLine(__FILE__, __LINE__, "Converter record cut short, ignored", 0);
        return false;
    }
    *this = read;
    return true;
}

bool cConverterSystem::Read(NETWORK::cPacket* packet)
{
    cConverterSystem read;
    // ReadAsSent has already logged why it failed; here the read only stops.
    if (!read.ReadAsSent(packet))
        return false;
    // The other values are only stored, shown or summed into the free space
    // (whose users cope with any value), and are kept whatever they hold.
    if (!std::isfinite(read.input_) || !std::isfinite(read.efficiency_)) {
        PROCESSING::LogLine(__FILE__, __LINE__, "Converter record with a value that is not a number, ignored", 0);
        return false;
    }
    *this = read;
    return true;
}

} // namespace OBJECTS
