/*
 * Tests of the packet's byte format and its bounds. Writers put little-endian fields after the
 * type byte and advance position_ along with length_. Readers walk position_; a short read yields
 * zeros, moves to the end and sets a sticky bad flag, except for a string read at the very end.
 * Appends that would pass the length limit are refused as a whole and block all later appends, and
 * Fill rejects frames over 255 bytes and clears whatever an earlier fill left. Timestamp ages and
 * the 76-byte movement record are covered too.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "Shared/math/m_movementstate.h"
#include "Shared/network/n_packet.h"
#include "Shared/network/n_timestamp.h"

using NETWORK::cPacket;
using Bytes = std::vector<BYTE>;

namespace {
// The packet's bytes from the type byte up to length_.
Bytes Valid(const cPacket& p)
{
    return Bytes(p.data_, p.data_ + p.length_);
}

// Loads the bytes through Fill, as for a received frame. A rejected fill is reported, but the
// packet is still returned.
cPacket Received(const Bytes& bytes)
{
    cPacket p;
    EXPECT_TRUE(p.Fill(bytes.data(), static_cast<DWORD>(bytes.size())));
    return p;
}
}

TEST(Packet, WritersProduceLittleEndianBytes)
{
    struct Case { const char* name; std::function<void(cPacket&)> write; Bytes after_type; };
    const Case cases[] = {
        {"byte", [](cPacket& p) { p.AppendByte(4); p.AppendByte(1); }, {4, 1}},
        {"int", [](cPacket& p) { p.AppendInt(0x01020304); }, {0x04, 0x03, 0x02, 0x01}},
        {"float", [](cPacket& p) { p.AppendFloat(1.0f); }, {0x00, 0x00, 0x80, 0x3F}},
        {"empty string", [](cPacket& p) { p.AppendString(""); }, {0}},
        {"c string", [](cPacket& p) { p.AppendString("ab"); }, {'a', 'b', 0}},
        {"std string", [](cPacket& p) { p.AppendString(std::string("xyz")); }, {'x', 'y', 'z', 0}},
        {"raw bytes", [](cPacket& p) { const BYTE b[3] = {9, 0, 7}; p.AppendBytes(b, 3); }, {9, 0, 7}},
        {"fields back to back", [](cPacket& p) { p.AppendString("u"); p.AppendInt(258); },
         {'u', 0, 0x02, 0x01, 0, 0}},
    };
    for (const Case& c : cases) {
        cPacket p(4);
        c.write(p);
        Bytes expected{4};
        expected.insert(expected.end(), c.after_type.begin(), c.after_type.end());
        EXPECT_EQ(Valid(p), expected) << c.name;
        // Writing moves position_ together with length_.
        EXPECT_EQ(p.position_, p.length_) << c.name;
        EXPECT_FALSE(p.Overflowed()) << c.name;
    }
}

TEST(Packet, FieldsRoundTrip)
{
    cPacket out(2);
    out.AppendByte(0xFF);
    out.AppendInt(0xDEADBEEF);
    out.AppendFloat(-3.5f);
    out.AppendString("pilot");
    out.AppendString("");
    out.AppendInt(7);

    cPacket in = Received(Valid(out));
    // Reading starts at the type byte, 2 here, that the constructor wrote.
    EXPECT_EQ(in.ReadByte(), 2);
    EXPECT_EQ(in.ReadByte(), 0xFF);
    EXPECT_EQ(in.ReadInt(), 0xDEADBEEFu);
    EXPECT_EQ(in.ReadFloat(), -3.5f);
    EXPECT_STREQ(in.ReadString(), "pilot");
    EXPECT_STREQ(in.ReadString(), "");
    EXPECT_EQ(in.ReadInt(), 7u);
    EXPECT_FALSE(in.Bad());
    EXPECT_EQ(in.position_, in.length_);
}

TEST(Packet, ShortReadsGiveZeroAndMarkBad)
{
    struct Case { const char* name; Bytes bytes; std::function<void(cPacket&)> read; };
    const Case cases[] = {
        {"int with 3 bytes left", {1, 2, 3, 4}, [](cPacket& p) { p.ReadByte(); EXPECT_EQ(p.ReadInt(), 0u); }},
        {"float on an empty rest", {1}, [](cPacket& p) { p.ReadByte(); EXPECT_EQ(p.ReadFloat(), 0.0f); }},
        {"byte on an empty packet", {}, [](cPacket& p) { EXPECT_EQ(p.ReadByte(), 0); }},
        {"bytes past the end", {1, 2}, [](cPacket& p) {
             // Reading past the end still gives a usable pointer, to 76 zero bytes, the size of a
             // movement record.
             const BYTE* b = p.ReadBytes(76);
             for (int i = 0; i < 76; ++i)
                 ASSERT_EQ(b[i], 0) << i;
         }},
        // The guard is sticky: a later read that would fit still sees a bad packet.
        {"read after a failed read", {0, 1, 2}, [](cPacket& p) {
             // From {0, 1, 2}: the byte reads 0, and then the int needs 4 bytes with only 2 left.
             p.ReadByte();
             p.ReadInt();
             EXPECT_EQ(p.ReadByte(), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cPacket p = Received(c.bytes);
        c.read(p);
        EXPECT_TRUE(p.Bad());
        // After a failed read, position_ is moved to length_.
        EXPECT_EQ(p.position_, p.length_);
    }
}

TEST(Packet, AStringAtTheEndIsTheEmptyString)
{
    // Unlike the other reads, a string read with nothing left is no read
    // past the end: the text is empty and the packet stays good.
    struct Case { const char* name; Bytes bytes; std::vector<std::string> strings; };
    const Case cases[] = {
        {"nothing after the type", {1}, {""}},
        {"second string after an unterminated one", {1, 'a', 'b'}, {"ab", "", ""}},
        {"after a terminated last string", {1, 'a', 0}, {"a", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cPacket p = Received(c.bytes);
        p.ReadByte();
        for (const std::string& expected : c.strings)
            EXPECT_EQ(p.ReadString(), expected);
        EXPECT_FALSE(p.Bad());
        EXPECT_EQ(p.position_, p.length_);
        // Any other read there is past the end.
        EXPECT_EQ(p.ReadByte(), 0);
        EXPECT_TRUE(p.Bad());
    }
}

TEST(Packet, UnterminatedLastStringIsEndedInPlace)
{
    // A full 255-byte packet: the terminator goes into the spare 256th byte.
    Bytes bytes(255, 'x');
    // Type 1 followed by 254 'x' bytes with no zero, so the string is 254 characters long.
    bytes[0] = 1;
    cPacket p = Received(bytes);
    p.ReadByte();
    const char* s = p.ReadString();
    EXPECT_EQ(std::strlen(s), 254u);
    EXPECT_EQ(p.position_, 255u);
    EXPECT_FALSE(p.Bad());

    // A string read from position 0 takes the type byte as text.
    cPacket one = Received({'q'});
    EXPECT_STREQ(one.ReadString(), "q");
    EXPECT_EQ(one.position_, 1u);
}

TEST(Packet, AppendsPast255BytesAreRefused)
{
    struct Case { const char* name; DWORD fill; std::function<void(cPacket&)> append; };
    const Case cases[] = {
        {"byte at 255", 254, [](cPacket& p) { p.AppendByte(1); }},
        {"int across the limit", 252, [](cPacket& p) { p.AppendInt(1); }},
        {"long user text", 1, [](cPacket& p) { p.AppendString(std::string(300, 'a')); }},
        {"string whose zero does not fit", 250, [](cPacket& p) { p.AppendString("abcd"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The packet starts at length 1 with its type byte. The cases: fill 254 gives 255, so one
        // more byte would be the 256th. Fill 252 gives 253, and an int would reach 257. Fill 250
        // gives 251, and "abcd" with its zero would reach 256.
        cPacket p(0);
        const Bytes filler(c.fill, 0xAB);
        p.AppendBytes(filler.data(), c.fill);
        ASSERT_FALSE(p.Overflowed());
        const DWORD before = p.length_;
        c.append(p);
        EXPECT_TRUE(p.Overflowed());
        // A refused append writes nothing, not even the part that would fit.
        EXPECT_EQ(p.length_, before);
        EXPECT_LE(p.length_, cPacket::kMaxLength);
        // Later small appends stay refused: the packet is already incomplete.
        p.AppendByte(0);
        EXPECT_EQ(p.length_, before);
    }

    cPacket exact(0);
    const Bytes filler(253, 1);
    // 1 + 253 + 1 = 255 bytes: exactly full, which is still allowed.
    exact.AppendBytes(filler.data(), 253);
    exact.AppendByte(2);
    EXPECT_EQ(exact.length_, 255u);
    EXPECT_FALSE(exact.Overflowed());
}

TEST(Packet, FillRefusesMoreThanAFrame)
{
    const Bytes big(256, 1);
    cPacket p;
    // One byte over the 255-byte limit.
    EXPECT_FALSE(p.Fill(big.data(), 256));
    EXPECT_EQ(p.length_, 0u);
}

TEST(Packet, AFilledPacketReusedForAShorterOneKeepsNothingOfTheOld)
{
    // Received packets are filled again and again; past its length a packet
    // reads as zeros, as a new one does.
    cPacket p;
    const Bytes full(255, 0xEE);
    ASSERT_TRUE(p.Fill(full.data(), 255));
    const Bytes small = {2, 5, 7};
    ASSERT_TRUE(p.Fill(small.data(), 3));
    EXPECT_EQ(p.length_, 3u);
    EXPECT_EQ(p.position_, 0u);
    EXPECT_FALSE(p.Bad());
    // The whole buffer past the new length is checked, not just the bytes the old fill had used.
    for (DWORD i = 3; i < sizeof p.data_; ++i)
        ASSERT_EQ(p.data_[i], 0) << i;
    EXPECT_EQ(p.ReadByte(), 2);
    p.ReadInt();   // past the end
    EXPECT_TRUE(p.Bad());
    // A new fill also clears the bad flag.
    ASSERT_TRUE(p.Fill(small.data(), 3));
    EXPECT_FALSE(p.Bad());
}

TEST(TimeStamp, ElapsedWithinFiftySeconds)
{
    struct Case { DWORD clock; DWORD stamp; DWORD elapsed; };
    // 500000 clock units make the 50 s limit; a stamp ahead of the clock, or that old or older,
    // counts as 0. After a wrap, 100 - 0xFFFFFF00 taken modulo 2^32 gives 356.
    const Case cases[] = {
        {1000, 400, 600},
        {1000, 1001, 0},              // ahead of the clock
        {600000, 100000, 0},          // exactly 50 s old
        {599999, 100000, 499999},
        {100, 0xFFFFFF00u, 356},      // the clock wrapped
    };
    for (const Case& c : cases)
        EXPECT_EQ(NETWORK::cTimeStamp(c.stamp).Elapsed(c.clock), c.elapsed) << c.clock << " " << c.stamp;
}

TEST(Packet, MovementRecordTravelsAsNineteenFloats)
{
    float values[19];
    // Values from -3.0 to 6.0 in steps of 0.5 are exact in float, so the bytes compare exactly.
    for (int i = 0; i < 19; ++i)
        values[i] = 0.5f * static_cast<float>(i) - 3.0f;
    BYTE raw[MATH::MOVEMENT_STATE_SIZE];
    for (int i = 0; i < 19; ++i) {
        DWORD bits;
        std::memcpy(&bits, &values[i], 4);
        // Each float's bits are stored little-endian, 4 bytes per float.
        for (int b = 0; b < 4; ++b)
            raw[i * 4 + b] = static_cast<BYTE>(bits >> (8 * b));
    }
    const MATH::sMovementState state = MATH::sMovementState::FromBytes(raw);

    cPacket out(2);
    out.AppendByte(0);
    out.AppendMovement(state);
    out.AppendInt(1234);
    // 1 type byte + 1 sub-type byte + 76 record bytes + 4 int bytes = 82; the record occupies
    // bytes 2 to 77.
    ASSERT_EQ(out.length_, 82u);
    EXPECT_EQ(Bytes(out.data_ + 2, out.data_ + 78), Bytes(raw, raw + 76));

    cPacket in = Received(Valid(out));
    in.ReadByte();
    in.ReadByte();
    BYTE back[MATH::MOVEMENT_STATE_SIZE];
    in.ReadMovement().ToBytes(back);
    EXPECT_EQ(Bytes(back, back + 76), Bytes(raw, raw + 76));
    EXPECT_EQ(in.ReadInt(), 1234u);
    EXPECT_FALSE(in.Bad());

    // A record cut short reads as zeros and spoils the packet.
    cPacket cut = Received(Bytes(out.data_, out.data_ + 60));
    cut.ReadByte();
    cut.ReadByte();
    cut.ReadMovement().ToBytes(back);
    EXPECT_EQ(Bytes(back, back + 76), Bytes(76, 0));
    EXPECT_TRUE(cut.Bad());
}
