#pragma once
// The game's connection to the server: connects by host name, and is polled
// once per frame (and per launcher step) without ever waiting.
#include <string>
#include "Shared/network/n_tcpioconnection.h"

namespace NETWORK {

class cPacketParser;

class cClientConnection : public cTcpioConnection
{
public:
    // parser is not owned; it receives every packet cut from the stream.
    // Null leaves received packets in the incoming list.
    explicit cClientConnection(cPacketParser* parser);
    ~cClientConnection() override;

    // Blocking look-up and connect; the caller tests connected_ afterwards.
    // Whatever was buffered for an earlier connection is dropped first.
    void Connect(const char* host, WORD port);
    void Connect(const std::string& host, WORD port) { Connect(host.c_str(), port); }
    void Close() override;

    // Most bytes one PollRead takes from the socket: a busy server's stream
    // is drained each frame, yet a frame is never held up for long.
    static constexpr DWORD kPollReadBound = 65536;

    // PollRead, then PollWrite. Harmless while nothing is connected.
    void Poll();
    // When readable: receive and cut, handing every whole packet to the
    // parser, again and again while the socket has more, up to
    // kPollReadBound bytes. Then dispatch whatever is left in the incoming
    // list. The socket is non-blocking, so a receive never waits.
    void PollRead();
    // Frame and send when writable.
    void PollWrite();

    // True once a Connect has succeeded, even after the connection closed:
    // the frame loop's keep-alive time-out only applies to a game that had a
    // server.
    bool EverConnected() const { return everconnected_; }

    WINSOCK::fd_set watched_;
    WINSOCK::fd_set readset_;
    WINSOCK::fd_set writeset_;
    cPacketParser* parser_;
    // Seconds since the last keep-alive from the server; the frame loop adds
    // each frame's time and ends the game above 30.
    float idleseconds_;

private:
    // PollRead's receive-and-cut rounds on a readable socket.
    void Drain();

    bool everconnected_;
};

} // namespace NETWORK
