// A poll drains what the server has sent, in receives of at most one
// buffer, until its time is spent or its byte cap reached; frames cut
// anywhere by the stream still come out whole. The poll's clock is the
// test's own: it stands still unless a test moves it, or packets take time
// to handle.
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include "Client/network/n_clientconnection.h"
#include "Shared/network/n_packetparser.h"
#include "t_netutil.h"

using NETTEST::Bytes;
using NETTEST::Frames;
using NETWORK::cClientConnection;
using NETWORK::cTcpioConnection;

namespace {

// Counts what the parser hands over and checks the order: each packet
// carries its running number in bytes 1 to 4.
// Handling a packet moves the poll's clock on by `cost`.
class cSequence : public NETWORK::cPacketParselet
{
public:
    void Process(BYTE, cClientConnection*, NETWORK::cPacket* packet) override
    {
        DWORD n = packet->data_[1] | packet->data_[2] << 8 | packet->data_[3] << 16 | DWORD(packet->data_[4]) << 24;
        if (n != count_)
            ++outoforder_;
        ++count_;
        bytes_ += packet->length_ + 1;
        if (clock)
            *clock += cost;
    }
    DWORD count_ = 0;
    DWORD outoforder_ = 0;
    DWORD bytes_ = 0;
    double* clock = nullptr;
    double cost = 0.0;
};

// `count` frames of `size` bytes (length byte included), numbered from `first`.
Bytes Numbered(DWORD first, DWORD count, DWORD size)
{
    Bytes out;
    out.reserve(count * size);
    for (DWORD i = first; i < first + count; ++i) {
        out.push_back(static_cast<BYTE>(size - 1));
        out.push_back(7);
        for (int b = 0; b < 4; ++b)
            out.push_back(static_cast<BYTE>(i >> (8 * b)));
        for (DWORD k = 6; k < size; ++k)
            out.push_back(static_cast<BYTE>(i + k));
    }
    return out;
}

struct ReceiveDrainTest : ::testing::Test
{
    void SetUp() override
    {
        parser_.AddParselet(sequence_, 7);
        sequence_->clock = &clock_;
        client_.pollclock_ = [this] { return clock_; };
        client_.Connect("127.0.0.1", listener_.Port());
        ASSERT_EQ(client_.connected_, 1);
        peer_ = listener_.Accept();
        ASSERT_NE(peer_, WINSOCK::INVALID_SOCKET);
    }
    void TearDown() override
    {
        if (sender_.joinable())
            sender_.join();
        client_.Close();
        if (peer_ != WINSOCK::INVALID_SOCKET)
            WINSOCK::closesocket(peer_);
    }

    // Waits (bounded) until the client's socket holds at least `bytes`
    // unread bytes, looking without taking them.
    bool Waiting(size_t bytes)
    {
        static char scratch[1 << 18];
        for (int i = 0; i < 2000; ++i) {
            const int n = WINSOCK::recv(client_.socket_, scratch, sizeof scratch, 0x2 /* MSG_PEEK */);
            if (n >= static_cast<int>(bytes))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    // Bytes taken from the socket so far: handed over, cut and waiting for
    // the parser, or still in the receive buffer.
    DWORD Taken()
    {
        DWORD waiting = 0;
        for (const NETWORK::cPacket& p : client_.incoming_)
            waiting += p.length_ + 1;
        return sequence_->bytes_ + waiting + client_.ReceiveFill();
    }

    NETTEST::cListener listener_;
    NETWORK::cPacketParser parser_{nullptr};
    cSequence* sequence_ = new cSequence();   // owned by the parser
    cClientConnection client_{&parser_};
    WINSOCK::SOCKET peer_ = WINSOCK::INVALID_SOCKET;
    std::thread sender_;
    // The poll's clock.
    double clock_ = 0.0;
};

} // namespace

TEST_F(ReceiveDrainTest, ManySmallFramesBeyondTheBufferComeInOnePoll)
{
    // Seven-byte frames (keep-alive sized), ten buffers' worth; the last
    // case ends exactly at a buffer's end, so the poll's last receive finds
    // nothing and must not wait for more.
    for (DWORD count : {3000u, 2048u}) {
        SCOPED_TRACE(count);
        const DWORD before = sequence_->count_;
        const Bytes stream = Numbered(before, count, count == 2048u ? 8 : 7);
        ASSERT_GE(stream.size(), 8 * cTcpioConnection::kBufferSize);
        NETTEST::SendAll(peer_, stream);
        ASSERT_TRUE(Waiting(stream.size()));
        client_.PollRead();
        EXPECT_EQ(sequence_->count_ - before, count);
        EXPECT_EQ(client_.ReceiveFill(), 0u);
        EXPECT_EQ(sequence_->outoforder_, 0u);
        EXPECT_EQ(client_.connected_, 1);
    }
}

namespace {

// Polls until the whole stream has come in, each poll's bytes (those of the
// packets handed over plus those left waiting in the buffer) checked
// against `bound`; the largest is returned.
DWORD PollAll(ReceiveDrainTest& t, DWORD streamsize, DWORD bound, DWORD* polls)
{
    DWORD taken = 0;
    DWORD largest = 0;
    *polls = 0;
    for (int i = 0; i < 20000 && taken < streamsize; ++i) {
        const DWORD before = t.Taken();
        t.client_.PollRead();
        const DWORD now = t.Taken();
        EXPECT_LE(now - before, bound);
        if (now > before)
            ++*polls;
        largest = std::max(largest, now - before);
        taken = now;
        if (now == before)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(taken, streamsize);
    return largest;
}

// The whole stream is sent before the first poll (on another thread, so
// that polls make room should the kernel not take it all at once).
void SendBeforePolling(ReceiveDrainTest& t, const Bytes& stream)
{
    std::atomic<bool> sent{false};
    t.sender_ = std::thread([&t, &stream, &sent] {
        NETTEST::SendAll(t.peer_, stream);
        sent = true;
    });
    for (int i = 0; i < 2000 && !sent; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

} // namespace

TEST_F(ReceiveDrainTest, OnePollTakesNoMoreThanItsCap)
{
    client_.pollreadcap_ = 65536;
    const DWORD frames = 160000 / 7;
    const Bytes stream = Numbered(0, frames, 7);
    SendBeforePolling(*this, stream);
    DWORD polls = 0;
    const DWORD largest = PollAll(*this, DWORD(stream.size()), client_.pollreadcap_, &polls);
    EXPECT_EQ(sequence_->count_, frames);
    EXPECT_EQ(sequence_->outoforder_, 0u);
    EXPECT_GE(polls, 3u);
    sender_.join();
    // Everything was sent before the first poll: the polls drain up to the
    // cap exactly, so no frame waits longer than it must.
    EXPECT_EQ(largest, client_.pollreadcap_);
}

TEST_F(ReceiveDrainTest, OnePollStopsOnceItsTimeIsSpent)
{
    // Every packet takes 1.5 ms to handle: a poll hands packets over until
    // its budget is spent, and no further, however much is waiting below the
    // byte cap; what it had no time for waits, in order and within one
    // buffer's worth, and goes first at the next poll. A packet that alone
    // outlasts the budget (a planet is made when it is announced) is the
    // last of its poll.
    for (double cost : {0.0015, 0.3}) {
        SCOPED_TRACE(cost);
        sequence_->cost = cost;
        const DWORD each = DWORD(std::ceil(cClientConnection::kPollReadBudget / cost));
        const DWORD first = sequence_->count_;
        const DWORD frames = cost < 0.01 ? 30000 / 7 : 20;
        const Bytes stream = Numbered(first, frames, 7);
        NETTEST::SendAll(peer_, stream);
        ASSERT_TRUE(Waiting(stream.size()));
        const DWORD before = Taken();
        for (int i = 0; i < 20000 && sequence_->count_ - first < frames; ++i) {
            const DWORD handled = sequence_->count_;
            client_.PollRead();
            EXPECT_EQ(sequence_->count_ - handled, std::min(each, frames - (handled - first)));
            EXPECT_LE(client_.incoming_.size(), cTcpioConnection::kBufferSize / 7);
        }
        EXPECT_EQ(sequence_->count_ - first, frames);
        EXPECT_EQ(Taken() - before, DWORD(stream.size()));
        EXPECT_TRUE(client_.incoming_.empty());
    }
    EXPECT_EQ(sequence_->outoforder_, 0u);
}

TEST_F(ReceiveDrainTest, APollAfterASlowFrameTakesAShareOfItUpToTheLargestBudget)
{
    // Packets of 1.5 ms again. After a slow frame a poll may spend a share
    // of that frame's time (more than the least budget); after a hitch of
    // seconds, never more than the largest budget.
    sequence_->cost = 0.0015;
    auto Packets = [this](double budget) { return DWORD(std::ceil(budget / sequence_->cost)); };
    const DWORD frames = 20000 / 7;
    const Bytes stream = Numbered(0, frames, 7);
    NETTEST::SendAll(peer_, stream);
    ASSERT_TRUE(Waiting(stream.size()));
    auto Poll = [this] {
        const DWORD before = sequence_->count_;
        client_.PollRead();
        return sequence_->count_ - before;
    };
    EXPECT_EQ(Poll(), Packets(cClientConnection::kPollReadBudget));
    clock_ += 0.12;
    const DWORD slow = Poll();
    EXPECT_GT(slow, Packets(cClientConnection::kPollReadBudget));
    clock_ += 10.0;
    const DWORD hitch = Poll();
    EXPECT_GT(hitch, slow);
    EXPECT_EQ(hitch, Packets(cClientConnection::kPollReadMaxBudget));
    for (int i = 0; i < 20000 && sequence_->count_ < frames; ++i)
        client_.PollRead();
    EXPECT_EQ(sequence_->count_, frames);
    EXPECT_EQ(sequence_->outoforder_, 0u);
}

TEST_F(ReceiveDrainTest, AFrameCutAtEveryByteArrivesWhole)
{
    // A movement-sized frame after a partial one, cut at every position
    // across two sends.
    for (size_t cut = 1; cut < 88; ++cut) {
        SCOPED_TRACE(cut);
        const DWORD before = sequence_->count_;
        Bytes f = Numbered(before, 1, 88);
        NETTEST::SendAll(peer_, Bytes(f.begin(), f.begin() + cut));
        for (int i = 0; i < 1000 && client_.ReceiveFill() < cut; ++i) {
            client_.PollRead();
            if (client_.ReceiveFill() < cut)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        ASSERT_EQ(client_.ReceiveFill(), cut);
        EXPECT_EQ(sequence_->count_, before);
        NETTEST::SendAll(peer_, Bytes(f.begin() + cut, f.end()));
        for (int i = 0; i < 1000 && sequence_->count_ == before; ++i) {
            client_.PollRead();
            if (sequence_->count_ == before)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        EXPECT_EQ(sequence_->count_, before + 1);
        EXPECT_EQ(client_.ReceiveFill(), 0u);
    }
    EXPECT_EQ(sequence_->outoforder_, 0u);
}

TEST_F(ReceiveDrainTest, APollWithNothingToReadReturnsAtOnce)
{
    // A receive that waited would hang here: the peer sends nothing.
    for (int i = 0; i < 1000; ++i)
        client_.PollRead();
    EXPECT_EQ(sequence_->count_, 0u);
    EXPECT_EQ(client_.connected_, 1);

    // The packets before a close are all handed over, then the close is
    // seen in the same poll (two whole buffers, then the end of the stream).
    const Bytes stream = Numbered(0, 512, 8);
    NETTEST::SendAll(peer_, stream);
    WINSOCK::closesocket(peer_);
    peer_ = WINSOCK::INVALID_SOCKET;
    ASSERT_TRUE(Waiting(stream.size()));
    client_.PollRead();
    EXPECT_EQ(sequence_->count_, 512u);
    EXPECT_EQ(client_.connected_, 0);
}
