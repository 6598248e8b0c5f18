/*
 * Tests the packet parser's dispatch and the login processor's decoding of server answers. Raw
 * bytes become received packets through Received and are queued on a client connection's incoming
 * list. Parse drains that list, giving each packet whose type has a parselet to that parselet
 * (here a cRecorder that copies what it saw) and logging the rest. The login tests read the type
 * byte themselves, call Process directly, then compare the stored results.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include <fstream>
#include <sstream>
#include "Client/network/n_clientconnection.h"
#include "Client/network/n_loginprocessor.h"
#include "Client/processing/p_log.h"
#include "Shared/network/n_packetparser.h"

using Bytes = std::vector<BYTE>;
using NETWORK::cPacket;

namespace {

// What a parselet was given at dispatch: the type, the packet's read position at that moment, and
// a copy of all its bytes.
struct sSeen {
    BYTE type;
    DWORD position;
    Bytes bytes;
};

// Parselet that appends every packet it is given to a vector the test owns, so order and content
// can be checked after the parser is gone.
class cRecorder : public NETWORK::cPacketParselet
{
public:
    explicit cRecorder(std::vector<sSeen>* seen) : seen_(seen) {}
    void Process(BYTE type, NETWORK::cClientConnection*, cPacket* packet) override
    {
        seen_->push_back({type, packet->position_, Bytes(packet->data_, packet->data_ + packet->length_)});
    }
    std::vector<sSeen>* seen_;
};

// Wraps raw bytes as a received packet, so the first read returns the type byte.
cPacket Received(const Bytes& bytes)
{
    cPacket p;
    p.Fill(bytes.data(), static_cast<DWORD>(bytes.size()));
    return p;
}

std::string ReadFile(const char* name)
{
    std::ifstream in(name);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// Steps one past each match, so overlapping occurrences count too; an empty text gives 0.
size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

} // namespace

TEST(PacketParser, DispatchesInOrderAndDropsUnregisteredTypes)
{
    const char* logname = "t_parser.log";
    // Removes the previous run's log so the count below sees only this run's lines.
    std::remove(logname);
    std::vector<sSeen> seen;
    {
        // The inner scope ends the log and parser before the log file is read.
        PROCESSING::cLog log(logname);
        NETWORK::cPacketParser parser(&log);
        ASSERT_TRUE(parser.AddParselet(new cRecorder(&seen), 0));
        // A second parselet for an already registered type is refused.
        EXPECT_FALSE(parser.AddParselet(new cRecorder(&seen), 0));   // refused, deleted

        NETWORK::cClientConnection conn(&parser);
        // Types 7 and 255 never have a processor; 2 has none until the game's
        // second start-up stage.
        for (const Bytes& b : std::vector<Bytes>{{0, 1, 'a'}, {7, 1}, {0, 2}, {255}, {2, 5}, {0, 3, 9, 9}})
            conn.incoming_.push_back(Received(b));
        parser.Parse(&conn);
        EXPECT_TRUE(conn.incoming_.empty());
    }
    // Only the three type-0 packets arrive, in the order they were queued.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].bytes, (Bytes{0, 1, 'a'}));
    EXPECT_EQ(seen[1].bytes, (Bytes{0, 2}));
    EXPECT_EQ(seen[2].bytes, (Bytes{0, 3, 9, 9}));
    for (const sSeen& s : seen) {
        EXPECT_EQ(s.type, 0);
        // Position 1: the parser has already read the type byte when it dispatches.
        EXPECT_EQ(s.position, 1u);
    }
    // One log line for each dropped packet, of types 7, 255 and 2.
    EXPECT_EQ(Count(ReadFile(logname), "Invalid packet recived\n"), 3u);
}

TEST(LoginProcessor, StoresWhatTheServerAnswered)
{
    struct Case {
        const char* name;
        Bytes bytes;
        INT verify;
        DWORD challenge, login, reg;
    };
    // Sub-type 0 carries a verify byte and a four-byte little-endian challenge (78 56 34 12 gives
    // 0x12345678), 2 a login result, 3 a register result.
    const Case cases[] = {
        {"version accepted", {0, 0, 1, 0x78, 0x56, 0x34, 0x12}, 1, 0x12345678, 0, 0},
        {"version refused", {0, 0, 2, 0, 0, 0, 0}, 2, 0, 0, 0},
        {"verify byte 0xFF is -1", {0, 0, 0xFF, 1, 0, 0, 0}, -1, 1, 0, 0},
        {"login in use", {0, 2, 2, 0, 0, 0}, 0, 0, 2, 0},
        {"login wrong password", {0, 2, 4, 0, 0, 0}, 0, 0, 4, 0},
        {"account exists", {0, 3, 5, 0, 0, 0}, 0, 0, 0, 5},
        {"unknown sub-type ignored", {0, 9, 1, 0, 0, 0}, 0, 0, 0, 0},
        // Short packets change nothing: zeros from a short read would pass
        // for "no answer yet" or worse, a wrong challenge.
        {"verify without challenge", {0, 0, 1}, 0, 0, 0, 0},
        {"verify alone", {0, 0}, 0, 0, 0, 0},
        {"login result cut short", {0, 2, 1, 0}, 0, 0, 0, 0},
        {"register result missing", {0, 3}, 0, 0, 0, 0},
        {"no sub-type", {0}, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NETWORK::cLoginProcessor login;
        cPacket p = Received(c.bytes);
        const BYTE type = p.ReadByte();
        // A null connection is passed because these answers only set fields.
        login.Process(type, nullptr, &p);
        EXPECT_EQ(login.verifyresult_, c.verify);
        EXPECT_EQ(login.challenge_, c.challenge);
        EXPECT_EQ(login.loginresult_, c.login);
        EXPECT_EQ(login.registerresult_, c.reg);
    }
}

TEST(LoginProcessor, ResetKeepsTheRegisterFlag)
{
    NETWORK::cLoginProcessor login;
    EXPECT_EQ(login.account_.registerflag, 0);
    login.account_.registerflag = 1;
    // A login answer may arrive before the verify answer; both are kept.
    for (const Bytes& b : std::vector<Bytes>{{0, 2, 1, 0, 0, 0}, {0, 0, 1, 7, 0, 0, 0}, {0, 3, 1, 0, 0, 0}}) {
        cPacket p = Received(b);
        p.ReadByte();
        login.Process(0, nullptr, &p);
    }
    EXPECT_EQ(login.loginresult_, 1u);
    EXPECT_EQ(login.verifyresult_, 1);
    EXPECT_EQ(login.challenge_, 7u);
    login.Reset();
    EXPECT_EQ(login.verifyresult_, 0);
    EXPECT_EQ(login.challenge_, 0u);
    EXPECT_EQ(login.loginresult_, 0u);
    EXPECT_EQ(login.registerresult_, 0u);
    // Reset clears the server's answers but leaves the account's register flag as set.
    EXPECT_EQ(login.account_.registerflag, 1);
}
