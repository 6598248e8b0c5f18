// A poll drains what the server has sent, in receives of at most one
// buffer, until its time is spent or its byte cap reached; frames cut
// anywhere by the stream still come out whole. The poll's clock is the
// test's own: it stands still unless a test moves it.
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
    }
    DWORD count_ = 0;
    DWORD outoforder_ = 0;
    DWORD bytes_ = 0;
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
        client_.pollclock_ = [this] {
            const double now = clock_;
            clock_ += tick_;
            return now;
        };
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

    NETTEST::cListener listener_;
    NETWORK::cPacketParser parser_{nullptr};
    cSequence* sequence_ = new cSequence();   // owned by the parser
    cClientConnection client_{&parser_};
    WINSOCK::SOCKET peer_ = WINSOCK::INVALID_SOCKET;
    std::thread sender_;
    // The poll's clock, moved on by `tick_` seconds at every reading.
    double clock_ = 0.0;
    double tick_ = 0.0;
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
        const DWORD before = t.sequence_->bytes_ + t.client_.ReceiveFill();
        t.client_.PollRead();
        const DWORD now = t.sequence_->bytes_ + t.client_.ReceiveFill();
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
    // Every receive and parse round takes 1.5 ms on the poll's clock: a
    // poll goes on until its budget is spent, and no further, however much
    // is waiting below the byte cap.
    tick_ = 0.0015;
    const DWORD rounds = DWORD(std::ceil(cClientConnection::kPollReadBudget / tick_));
    const DWORD frames = 160000 / 7;
    const Bytes stream = Numbered(0, frames, 7);
    ASSERT_LT(rounds * cTcpioConnection::kBufferSize, stream.size() / 4);
    SendBeforePolling(*this, stream);
    DWORD polls = 0;
    PollAll(*this, DWORD(stream.size()), rounds * cTcpioConnection::kBufferSize, &polls);
    EXPECT_EQ(sequence_->count_, frames);
    EXPECT_EQ(sequence_->outoforder_, 0u);
    EXPECT_GE(polls, DWORD(stream.size()) / (rounds * cTcpioConnection::kBufferSize));
    sender_.join();
}

TEST_F(ReceiveDrainTest, APollAfterASlowFrameTakesAShareOfItUpToTheLargestBudget)
{
    // Rounds of 1.5 ms on the poll's clock again. After a slow frame a poll
    // may spend a share of that frame's time (more than the least budget);
    // after a hitch of seconds, never more than the largest budget.
    tick_ = 0.0015;
    auto Rounds = [this](double budget) { return DWORD(std::ceil(budget / tick_)); };
    const DWORD frames = 200000 / 7;
    const Bytes stream = Numbered(0, frames, 7);
    SendBeforePolling(*this, stream);
    auto Poll = [this] {
        const DWORD before = sequence_->bytes_ + client_.ReceiveFill();
        client_.PollRead();
        return sequence_->bytes_ + client_.ReceiveFill() - before;
    };
    EXPECT_LE(Poll(), Rounds(cClientConnection::kPollReadBudget) * cTcpioConnection::kBufferSize);
    clock_ += 0.12;
    const DWORD slow = Poll();
    EXPECT_GT(slow, Rounds(cClientConnection::kPollReadBudget) * cTcpioConnection::kBufferSize);
    clock_ += 10.0;
    const DWORD hitch = Poll();
    EXPECT_GT(hitch, slow);
    EXPECT_LE(hitch, Rounds(cClientConnection::kPollReadMaxBudget) * cTcpioConnection::kBufferSize);
    DWORD polls = 0;
    PollAll(*this, DWORD(stream.size()), DWORD(stream.size()), &polls);
    EXPECT_EQ(sequence_->count_, frames);
    EXPECT_EQ(sequence_->outoforder_, 0u);
    sender_.join();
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
