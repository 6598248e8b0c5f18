#pragma once
// The game's connection to the server: connects by host name, and is polled
// once per frame (and per launcher step) without ever waiting.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include "Shared/network/n_tcpioconnection.h"

namespace NETWORK {

class cHostLookup;
class cPacketParser;

class cClientConnection : public cTcpioConnection
{
public:
    // parser is not owned; it receives every packet cut from the stream.
    // Null leaves received packets in the incoming list.
    explicit cClientConnection(cPacketParser* parser);
    ~cClientConnection() override;

    enum eConnect { CONNECT_PENDING, CONNECT_DONE, CONNECT_FAILED };

    // Starts a connect that never keeps the caller waiting: a host name is
    // looked up on a helper thread (a numeric address needs none), and the
    // socket connects without blocking. PollConnect tells how it goes: the
    // attempt lasts until the server answers or the system gives it up (or
    // Close drops it). Whatever was buffered for an earlier connection is
    // dropped first.
    void BeginConnect(const char* host, WORD port);
    // Where the started connect is, waiting at most waitms for it to move
    // on. DONE and FAILED are told once; afterwards, and with no connect
    // started, the result is DONE while connected, else FAILED.
    eConnect PollConnect(int waitms = 0);
    // True from BeginConnect until PollConnect has told the outcome.
    bool Connecting() const { return connectstate_ != CONNECTSTATE_IDLE; }

    // BeginConnect, then waits for the outcome; the caller tests connected_
    // afterwards.
    void Connect(const char* host, WORD port);
    void Connect(const std::string& host, WORD port) { Connect(host.c_str(), port); }
    // Also abandons a connect under way.
    void Close() override;

    // What one PollRead may take from the socket: it receives and parses
    // while the socket has more, until its time budget is spent (read on
    // pollclock_) or pollreadcap_ bytes have come in. The budget is a share
    // of the time since the previous poll, so a slow frame leaves a longer
    // stream to take and more time to take it: a busy server's stream is
    // followed at any frame rate while parsing can keep up, and no poll
    // holds a frame up for long.
    static constexpr double kPollReadShare = 0.25;
    static constexpr double kPollReadBudget = 0.004;      // seconds, at least
    static constexpr double kPollReadMaxBudget = 0.05;    // seconds, at most
    static constexpr DWORD kPollReadCap = 1u << 20;

    // PollRead, then PollWrite. Harmless while nothing is connected.
    void Poll();
    // First the packets an earlier poll had no time for, in order. Then,
    // with the list empty and the socket readable: receive and cut, handing
    // every whole packet to the parser, again and again while the socket
    // has more, within the budget and the cap above. The socket is
    // non-blocking, so a receive never waits.
    void PollRead();
    // While a PollRead runs, whether its time budget is spent; never outside
    // one, and after every packet while HandleArrived runs. The parser asks
    // after each packet, so a packet whose handling takes long (a planet is
    // generated when it is announced) leaves the ones behind it, still in
    // order, to the next poll instead of holding one frame up for all of
    // them.
    bool PollTimeSpent() const;
    // Frame and send when writable.
    void PollWrite();
    // Receives and handles, in order and one packet at a time, what has
    // already arrived: the packets an earlier poll had no time for, then
    // what the socket holds (at most pollreadcap_ bytes), until `enough`
    // holds or nothing is left. No time budget: the frame loop calls it
    // before it gives the server up for silence, when a long frame (the
    // second start-up stage runs inside one) has left the server's
    // keep-alives unread.
    void HandleArrived(const std::function<bool()>& enough);
    // Packets cut from the stream that the parser has not had yet (an
    // earlier poll's time budget ran out). They stay listed when the
    // connection closes, and the next PollRead hands them on all the same.
    bool PacketsWaiting() const { return parser_ && !incoming_.empty(); }

    // True once a Connect has succeeded, even after the connection closed:
    // the frame loop's keep-alive time-out only applies to a game that had a
    // server.
    bool EverConnected() const { return everconnected_; }

    WINSOCK::fd_set watched_;
    WINSOCK::fd_set readset_;
    WINSOCK::fd_set writeset_;
    cPacketParser* parser_;
    // Bytes one PollRead takes at most, and the clock (seconds) its time
    // budget is measured on: tests set their own.
    DWORD pollreadcap_ = kPollReadCap;
    std::function<double()> pollclock_ = [] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
    // Seconds since the last keep-alive from the server; the frame loop adds
    // each frame's time and ends the game above 30.
    float idleseconds_;

private:
    enum eConnectState { CONNECTSTATE_IDLE, CONNECTSTATE_LOOKUP, CONNECTSTATE_CONNECT, CONNECTSTATE_FAILED };

    // Opens the non-blocking socket and starts its connect to the address
    // (network byte order).
    void StartSocket(DWORD address);
    // Logs why (followed by host and port) and drops the attempt.
    eConnect ConnectFailed(const std::string& why, int error);
    // Drops a look-up or a connect under way.
    void Abandon();

    // PollRead's receive-and-cut rounds on a readable socket, from the
    // poll's start for at most budget seconds.
    void Drain(double start, double budget);
    // When the previous PollRead began, on pollclock_; negative before the
    // first.
    double lastpoll_ = -1.0;
    // When the running PollRead's budget ends, on pollclock_; negative
    // outside a poll.
    double pollend_ = -1.0;
    // While HandleArrived runs: the parser hands on one packet per call.
    bool onebyone_ = false;

    bool everconnected_;
    eConnectState connectstate_;
    std::unique_ptr<cHostLookup> lookup_;
    WINSOCK::SOCKET pending_;
    std::string host_;
    WORD port_;
};

} // namespace NETWORK
