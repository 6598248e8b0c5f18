/*
 * Defines the packet processor base's virtual destructor out of line.
 */
#include "Shared/network/n_packetparselet.h"

namespace NETWORK {

cPacketParselet::~cPacketParselet() = default;

} // namespace NETWORK
