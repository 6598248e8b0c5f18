/*
 * Moves packets between a TCP socket and two lists. Receive or Feed appends raw bytes to a linear
 * receive buffer, and Split cuts complete length-prefixed frames from its front into incoming_,
 * reusing nodes that Recycle returned first. Send queues copies in outgoing_, Queue frames them
 * into a circular send ring, and Flush writes one contiguous stretch of that ring per call. Every
 * socket failure ends in Close.
 */
#include "Shared/network/n_tcpioconnection.h"

#include <cstring>
#include <string>
#include "Client/processing/p_log.h"

namespace NETWORK {

cTcpioConnection::cTcpioConnection()
    : connected_(0), socket_(WINSOCK::INVALID_SOCKET),
      recvbuffer_(new BYTE[kBufferSize]), sendring_(new BYTE[kBufferSize]),
      fill_(0), read_(0), write_(0), free_(kRingCapacity), wrapped_(0)
{
}

// Winsock's clean-up at shut-down would take a socket left open; POSIX
// keeps it until the process ends, so it is closed here.
cTcpioConnection::~cTcpioConnection()
{
    if (socket_ != WINSOCK::INVALID_SOCKET)
        WINSOCK::closesocket(socket_);
}

void cTcpioConnection::ResetStreams()
{
    fill_ = 0;
    read_ = 0;
    write_ = 0;
    free_ = kRingCapacity;
    wrapped_ = 0;
    outgoing_.clear();
    incoming_.clear();
}

void cTcpioConnection::Close()
{
    if (socket_ != WINSOCK::INVALID_SOCKET)
        WINSOCK::closesocket(socket_);
    socket_ = WINSOCK::INVALID_SOCKET;
    connected_ = 0;
}

void cTcpioConnection::Attach(WINSOCK::SOCKET s)
{
    // Close runs first so the old socket is gone before its streams are cleared; it is virtual, so
    // a derived close also runs.
    Close();
    ResetStreams();
    socket_ = s;
    connected_ = (s != WINSOCK::INVALID_SOCKET) ? 1 : 0;
}

void cTcpioConnection::Send(const cPacket& packet)
{
    // The length must fit the one frame byte that Queue writes, and a zero length would leave no
    // type byte.
    if (packet.Overflowed() || packet.length_ == 0 || packet.length_ > cPacket::kMaxLength) {
        PROCESSING::LogLine(__FILE__, __LINE__,
                            "Packet of type " + std::to_string(packet.data_[0]) +
                            " not sent: it does not fit in 255 bytes", 0);
        return;
    }
    outgoing_.push_back(packet);
}

DWORD cTcpioConnection::Feed(const BYTE* bytes, DWORD count)
{
    // Bytes beyond the free room are dropped; the return value tells the caller how many were
    // kept.
    const DWORD room = kBufferSize - fill_;
    if (count > room)
        count = room;
    std::memcpy(recvbuffer_.get() + fill_, bytes, count);
    fill_ += count;
    return count;
}

DWORD cTcpioConnection::Receive(DWORD most)
{
    DWORD room = kBufferSize - fill_;
    if (most < room)
        room = most;
    // With no room, recv is never called with a zero length, whose result of 0 would read as the
    // peer closing.
    if (room == 0 || socket_ == WINSOCK::INVALID_SOCKET)
        return 0;
    const int n = WINSOCK::recv(socket_, reinterpret_cast<char*>(recvbuffer_.get() + fill_),
                                static_cast<int>(room), 0);
    if (n > 0) {
        fill_ += static_cast<DWORD>(n);
        return static_cast<DWORD>(n);
    }
    if (n < 0) {
        const int err = WINSOCK::WSAGetLastError();
        if (err == WINSOCK::WSAEWOULDBLOCK || err == WINSOCK::WSAEINTR)
            return 0;
        PROCESSING::LogLine(__FILE__, __LINE__, "Connection receive failed", static_cast<DWORD>(err));
    } else {
        // The peer closed its end; everything it sent before has been read.
        PROCESSING::LogLine(__FILE__, __LINE__, "Connection closed by the server", 0);
    }
    Close();
    return 0;
}

void cTcpioConnection::Split()
{
    BYTE* buffer = recvbuffer_.get();
    DWORD pos = 0;
    // A frame is whole when more bytes remain than its length byte says: with fill_ 10, pos 0 and
    // length 9 it is complete, but length 10 waits.
    while (pos < fill_ && fill_ - pos > buffer[pos]) {
        const DWORD length = buffer[pos];
        if (length == 0) {
            // No type byte: nothing could handle it.
            PROCESSING::LogLine(__FILE__, __LINE__, "Empty packet dropped", 0);
        } else {
            if (spare_.empty())
                incoming_.emplace_back();
            else
                incoming_.splice(incoming_.end(), spare_, spare_.begin());
            // The length comes from one byte, so it is at most 255 and Fill never refuses it.
            incoming_.back().Fill(buffer + pos + 1, length);
        }
        pos += length + 1;
    }
    // An incomplete tail moves to the front so the next receive appends after it.
    if (pos == fill_) {
        fill_ = 0;
    } else if (pos > 0) {
        std::memmove(buffer, buffer + pos, fill_ - pos);
        fill_ -= pos;
    }
}

void cTcpioConnection::Recycle(std::list<cPacket>& done)
{
    if (done.empty())
        return;
    // Enough for the packets of one poll's worth of movements; beyond that
    // they are freed.
    if (spare_.size() < kSpareNodes)
        spare_.splice(spare_.end(), done, done.begin());
    else
        done.pop_front();
}

void cTcpioConnection::Queue()
{
    BYTE* ring = sendring_.get();
    while (!outgoing_.empty()) {
        const cPacket& packet = outgoing_.front();
        const DWORD length = packet.length_;
        // The frame needs length + 1 bytes, and strictly more than that must be free, so one
        // position always stays unused.
        if (free_ <= length + 1)
            return;
        ring[write_++] = static_cast<BYTE>(length);
        // Once wrapped, the copy stays contiguous; otherwise a frame reaching the ring's end is
        // split in two.
        if (wrapped_ || length < kRingCapacity - write_) {
            std::memcpy(ring + write_, packet.data_, length);
            write_ += length;
        } else {
            // With write_ 2041 and length 10, 6 bytes fill positions 2041 to 2046, 4 go to the
            // start, and write_ becomes 4.
            const DWORD first = kRingCapacity - write_;
            std::memcpy(ring + write_, packet.data_, first);
            wrapped_ = 1;
            std::memcpy(ring, packet.data_ + first, length - first);
            write_ = length - first;
        }
        free_ -= length + 1;
        outgoing_.pop_front();
    }
}

void cTcpioConnection::Flush()
{
    if (socket_ == WINSOCK::INVALID_SOCKET)
        return;
    DWORD count;
    // One piece per call: a wrapped ring sends its tail first, and only once read_ reaches the end
    // does it unwrap for the front.
    if (!wrapped_) {
        count = write_ - read_;
    } else if (read_ != kRingCapacity) {
        count = kRingCapacity - read_;
    } else {
        wrapped_ = 0;
        read_ = 0;
        count = write_;
    }
    if (count == 0)
        return;
    const int n = WINSOCK::send(socket_, reinterpret_cast<const char*>(sendring_.get() + read_),
                                static_cast<int>(count), 0);
    // A partial send advances read_ by what went out; the rest stays for the next Flush.
    if (n >= 0) {
        free_ += static_cast<DWORD>(n);
        read_ += static_cast<DWORD>(n);
        return;
    }
    const int err = WINSOCK::WSAGetLastError();
    // The socket buffer is full: the piece goes out on a later poll; the
    // frame loop never waits for it.
    if (err == WINSOCK::WSAEWOULDBLOCK || err == WINSOCK::WSAEINTR)
        return;
    PROCESSING::LogLine(__FILE__, __LINE__, "Connection send failed", static_cast<DWORD>(err));
    Close();
}

} // namespace NETWORK
