// The client's receive path under a busy server: its real connection reads
// ships' movement records (87 bytes a frame, as the server sends them) over
// loopback from a peer thread.
//
// BM_ReceiveAgainstBareRecv: the same bytes, sent by the peer and waiting
// in the socket, drained once by the client's PollRead (receive, cut, hand
// every packet to the parser) and once by a bare recv loop into a buffer of
// the same 2048 bytes, alternately in each iteration. Counters: packets per
// second of each, and their ratio (the bare loop's bytes counted in the
// same packets).
//
// BM_FollowShipsAt60/N: the peer sends N ships' movements every 0.25 s (all
// at once, as the local test server does) while the client polls once per
// 1/60 s frame for two seconds. Counters: backlog (bytes sent but not yet
// taken at the end; 0 means the client follows), followed (1 or 0), and the
// mean wall time of one poll in milliseconds.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>
#include "Client/network/n_clientconnection.h"
#include "Shared/math/m_movementstate.h"
#include "Shared/network/n_packet.h"
#include "Shared/network/n_packetparser.h"
#include "platform/winsock/ws_winsock.h"

namespace {

using Clock = std::chrono::steady_clock;

const DWORD kFrameBytes = 87;   // length byte, type, sub-type, id, record, time

class cCounter : public NETWORK::cPacketParselet
{
public:
    void Process(BYTE, NETWORK::cClientConnection*, NETWORK::cPacket* packet) override
    {
        ++packets_;
        bytes_ += packet->length_ + 1;
    }
    size_t packets_ = 0;
    size_t bytes_ = 0;
};

// One period of n ships' movements, framed.
std::vector<BYTE> Movements(DWORD n)
{
    std::vector<BYTE> out;
    out.reserve(static_cast<size_t>(n) * kFrameBytes);
    for (DWORD i = 0; i < n; ++i) {
        MATH::sMovementState m{};
        m.position = MATH::cVector3(static_cast<float>(i), 4.0f, 400.0f);
        m.orientation = MATH::cQuaternion(1.0f, 0.0f, 0.0f, 0.0f);
        m.velocity = MATH::cVector3(1.0f, 0.0f, 2.0f);
        NETWORK::cPacket p(2);
        p.AppendByte(0);
        p.AppendInt(101 + i);
        p.AppendMovement(m);
        p.AppendInt(70000 + i);
        out.push_back(static_cast<BYTE>(p.length_));
        out.insert(out.end(), p.data_, p.data_ + p.length_);
    }
    return out;
}

void SendAll(WINSOCK::SOCKET s, const BYTE* bytes, size_t count)
{
    while (count > 0) {
        const int n = WINSOCK::send(s, reinterpret_cast<const char*>(bytes), static_cast<int>(count), 0);
        if (n <= 0)
            return;
        bytes += n;
        count -= static_cast<size_t>(n);
    }
}

// A listener on 127.0.0.1 and the peer ends of the connections made to it.
class cLoopback
{
public:
    cLoopback()
    {
        WINSOCK::WSADATA data;
        WINSOCK::WSAStartup(0x0101, &data);
        listener_ = WINSOCK::socket(WINSOCK::AF_INET, WINSOCK::SOCK_STREAM, WINSOCK::IPPROTO_TCP);
        WINSOCK::sockaddr_in at{};
        at.sin_family = WINSOCK::AF_INET;
        at.sin_addr.s_addr = WINSOCK::htonl(WINSOCK::INADDR_LOOPBACK);
        int len = sizeof at;
        WINSOCK::bind(listener_, reinterpret_cast<WINSOCK::sockaddr*>(&at), sizeof at);
        WINSOCK::listen(listener_, 4);
        WINSOCK::getsockname(listener_, reinterpret_cast<WINSOCK::sockaddr*>(&at), &len);
        address_ = at;
    }
    ~cLoopback()
    {
        WINSOCK::closesocket(listener_);
        WINSOCK::WSACleanup();
    }
    WORD Port() const { return WINSOCK::ntohs(address_.sin_port); }
    // A bare non-blocking socket connected to the listener.
    WINSOCK::SOCKET Dial() const
    {
        const WINSOCK::SOCKET s = WINSOCK::socket(WINSOCK::AF_INET, WINSOCK::SOCK_STREAM, WINSOCK::IPPROTO_TCP);
        WINSOCK::connect(s, reinterpret_cast<const WINSOCK::sockaddr*>(&address_), sizeof address_);
        WINSOCK::u_long on = 1;
        WINSOCK::ioctlsocket(s, WINSOCK::FIONBIO, &on);
        return s;
    }
    WINSOCK::SOCKET Accept() { return WINSOCK::accept(listener_, nullptr, nullptr); }

private:
    WINSOCK::SOCKET listener_;
    WINSOCK::sockaddr_in address_;
};

// The client's real connection to the loopback listener, its parser
// counting the movements, and the peer's end.
struct cClientSide {
    cClientSide() : counter(new cCounter()), parser(nullptr), client(&parser)
    {
        parser.AddParselet(counter, 2);
        client.Connect("127.0.0.1", link.Port());
        peer = link.Accept();
    }
    ~cClientSide()
    {
        if (peer != WINSOCK::INVALID_SOCKET)
            WINSOCK::closesocket(peer);
    }
    bool Up() const { return client.connected_ && peer != WINSOCK::INVALID_SOCKET; }

    cLoopback link;
    cCounter* counter;   // owned by the parser
    NETWORK::cPacketParser parser;
    NETWORK::cClientConnection client;
    WINSOCK::SOCKET peer = WINSOCK::INVALID_SOCKET;
};

void BM_ReceiveAgainstBareRecv(benchmark::State& state)
{
    // 700 ships' movements, 60.9 kB: what a poll takes in one go. The peer
    // has sent them all before either side starts reading.
    const std::vector<BYTE> stream = Movements(700);
    const size_t packets = stream.size() / kFrameBytes;

    cClientSide side;
    cLoopback& link = side.link;
    cCounter* counter = side.counter;
    NETWORK::cClientConnection& client = side.client;
    const WINSOCK::SOCKET clientpeer = side.peer;
    const WINSOCK::SOCKET bare = link.Dial();
    const WINSOCK::SOCKET barepeer = link.Accept();
    if (!side.Up() || barepeer == WINSOCK::INVALID_SOCKET) {
        state.SkipWithError("no loopback connection");
        return;
    }

    double clientseconds = 0.0;
    double bareseconds = 0.0;
    std::vector<char> buffer(NETWORK::cTcpioConnection::kBufferSize);
    for (auto _ : state) {
        // The client's path: polls until every packet has reached the parser.
        std::thread(SendAll, clientpeer, stream.data(), stream.size()).join();
        const size_t before = counter->packets_;
        Clock::time_point start = Clock::now();
        while (counter->packets_ - before < packets && client.connected_)
            client.PollRead();
        clientseconds += std::chrono::duration<double>(Clock::now() - start).count();

        // The bare loop over the same bytes.
        std::thread(SendAll, barepeer, stream.data(), stream.size()).join();
        start = Clock::now();
        size_t read = 0;
        while (read < stream.size()) {
            const int n = WINSOCK::recv(bare, buffer.data(), static_cast<int>(buffer.size()), 0);
            if (n > 0)
                read += static_cast<size_t>(n);
            else if (n == 0)
                break;
        }
        bareseconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    const double total = static_cast<double>(packets) * static_cast<double>(state.iterations());
    const double clientrate = total / clientseconds;
    const double barerate = total / bareseconds;
    state.counters["client_packets_per_s"] = clientrate;
    state.counters["bare_packets_per_s"] = barerate;
    state.counters["ratio"] = clientrate / barerate;
    // Each ship sends four movements a second.
    state.counters["ships_by_throughput"] = clientrate / 4.0;
    state.SetItemsProcessed(static_cast<int64_t>(total));
    WINSOCK::closesocket(bare);
    WINSOCK::closesocket(barepeer);
}
BENCHMARK(BM_ReceiveAgainstBareRecv)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FollowShipsAt60(benchmark::State& state)
{
    const DWORD ships = static_cast<DWORD>(state.range(0));
    const std::vector<BYTE> period = Movements(ships);
    const auto frame = std::chrono::microseconds(16667);
    const int frames = 120;

    cClientSide side;
    cCounter* counter = side.counter;
    NETWORK::cClientConnection& client = side.client;
    const WINSOCK::SOCKET peer = side.peer;
    if (!side.Up()) {
        state.SkipWithError("no loopback connection");
        return;
    }

    size_t backlog = 0;
    double pollseconds = 0.0;
    for (auto _ : state) {
        const size_t before = counter->bytes_;
        const Clock::time_point start = Clock::now();
        // Every 0.25 s all ships' movements at once, as the test server sends
        // them; the last burst a quarter second before the end.
        std::thread server([&] {
            for (int burst = 0; burst < 8; ++burst) {
                std::this_thread::sleep_until(start + std::chrono::milliseconds(250 * burst));
                SendAll(peer, period.data(), period.size());
            }
        });
        for (int f = 0; f < frames; ++f) {
            const Clock::time_point polled = Clock::now();
            client.PollRead();
            pollseconds += std::chrono::duration<double>(Clock::now() - polled).count();
            std::this_thread::sleep_until(start + frame * (f + 1));
        }
        // Every burst was due a quarter second ago or more.
        const size_t due = 8 * period.size();
        backlog = due - (counter->bytes_ - before);
        // Whatever is left is taken before the next round; the peer may be
        // waiting for room to send it.
        while (counter->bytes_ - before < due && client.connected_)
            client.PollRead();
        server.join();
    }
    state.counters["backlog_bytes"] = static_cast<double>(backlog);
    state.counters["followed"] = backlog == 0 ? 1.0 : 0.0;
    state.counters["poll_ms"] = 1000.0 * pollseconds / (static_cast<double>(frames) * state.iterations());
}
BENCHMARK(BM_FollowShipsAt60)->Arg(1000)->Arg(5000)->Arg(7500)->Arg(10000)->Iterations(2)->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
