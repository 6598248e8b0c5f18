/*
 * Tests the client's framed TCP streams: cutting received bytes into packets, the outgoing ring
 * and its wrap, queuing when the ring is full, and connecting, closing and reconnecting over a
 * loopback socket. Packet builds raw packet bytes, ToSend turns them into a cPacket, and Frames
 * gives the bytes expected on the wire, one length byte per packet. On the send side Send puts a
 * packet in outgoing_, Queue moves what fits into the ring and Flush writes one contiguous piece.
 * On the receive side Feed and Split turn bytes into whole packets in incoming_, which Drain
 * empties.
 */
#include <gtest/gtest.h>
#include <chrono>
#include <thread>
#include "Client/network/n_clientconnection.h"
#include "t_netutil.h"

using NETTEST::Bytes;
using NETTEST::Frames;
using NETWORK::cClientConnection;
using NETWORK::cPacket;
using NETWORK::cTcpioConnection;

namespace {

// The size includes the type byte; the rest count up from seed and wrap past 255, so Packet(2, 5,
// 10) is {2, 11, 12, 13, 14}.
Bytes Packet(BYTE type, DWORD size, BYTE seed = 0)
{
    Bytes p(size);
    p[0] = type;
    for (DWORD i = 1; i < size; ++i)
        p[i] = static_cast<BYTE>(seed + i);
    return p;
}

std::vector<Bytes> Drain(cTcpioConnection& c)
{
    std::vector<Bytes> out;
    // Copies each packet's bytes and clears the list, so each call sees only packets split since
    // the last one.
    for (const cPacket& p : c.incoming_)
        out.emplace_back(p.data_, p.data_ + p.length_);
    c.incoming_.clear();
    return out;
}

cPacket ToSend(const Bytes& bytes)
{
    // The first byte becomes the packet type and the rest its body, so the wire bytes can be
    // compared with Frames of the same Packet bytes.
    cPacket p(bytes[0]);
    p.AppendBytes(bytes.data() + 1, static_cast<DWORD>(bytes.size() - 1));
    return p;
}

// Polls the client until the peer has read `want` bytes or time runs out.
Bytes PumpTo(cClientConnection& client, WINSOCK::SOCKET peer, size_t want)
{
    Bytes got;
    // The round count bounds the wait; whatever arrived is returned even if short, so a comparison
    // shows how much went missing.
    for (int i = 0; i < 2000 && got.size() < want; ++i) {
        client.Poll();
        Bytes more = NETTEST::ReadSome(peer, 1);
        got.insert(got.end(), more.begin(), more.end());
    }
    return got;
}

// Reads what the peer receives until `want` bytes came or time runs out.
Bytes ReadCount(WINSOCK::SOCKET peer, size_t want)
{
    Bytes got;
    for (int i = 0; i < 20 && got.size() < want; ++i) {
        // Asks for no more than is still wanted, so bytes of a later piece stay in the socket for
        // the next call.
        const Bytes more = NETTEST::ReadSome(peer, 50, static_cast<int>(want - got.size()));
        got.insert(got.end(), more.begin(), more.end());
    }
    return got;
}

// Polls the client until done() or time runs out.
template <class F>
void PumpUntil(cClientConnection& client, F done)
{
    // Also stops once the client drops the connection, so a test waiting on a closed peer does not
    // run all 500 rounds.
    for (int i = 0; i < 500 && !done() && client.connected_; ++i) {
        client.PollRead();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void PumpIn(cClientConnection& client, size_t packets)
{
    PumpUntil(client, [&] { return client.incoming_.size() >= packets; });
}

} // namespace

TEST(Framing, ReceivedChunksAreCutIntoWholePackets)
{
    // c is 255 bytes, the largest packet, so its frame is 256 bytes with the length byte.
    const Bytes a = Packet(2, 5, 10), b = Packet(3, 1), c = Packet(4, 255, 7);
    struct Case { const char* name; std::vector<Bytes> chunks; std::vector<Bytes> packets; };
    std::vector<Case> cases;

    {   // one byte per receive
        Case k{"byte by byte", {}, {a}};
        for (BYTE x : Frames({a}))
            k.chunks.push_back({x});
        cases.push_back(k);
    }
    {
        const Bytes f = Frames({a});
        cases.push_back({"split right after the length byte", {{f[0]}, Bytes(f.begin() + 1, f.end())}, {a}});
    }
    cases.push_back({"three frames in one receive", {Frames({a, b, c})}, {a, b, c}});
    {
        const Bytes f = Frames({c, a});
        // c's 256-byte frame is cut at 200, so the second receive holds its last 56 bytes and all
        // of a's 6-byte frame.
        cases.push_back({"a 255-byte frame over two receives",
                         {Bytes(f.begin(), f.begin() + 200), Bytes(f.begin() + 200, f.end())}, {c, a}});
    }
    cases.push_back({"a zero-length frame is dropped", {Frames({a, {}, b})}, {a, b}});
    {   // exactly a full buffer of frames: cutting must stop at the end of the data
        // Eight 256-byte frames make 2048 bytes, the buffer size asserted below.
        std::vector<Bytes> eight(8, c);
        cases.push_back({"a full buffer of frames", {Frames(eight)}, eight});
    }
    {   // frames fill 2047 bytes; the last buffer byte is the next frame's length
        // Seven 256-byte frames (1792) and a 255-byte frame fill 2047 bytes; the tail's length
        // byte makes 2048.
        std::vector<Bytes> packets(7, c);
        packets.push_back(Packet(5, 254));
        Bytes first = Frames(packets);
        const Bytes tail = Frames({Packet(6, 3, 1)});
        first.push_back(tail[0]);
        ASSERT_EQ(first.size(), cTcpioConnection::kBufferSize);
        packets.push_back(Packet(6, 3, 1));
        cases.push_back({"a length byte at the end of the buffer", {first, Bytes(tail.begin() + 1, tail.end())},
                         packets});
    }

    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        cTcpioConnection conn;
        std::vector<Bytes> got;
        for (const Bytes& chunk : k.chunks) {
            // Each chunk must be taken whole, and splitting after each receive checks that a
            // partial frame waits for the next one.
            ASSERT_EQ(conn.Feed(chunk.data(), static_cast<DWORD>(chunk.size())), chunk.size());
            conn.Split();
            for (Bytes& p : Drain(conn))
                got.push_back(p);
        }
        EXPECT_EQ(got, k.packets);
        // After the last chunk no bytes may stay behind in the receive buffer.
        EXPECT_EQ(conn.ReceiveFill(), 0u);
    }
}

TEST(Framing, OverlongAndEmptyPacketsAreNotQueued)
{
    cTcpioConnection conn;
    cPacket big(1);
    // 300 characters do not fit in one packet, so it reports overflow.
    big.AppendString(std::string(300, 'x'));
    ASSERT_TRUE(big.Overflowed());
    conn.Send(big);
    conn.Send(cPacket());
    EXPECT_TRUE(conn.outgoing_.empty());
}

class LoopbackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The client is made with nullptr and connects to the loopback listener; the accepted
        // socket is the peer the tests read and write.
        client_.Connect("127.0.0.1", listener_.Port());
        ASSERT_EQ(client_.connected_, 1);
        peer_ = listener_.Accept();
        ASSERT_NE(peer_, WINSOCK::INVALID_SOCKET);
    }
    void TearDown() override
    {
        client_.Close();
        ClosePeer();
    }
    void ClosePeer()
    {
        if (peer_ != WINSOCK::INVALID_SOCKET)
            WINSOCK::closesocket(peer_);
        // Cleared so TearDown or a later Accept never closes the same socket twice.
        peer_ = WINSOCK::INVALID_SOCKET;
    }

    NETTEST::cListener listener_;
    cClientConnection client_{nullptr};
    WINSOCK::SOCKET peer_ = WINSOCK::INVALID_SOCKET;
};

TEST_F(LoopbackTest, RingWrapsAndEverythingArrivesInOrder)
{
    // Sizes chosen so that frames straddle the end of the ring several times.
    std::vector<Bytes> sent;
    bool wrapped = false;
    for (int i = 0; i < 60; ++i) {
        // Sizes run 1 + (i * 97) % 255: 1, 98, 195, 37 and so on, frames one byte longer, so they
        // start at many ring positions.
        const Bytes p = Packet(static_cast<BYTE>(i), static_cast<DWORD>(1 + (i * 97) % 255), static_cast<BYTE>(i));
        sent.push_back(p);
        client_.Send(ToSend(p));
        client_.Queue();
        wrapped = wrapped || client_.RingWrapped();
        client_.Flush();
        // After a wrap the bytes past the ring's end are a separate piece, so more Flush calls are
        // needed to send them.
        if (client_.RingWrapped()) {   // the piece after the wrap goes out on a later poll
            wrapped = true;
            client_.Flush();
            client_.Flush();
        }
    }
    const Bytes expected = Frames(sent);
    ASSERT_GT(expected.size(), 3 * cTcpioConnection::kRingCapacity);
    EXPECT_TRUE(wrapped);
    EXPECT_EQ(PumpTo(client_, peer_, expected.size()), expected);
    // Once everything has been read, the ring is empty again.
    EXPECT_EQ(client_.RingFree(), cTcpioConnection::kRingCapacity);
}

TEST_F(LoopbackTest, RingPiecesEndAtTheWrapAndRestartAtZero)
{
    // A frame starting at ring position `start`; each Flush sends one
    // contiguous piece, of the sizes listed.
    struct Case { DWORD start; DWORD size; bool wraps; DWORD write; std::vector<DWORD> pieces; };
    // Ring positions run 0 to 2046; a frame of size + 1 bytes from start ends at start + size + 1
    // taken modulo 2047, so 2000 + 101 = 2101 gives 54, with 47 bytes sent before the wrap. The
    // listed 0 is a second Flush that sends nothing.
    const Case cases[] = {
        {1945, 100, false, 2046, {101}},        // ends on the last used position
        {1946, 100, true, 0, {101, 0}},         // data fills up to 2046 exactly: write wraps to 0
        {2000, 100, true, 54, {47, 54}},        // split around the wrap
        {2046, 10, true, 10, {1, 10}},          // only the length byte before the wrap
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        // A fresh connection starts at ring position 0; filler frames move
        // both indexes to the start position.
        client_.Connect("127.0.0.1", listener_.Port());
        ASSERT_EQ(client_.connected_, 1);
        ClosePeer();
        peer_ = listener_.Accept();
        ASSERT_NE(peer_, WINSOCK::INVALID_SOCKET);
        for (DWORD left = c.start; left > 0;) {
            // For start 1945 this sends nine 200-byte frames and one of 145.
            const DWORD frame = left > 201 ? 200 : left;   // never leaves a 1-byte rest
            client_.Send(ToSend(Packet(1, frame - 1)));
            left -= frame;
        }
        client_.Queue();
        client_.Flush();
        ASSERT_EQ(client_.RingRead(), c.start);
        ASSERT_EQ(client_.RingWrite(), c.start);
        // The filler is read off so the later reads see only the test frame.
        ASSERT_EQ(ReadCount(peer_, c.start).size(), c.start);

        const Bytes p = Packet(7, c.size, 3);
        client_.Send(ToSend(p));
        client_.Queue();
        EXPECT_EQ(client_.RingWrapped(), c.wraps);
        EXPECT_EQ(client_.RingWrite(), c.write);
        EXPECT_EQ(client_.RingFree(), cTcpioConnection::kRingCapacity - (c.size + 1));
        Bytes got;
        for (DWORD piece : c.pieces) {
            client_.Flush();
            const Bytes more = ReadCount(peer_, piece);
            EXPECT_EQ(more.size(), piece);
            got.insert(got.end(), more.begin(), more.end());
        }
        EXPECT_EQ(got, Frames({p}));
        EXPECT_FALSE(client_.RingWrapped());
        EXPECT_EQ(client_.RingRead(), c.write);
        EXPECT_EQ(client_.RingFree(), cTcpioConnection::kRingCapacity);
    }
}

TEST(Framing, AFullSizeFrameNeedsMoreThan256FreeBytes)
{
    struct Case { DWORD used; bool queued; };
    // 1790 used leaves 2047 - 1790 = 257 free bytes and the 256-byte frame goes in; 1791 leaves
    // exactly 256 and the packet stays queued.
    for (const Case c : {Case{1790, true}, Case{1791, false}}) {
        SCOPED_TRACE(c.used);
        cTcpioConnection conn;
        for (DWORD left = c.used; left > 0;) {
            const DWORD frame = left > 201 ? 200 : left;
            conn.Send(ToSend(Packet(1, frame - 1)));
            left -= frame;
        }
        conn.Queue();
        ASSERT_EQ(conn.RingFree(), cTcpioConnection::kRingCapacity - c.used);
        conn.Send(ToSend(Packet(2, 255)));
        conn.Queue();
        EXPECT_EQ(conn.outgoing_.empty(), c.queued);
    }
}

TEST_F(LoopbackTest, FullRingKeepsPacketsQueuedInOrder)
{
    std::vector<Bytes> sent;
    for (int i = 0; i < 12; ++i) {
        sent.push_back(Packet(9, 255, static_cast<BYTE>(i)));
        client_.Send(ToSend(sent.back()));
    }
    client_.Queue();
    // Eight 256-byte frames need 2048 bytes; only seven fit in 2047.
    EXPECT_EQ(client_.outgoing_.size(), 5u);
    EXPECT_EQ(client_.RingFree(), cTcpioConnection::kRingCapacity - 7 * 256);
    // A second Queue without a Flush frees nothing, so the list keeps all five.
    client_.Queue();
    EXPECT_EQ(client_.outgoing_.size(), 5u);

    const Bytes expected = Frames(sent);
    // Polling sends the ring and refills it from the list until all twelve arrive in order.
    EXPECT_EQ(PumpTo(client_, peer_, expected.size()), expected);
    EXPECT_TRUE(client_.outgoing_.empty());
}

TEST_F(LoopbackTest, WritablePollWithNothingQueuedSendsNothing)
{
    client_.PollWrite();
    EXPECT_TRUE(NETTEST::ReadSome(peer_, 20).empty());
}

TEST_F(LoopbackTest, FramesFromThePeerArriveAcrossReceives)
{
    // Two 6-byte packets make 7-byte frames; the first 4 bytes are a length byte and three body
    // bytes, not yet a whole packet.
    const Bytes f = Frames({{0, 2, 1, 0, 0, 0}, {0, 3, 5, 0, 0, 0}});
    NETTEST::SendAll(peer_, Bytes(f.begin(), f.begin() + 4));
    PumpUntil(client_, [&] { return client_.ReceiveFill() == 4 || !client_.incoming_.empty(); });
    EXPECT_TRUE(client_.incoming_.empty());
    EXPECT_EQ(client_.ReceiveFill(), 4u);
    NETTEST::SendAll(peer_, Bytes(f.begin() + 4, f.end()));
    PumpIn(client_, 2);
    EXPECT_EQ(Drain(client_), (std::vector<Bytes>{{0, 2, 1, 0, 0, 0}, {0, 3, 5, 0, 0, 0}}));
}

TEST_F(LoopbackTest, PeerCloseClearsConnected)
{
    ClosePeer();
    // No packet comes, so the pump ends when the client sees the close and drops the connection.
    PumpIn(client_, 1);
    EXPECT_EQ(client_.connected_, 0);
    EXPECT_EQ(client_.socket_, WINSOCK::INVALID_SOCKET);
    // The close also empties the set of sockets the client watches.
    EXPECT_EQ(client_.watched_.fd_count, 0u);
    EXPECT_TRUE(client_.EverConnected());
}

TEST_F(LoopbackTest, SendingToAClosedPeerNeitherKillsNorBlocks)
{
    ClosePeer();
    // Enough data to meet the reset that the closed peer answers with.
    for (int i = 0; i < 200 && client_.connected_; ++i) {
        client_.Send(ToSend(Packet(2, 200)));
        client_.PollWrite();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (int i = 0; i < 200 && client_.connected_; ++i)
        client_.Poll();
    EXPECT_EQ(client_.connected_, 0);
}

TEST_F(LoopbackTest, ReconnectStartsWithCleanStreams)
{
    // A partial frame received and a packet still queued on the old connection.
    NETTEST::SendAll(peer_, {5, 0, 1});
    PumpUntil(client_, [&] { return client_.ReceiveFill() == 3; });
    ASSERT_EQ(client_.ReceiveFill(), 3u);
    client_.Send(ToSend({0, 1, 'o', 'l', 'd', 0}));

    // Connecting again while open must drop the partial frame and the queued packet.
    client_.Connect("127.0.0.1", listener_.Port());
    ASSERT_EQ(client_.connected_, 1);
    ClosePeer();
    peer_ = listener_.Accept();
    ASSERT_NE(peer_, WINSOCK::INVALID_SOCKET);
    EXPECT_EQ(client_.ReceiveFill(), 0u);
    EXPECT_TRUE(client_.outgoing_.empty());

    NETTEST::SendAll(peer_, Frames({{0, 2, 1, 0, 0, 0}}));
    PumpIn(client_, 1);
    EXPECT_EQ(Drain(client_), (std::vector<Bytes>{{0, 2, 1, 0, 0, 0}}));

    client_.Send(ToSend({0, 0, 0, 0, 1, 50}));
    const Bytes version = Frames({{0, 0, 0, 0, 1, 50}});
    EXPECT_EQ(PumpTo(client_, peer_, version.size()), version);
}

TEST(Connection, FailedConnectsLeaveItClosed)
{
    WORD closed_port;
    {
        // The listener closes at the brace, so its port has nothing listening and the connect
        // fails.
        NETTEST::cListener gone;
        closed_port = gone.Port();
    }
    cClientConnection client(nullptr);
    client.Connect("127.0.0.1", closed_port);
    EXPECT_EQ(client.connected_, 0);
    EXPECT_EQ(client.socket_, WINSOCK::INVALID_SOCKET);
    EXPECT_FALSE(client.EverConnected());

    // An empty host name resolves to nothing (and asks no name server).
    client.Connect("", 8008);
    EXPECT_EQ(client.connected_, 0);

    // Polling a connection that never opened is harmless.
    client.Send(ToSend({2, 5}));
    client.Poll();
    EXPECT_EQ(client.connected_, 0);
}

TEST_F(LoopbackTest, PeerThatStopsReadingNeverBlocksThePoll)
{
    // The peer reads nothing: the socket buffers fill, then the ring, then
    // packets wait in the list. A send that waited for the peer would hang
    // here for good.
    const cPacket big = ToSend(Packet(2, 255));
    // The poll cap ends the loop if the list never reaches 50, so a send that stops blocking keeps
    // the test finite.
    for (int polls = 0; client_.outgoing_.size() < 50 && polls < 200000; ++polls) {
        client_.Send(big);
        client_.PollWrite();
    }
    EXPECT_GE(client_.outgoing_.size(), 50u);
    EXPECT_EQ(client_.connected_, 1);
}

TEST(Connection, AHostNameIsLookedUpWithoutBlockingTheCaller)
{
    NETTEST::cListener listener;
    cClientConnection client(nullptr);
    // Returns before the name is resolved; each PollConnect(5) call gives the connect another
    // chance, up to 2000 calls.
    client.BeginConnect("localhost", listener.Port());
    EXPECT_TRUE(client.Connecting());
    EXPECT_EQ(client.connected_, 0);
    cClientConnection::eConnect result = cClientConnection::CONNECT_PENDING;
    for (int i = 0; i < 2000 && result == cClientConnection::CONNECT_PENDING; ++i)
        result = client.PollConnect(5);
    EXPECT_EQ(result, cClientConnection::CONNECT_DONE);
    EXPECT_EQ(client.connected_, 1);
    EXPECT_FALSE(client.Connecting());
    const WINSOCK::SOCKET peer = listener.Accept();
    EXPECT_NE(peer, WINSOCK::INVALID_SOCKET);
    if (peer != WINSOCK::INVALID_SOCKET)
        WINSOCK::closesocket(peer);

    // A look-up dropped half-way leaves nothing behind.
    client.BeginConnect("localhost", listener.Port());
    // Closing during the look-up cancels it, and a later PollConnect reports failure.
    client.Close();
    EXPECT_FALSE(client.Connecting());
    EXPECT_EQ(client.PollConnect(), cClientConnection::CONNECT_FAILED);
}
