#include "Client/network/n_clientconnection.h"

#include <algorithm>
#include <cstring>
#include "Client/processing/p_log.h"
#include "Shared/network/n_packetparser.h"

namespace NETWORK {

cClientConnection::cClientConnection(cPacketParser* parser)
    : parser_(parser), idleseconds_(0.0f), everconnected_(false)
{
    WINSOCK::WSAFDZero(&watched_);
    WINSOCK::WSAFDZero(&readset_);
    WINSOCK::WSAFDZero(&writeset_);
}

cClientConnection::~cClientConnection() = default;

void cClientConnection::Connect(const char* host, WORD port)
{
    if (socket_ != WINSOCK::INVALID_SOCKET)
        Close();
    ResetStreams();

    const WINSOCK::hostent* found = WINSOCK::gethostbyname(host);
    if (!found || !found->h_addr_list || !found->h_addr_list[0]) {
        PROCESSING::LogLine(__FILE__, __LINE__, std::string("Server name not found: ") + (host ? host : ""),
                            static_cast<DWORD>(WINSOCK::WSAGetLastError()));
        return;
    }
    const WINSOCK::SOCKET s = WINSOCK::socket(WINSOCK::AF_INET, WINSOCK::SOCK_STREAM, WINSOCK::IPPROTO_TCP);
    if (s == WINSOCK::INVALID_SOCKET)
        return;

    WINSOCK::sockaddr_in to;
    std::memset(&to, 0, sizeof to);
    to.sin_family = WINSOCK::AF_INET;
    to.sin_port = WINSOCK::htons(port);
    std::memcpy(&to.sin_addr.s_addr, found->h_addr_list[0], 4);
    if (WINSOCK::connect(s, reinterpret_cast<const WINSOCK::sockaddr*>(&to), sizeof to) != 0) {
        PROCESSING::LogLine(__FILE__, __LINE__, "Connect to the server failed",
                            static_cast<DWORD>(WINSOCK::WSAGetLastError()));
        WINSOCK::closesocket(s);
        return;
    }
    // From here on nothing may wait: a send that does not fit goes out on a
    // later poll.
    WINSOCK::u_long on = 1;
    WINSOCK::ioctlsocket(s, WINSOCK::FIONBIO, &on);

    socket_ = s;
    connected_ = 1;
    everconnected_ = true;
    idleseconds_ = 0.0f;
    WINSOCK::WSAFDSet(s, &watched_);
}

void cClientConnection::Close()
{
    if (socket_ != WINSOCK::INVALID_SOCKET)
        WINSOCK::WSAFDClr(socket_, &watched_);
    cTcpioConnection::Close();
}

void cClientConnection::Poll()
{
    PollRead();
    PollWrite();
}

void cClientConnection::PollRead()
{
    if (watched_.fd_count > 0) {
        readset_ = watched_;
        const WINSOCK::timeval now = {0, 0};
        if (WINSOCK::select(0, &readset_, nullptr, nullptr, &now) > 0 &&
            WINSOCK::WSAFDIsSet(socket_, &readset_))
            Drain();
    }
    if (!incoming_.empty() && parser_)
        parser_->Parse(this);
}

void cClientConnection::Drain()
{
    DWORD total = 0;
    while (total < kPollReadBound) {
        const DWORD room = std::min(kBufferSize - ReceiveFill(), kPollReadBound - total);
        const DWORD got = Receive(room);
        Split();
        // Dispatched at once: a close met by the next receive empties the
        // incoming list.
        if (!incoming_.empty() && parser_)
            parser_->Parse(this);
        total += got;
        // Less than asked for: the socket had no more just now.
        if (got < room || got == 0 || !connected_)
            return;
    }
}

void cClientConnection::PollWrite()
{
    if (watched_.fd_count == 0)
        return;
    writeset_ = watched_;
    const WINSOCK::timeval now = {0, 0};
    if (WINSOCK::select(0, nullptr, &writeset_, nullptr, &now) > 0 &&
        WINSOCK::WSAFDIsSet(socket_, &writeset_)) {
        Queue();
        Flush();
    }
}

} // namespace NETWORK
