#pragma once
// What a connection that only queues has been given to send.
#include <string>

#include "Client/network/n_clientconnection.h"

namespace TESTSUPPORT {

// Every packet queued since the last call, as hex bytes without the length
// ("01 00 68 69 00 | ..."); the queue is emptied.
std::string TakeSentHex(NETWORK::cClientConnection& connection);

} // namespace TESTSUPPORT
