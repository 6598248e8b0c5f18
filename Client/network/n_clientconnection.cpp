/*
 * Drives the client's TCP connection from a host and port to per-frame traffic. BeginConnect
 * either starts a non-blocking connect at once (numeric address) or starts a helper-thread name
 * look-up, and PollConnect moves that state from look-up to connect to idle, telling DONE or
 * FAILED once. A finished connect moves the socket from pending_ to socket_ and adds it to
 * watched_, which PollRead and PollWrite select on. PollRead first passes on packets left waiting,
 * then receives, cuts and parses within a time budget and byte cap, while PollTimeSpent lets the
 * parser stop early. HandleArrived uses the same receive path without a budget, one packet per
 * parse call.
 */
#include "Client/network/n_clientconnection.h"

#include <algorithm>
#include <cstring>
#include "Client/network/n_hostlookup.h"
#include "Client/processing/p_log.h"
#include "platform/win32/w32_time.h"
#include "Shared/network/n_packetparser.h"

namespace NETWORK {

cClientConnection::cClientConnection(cPacketParser* parser)
    : parser_(parser), idleseconds_(0.0f), everconnected_(false),
      connectstate_(CONNECTSTATE_IDLE), pending_(WINSOCK::INVALID_SOCKET), port_(0)
{
    WINSOCK::WSAFDZero(&watched_);
    WINSOCK::WSAFDZero(&readset_);
    WINSOCK::WSAFDZero(&writeset_);
}

cClientConnection::~cClientConnection()
{
    Abandon();
}

void cClientConnection::BeginConnect(const char* host, WORD port)
{
    // An earlier socket or unfinished attempt is closed first, so a second BeginConnect leaves
    // nothing open behind it.
    if (socket_ != WINSOCK::INVALID_SOCKET || Connecting())
        Close();
    ResetStreams();
    port_ = port;
    // host_ is kept because ConnectFailed logs it together with port_.
    host_ = host ? host : "";
    const std::string& name = host_;

    // A numeric address needs no look-up; an empty name never asks a name
    // server.
    const DWORD numeric = name.empty() ? 0xFFFFFFFFu : WINSOCK::inet_addr(name.c_str());
    // inet_addr gives 0xFFFFFFFF for text that is not a dotted address; the empty name is given
    // the same value, so only a parsed address connects directly.
    if (numeric != 0xFFFFFFFFu) {
        StartSocket(numeric);
    } else if (name.empty()) {
        ConnectFailed("Server name not found: ", WINSOCK::WSAHOST_NOT_FOUND);
        // FAILED is set after ConnectFailed because its Abandon resets the state to IDLE; the next
        // PollConnect reports the failure once.
        connectstate_ = CONNECTSTATE_FAILED;
    } else {
        lookup_.reset(new cHostLookup(name));
        connectstate_ = CONNECTSTATE_LOOKUP;
    }
}

void cClientConnection::StartSocket(DWORD address)
{
    const WINSOCK::SOCKET s = WINSOCK::socket(WINSOCK::AF_INET, WINSOCK::SOCK_STREAM, WINSOCK::IPPROTO_TCP);
    if (s == WINSOCK::INVALID_SOCKET) {
        ConnectFailed("No socket for the server ", WINSOCK::WSAGetLastError());
        connectstate_ = CONNECTSTATE_FAILED;
        return;
    }
    // Non-blocking from the start: neither the connect nor any later send
    // or receive may keep a frame waiting.
    WINSOCK::u_long on = 1;
    WINSOCK::ioctlsocket(s, WINSOCK::FIONBIO, &on);

    WINSOCK::sockaddr_in to;
    std::memset(&to, 0, sizeof to);
    to.sin_family = WINSOCK::AF_INET;
    to.sin_port = WINSOCK::htons(port_);
    to.sin_addr.s_addr = address;
    // pending_ is set before connect so that a failing connect's Abandon closes this socket.
    pending_ = s;
    connectstate_ = CONNECTSTATE_CONNECT;
    // A non-blocking connect normally returns WSAEWOULDBLOCK; only another error ends the attempt
    // here.
    if (WINSOCK::connect(s, reinterpret_cast<const WINSOCK::sockaddr*>(&to), sizeof to) != 0 &&
        WINSOCK::WSAGetLastError() != WINSOCK::WSAEWOULDBLOCK) {
        ConnectFailed("Connect to the server failed: ", WINSOCK::WSAGetLastError());
        connectstate_ = CONNECTSTATE_FAILED;
    }
}

cClientConnection::eConnect cClientConnection::ConnectFailed(const std::string& why, int error)
{
    PROCESSING::LogLine(__FILE__, __LINE__, why + host_ + ":" + std::to_string(port_), static_cast<DWORD>(error));
    Abandon();
    return CONNECT_FAILED;
}

void cClientConnection::Abandon()
{
    lookup_.reset();
    if (pending_ != WINSOCK::INVALID_SOCKET)
        WINSOCK::closesocket(pending_);
    pending_ = WINSOCK::INVALID_SOCKET;
    connectstate_ = CONNECTSTATE_IDLE;
}

cClientConnection::eConnect cClientConnection::PollConnect(int waitms)
{
    // With no attempt under way the answer follows connected_ alone.
    if (connectstate_ == CONNECTSTATE_IDLE)
        return connected_ ? CONNECT_DONE : CONNECT_FAILED;
    if (connectstate_ == CONNECTSTATE_FAILED) {
        // Back to IDLE so the failure is told only once.
        connectstate_ = CONNECTSTATE_IDLE;
        return CONNECT_FAILED;
    }
    if (connectstate_ == CONNECTSTATE_LOOKUP) {
        const cHostLookup::eState state = lookup_->State();
        if (state == cHostLookup::LOOKUP_PENDING) {
            // The look-up has nothing to wait on, so at most 10 ms is slept: PollConnect(100)
            // sleeps 10 ms and returns PENDING, and Connect's loop asks again.
            if (waitms > 0)
                Sleep(static_cast<DWORD>(waitms < 10 ? waitms : 10));
            return CONNECT_PENDING;
        }
        if (state == cHostLookup::LOOKUP_NOTFOUND)
            return ConnectFailed("Server name not found: ", lookup_->Error());
        // The address is read before the reset, which releases the look-up's result.
        const DWORD address = lookup_->Address();
        lookup_.reset();
        StartSocket(address);
        // StartSocket failed at once; reported now rather than on the next call.
        if (connectstate_ == CONNECTSTATE_FAILED) {
            connectstate_ = CONNECTSTATE_IDLE;
            return CONNECT_FAILED;
        }
    }

    // The connect has ended once the socket is writable (or has failed).
    WINSOCK::fd_set ready;
    WINSOCK::WSAFDZero(&ready);
    WINSOCK::WSAFDSet(pending_, &ready);
    // E.g. waitms 1500 gives 1 second and 500000 microseconds.
    const WINSOCK::timeval wait = {waitms / 1000, (waitms % 1000) * 1000};
    // A time-out, a select error or a socket not yet writable all leave the attempt pending.
    if (WINSOCK::select(0, nullptr, &ready, nullptr, &wait) <= 0 || !WINSOCK::WSAFDIsSet(pending_, &ready))
        return CONNECT_PENDING;
    int error = 0;
    int length = sizeof error;
    // SO_ERROR holds the connect's own result; if getsockopt itself fails, its error stands in.
    if (WINSOCK::getsockopt(pending_, WINSOCK::SOL_SOCKET, WINSOCK::SO_ERROR, reinterpret_cast<char*>(&error),
                            &length) != 0)
        error = WINSOCK::WSAGetLastError();
    if (error != 0)
        return ConnectFailed("Connect to the server failed: ", error);

    // The socket passes to socket_; clearing pending_ keeps a later Abandon from closing it.
    socket_ = pending_;
    pending_ = WINSOCK::INVALID_SOCKET;
    connectstate_ = CONNECTSTATE_IDLE;
    connected_ = 1;
    everconnected_ = true;
    idleseconds_ = 0.0f;
    WINSOCK::WSAFDSet(socket_, &watched_);
    return CONNECT_DONE;
}

void cClientConnection::Connect(const char* host, WORD port)
{
    BeginConnect(host, port);
    // Each round waits up to 100 ms; the loop ends on DONE or FAILED.
    while (PollConnect(100) == CONNECT_PENDING) {
    }
}

void cClientConnection::Close()
{
    Abandon();
    // Removed from watched_ while socket_ still names it, before the base Close.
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
    const double start = pollclock_();
    // E.g. 0.1 s since the last poll gives 0.025 s; 0.01 s gives 0.0025, raised to 0.004; 1 s
    // gives 0.25, cut to 0.05. The first poll gets 0.004.
    const double since = lastpoll_ < 0.0 ? 0.0 : start - lastpoll_;
    const double budget = std::clamp(since * kPollReadShare, kPollReadBudget, kPollReadMaxBudget);
    lastpoll_ = start;
    // Set before parsing so PollTimeSpent can stop the parser part-way.
    pollend_ = start + budget;
    // A parser always handles the first packet it is given, so what waits
    // here moves on every poll, whether the socket is still open or not.
    if (!incoming_.empty() && parser_)
        parser_->Parse(this);
    // The socket is read only when no packets are left for the parser, time remains and a socket
    // is watched; otherwise newer data waits behind the old packets.
    if ((incoming_.empty() || !parser_) && !PollTimeSpent() && watched_.fd_count > 0) {
        readset_ = watched_;
        const WINSOCK::timeval now = {0, 0};
        if (WINSOCK::select(0, &readset_, nullptr, nullptr, &now) > 0 &&
            WINSOCK::WSAFDIsSet(socket_, &readset_))
            Drain(start, budget);
    }
    // Negative again so PollTimeSpent is false outside a poll.
    pollend_ = -1.0;
}

bool cClientConnection::PollTimeSpent() const
{
    // onebyone_ makes it true after every packet, so each Parse call passes on just one.
    return onebyone_ || (pollend_ >= 0.0 && pollclock_() >= pollend_);
}

void cClientConnection::HandleArrived(const std::function<bool()>& enough)
{
    if (!parser_)
        return;
    // Back to the poll's own budget however this ends (a handler may throw).
    struct sOneByOne {
        bool& flag;
        ~sOneByOne() { flag = false; }
    } oneByOne{onebyone_};
    onebyone_ = true;
    DWORD total = 0;
    while (!enough()) {
        if (!incoming_.empty()) {
            parser_->Parse(this);
            continue;
        }
        // The socket is non-blocking: nothing more just now is the end.
        if (total >= pollreadcap_)
            break;
        // Limited by both the receive buffer's free room and what is left of the byte cap.
        const DWORD got = Receive(std::min(kBufferSize - ReceiveFill(), pollreadcap_ - total));
        total += got;
        Split();
        // Nothing received and nothing left to parse: the socket is empty for now.
        if (got == 0 && incoming_.empty())
            break;
    }
}

void cClientConnection::Drain(double start, double budget)
{
    DWORD total = 0;
    while (total < pollreadcap_) {
        // E.g. a cap of 100 with 90 taken limits this round to 10 bytes even if the buffer has
        // more room.
        const DWORD room = std::min(kBufferSize - ReceiveFill(), pollreadcap_ - total);
        const DWORD got = Receive(room);
        Split();
        // Dispatched at once, before anything more is received.
        if (!incoming_.empty() && parser_)
            parser_->Parse(this);
        total += got;
        // Less than asked for: the socket had no more just now.
        if (got < room || got == 0 || !connected_)
            return;
        // The rest waits for the next frame; so do packets the parser had
        // no time for.
        if (!incoming_.empty() || pollclock_() - start >= budget)
            return;
    }
}

void cClientConnection::PollWrite()
{
    // Nothing to select on before a connect or after Close.
    if (watched_.fd_count == 0)
        return;
    writeset_ = watched_;
    const WINSOCK::timeval now = {0, 0};
    if (WINSOCK::select(0, nullptr, &writeset_, nullptr, &now) > 0 &&
        WINSOCK::WSAFDIsSet(socket_, &writeset_)) {
        // Queue first, then Flush, only when the socket reports it can take data.
        Queue();
        Flush();
    }
}

} // namespace NETWORK
