#pragma once
// A framed byte stream over one TCP socket: received bytes are cut into
// packets, queued packets are framed into a send ring. On the wire each
// packet is one length byte followed by that many bytes, nothing else.
//
// The client's connection adds connecting and polling to this; the local
// test server polls accepted sockets through it directly.
#include <list>
#include <memory>
#include "Shared/network/n_packet.h"
#include "platform/winsock/ws_winsock.h"

namespace NETWORK {

class cTcpioConnection
{
public:
    // A whole frame is at most 256 bytes, so a full receive buffer always
    // holds at least one complete frame and cutting never stalls.
    static constexpr DWORD kBufferSize = 2048;
    // One ring position stays unused so that a full ring and an empty one
    // are told apart by the wrapped flag alone.
    static constexpr DWORD kRingCapacity = kBufferSize - 1;
    // Most handled packets kept for reuse.
    static constexpr size_t kSpareNodes = 1024;

    cTcpioConnection();
    virtual ~cTcpioConnection();
    cTcpioConnection(const cTcpioConnection&) = delete;
    cTcpioConnection& operator=(const cTcpioConnection&) = delete;

    // Queues a copy; the next writable poll puts it on the wire. A packet
    // that overflowed while it was written, or an empty one, is refused.
    void Send(const cPacket& packet);

    // One receive of at most `most` bytes into the free end of the receive
    // buffer; returns how many came. A failed receive or an orderly close by
    // the peer closes the connection.
    DWORD Receive(DWORD most = kBufferSize);
    // Cuts every complete frame at the start of the receive buffer into
    // the incoming list and keeps an incomplete one for the next receive.
    void Split();
    // Takes back the first node of `done`, a packet that has been handled,
    // for the next Split: a steady stream then allocates nothing.
    void Recycle(std::list<cPacket>& done);
    // Frames outgoing packets into the send ring while they fit; the rest
    // wait, in order.
    void Queue();
    // Sends one contiguous piece of the ring.
    void Flush();

    // Closes the socket and clears the connected flag. Packets still listed
    // stay: those received before the close may still be handled (a server
    // often says why, then closes). A new connection starts with empty
    // streams.
    virtual void Close();

    // Adopts an already connected socket (the test server's accepted ones),
    // with empty streams.
    void Attach(WINSOCK::SOCKET s);

    // Empties both buffers and both lists; a new connection must never see
    // a byte of the old one.
    void ResetStreams();

    // Appends bytes to the receive buffer as a receive would; returns how
    // many fitted. Tests drive framing through it without a socket.
    DWORD Feed(const BYTE* bytes, DWORD count);

    DWORD ReceiveFill() const { return fill_; }
    DWORD RingFree() const { return free_; }
    DWORD RingRead() const { return read_; }
    DWORD RingWrite() const { return write_; }
    bool RingWrapped() const { return wrapped_ != 0; }

    BYTE connected_;
    std::list<cPacket> outgoing_;
    std::list<cPacket> incoming_;
    WINSOCK::SOCKET socket_;

private:
    // Handled packets' list nodes, waiting to be filled again.
    std::list<cPacket> spare_;
    std::unique_ptr<BYTE[]> recvbuffer_;
    std::unique_ptr<BYTE[]> sendring_;
    DWORD fill_;
    DWORD read_;
    DWORD write_;
    DWORD free_;
    BYTE wrapped_;
};

} // namespace NETWORK
