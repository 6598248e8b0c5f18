/*
 * Tests cTradeRequest, which encodes each trade request into a packet and maps result codes to
 * console lines, with no screen or connection involved. Each request starts with the byte 05 and a
 * request code, followed by fixed-width fields whose integers are little endian. Builders that
 * return bool leave the packet untouched when they refuse their input. The tests check this by
 * starting from a packet that holds the single byte 07.
 */
#include <gtest/gtest.h>
#include <climits>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include "Client/userinterface/u_traderequest.h"
#include "Shared/network/n_packet.h"

using USERINTERFACE::cTradeRequest;

namespace {

// Prints every byte up to length_ as two hex digits, separated by single spaces.
std::string Hex(const NETWORK::cPacket& packet)
{
    std::string out;
    char byte[4];
    for (DWORD i = 0; i < packet.length_; ++i) {
        std::snprintf(byte, sizeof byte, "%s%02x", i ? " " : "", packet.data_[i]);
        out += byte;
    }
    return out;
}

std::string FloatHex(float value)
{
    unsigned char b[4];
    std::memcpy(b, &value, 4);
    char text[16];
    std::snprintf(text, sizeof text, "%02x %02x %02x %02x", b[0], b[1], b[2], b[3]);
    return text;
}

} // namespace

TEST(TradeRequest, EquipmentTradesAreFifteenBytesInFieldOrder)
{
    // The fields follow 05 in packet order: code byte, sell byte, then type, index and quantity as
    // four bytes each, low byte first.
    struct Case { BYTE code; BYTE sell; DWORD type; DWORD index; int quantity; const char* bytes; };
    const Case cases[] = {
        {3, 0, 2, 7, 1, "05 03 00 02 00 00 00 07 00 00 00 01 00 00 00"},
        {5, 1, 4, 0x01020304, 1, "05 05 01 04 00 00 00 04 03 02 01 01 00 00 00"},
        {9, 1, 1, 0xffffffff, 1, "05 09 01 01 00 00 00 ff ff ff ff 01 00 00 00"},
        {10, 0, 0, 3, 1, "05 0a 00 00 00 00 00 03 00 00 00 01 00 00 00"},
        {12, 0, 0, 2, 1, "05 0c 00 00 00 00 00 02 00 00 00 01 00 00 00"},
        // ammunition: a counted quantity, and 0 goes out as it is
        {13, 0, 0, 5, 300, "05 0d 00 00 00 00 00 05 00 00 00 2c 01 00 00"},
        {13, 1, 0, 5, 0, "05 0d 01 00 00 00 00 05 00 00 00 00 00 00 00"},
    };
    // The 0x01020304 case shows the byte order, since it goes out as 04 03 02 01.
    for (const Case& c : cases) {
        NETWORK::cPacket packet;
        ASSERT_TRUE(cTradeRequest::Transaction(c.code, c.sell, c.type, c.index, c.quantity, packet)) << int(c.code);
        // 1 + 1 + 1 + 4 + 4 + 4 = 15 bytes for every accepted code.
        EXPECT_EQ(packet.length_, 15u);
        EXPECT_EQ(Hex(packet), c.bytes);
    }
}

TEST(TradeRequest, EquipmentTradeRefusesWhatIsNoEquipmentTradeOrANegativeQuantity)
{
    struct Case { BYTE code; BYTE sell; int quantity; };
    // Codes 0, 1, 4, 11 and 14 are refused, as are a sell byte of 2 and any negative quantity,
    // INT_MIN included.
    const Case cases[] = {{0, 0, 1}, {1, 0, 1}, {4, 0, 1}, {11, 0, 1}, {14, 0, 1}, {3, 2, 1}, {13, 0, -1}, {13, 1, INT_MIN}};
    for (const Case& c : cases) {
        NETWORK::cPacket packet(7);
        EXPECT_FALSE(cTradeRequest::Transaction(c.code, c.sell, 0, 0, c.quantity, packet)) << int(c.code);
        EXPECT_EQ(Hex(packet), "07");   // left as it was
    }
}

TEST(TradeRequest, CommodityAmountSignIsTheDirection)
{
    // The layout is 05 01, the id in four bytes, a direction byte that is 01 only for a negative
    // amount, then the amount's magnitude in four bytes; -5 gives 01 05 00 00 00.
    struct Case { DWORD id; int amount; const char* bytes; };
    const Case cases[] = {
        {26, -5, "05 01 1a 00 00 00 01 05 00 00 00"},
        {26, 30, "05 01 1a 00 00 00 00 1e 00 00 00"},
        {8, 0, "05 01 08 00 00 00 00 00 00 00 00"},
        {8, INT_MIN, "05 01 08 00 00 00 01 00 00 00 80"},
    };
    // INT_MIN has no positive int counterpart, yet its magnitude 2^31 goes out as 00 00 00 80.
    for (const Case& c : cases) {
        NETWORK::cPacket packet;
        ASSERT_TRUE(cTradeRequest::Commodity(c.id, c.amount, packet));
        EXPECT_EQ(Hex(packet), c.bytes) << c.amount;
    }
}

TEST(TradeRequest, FuelSendsTheAmountOfFuelAndRefusesValuesThatAreNoAmount)
{
    NETWORK::cPacket packet;
    // The amount is change × capacity: 0.5 × 200000 = 100000, with direction 00 for buying.
    ASSERT_TRUE(cTradeRequest::Fuel(0.5f, 200000.0f, packet));
    EXPECT_EQ(Hex(packet), "05 00 00 " + FloatHex(100000.0f));
    // A negative change gives direction 01 and the positive amount 50000.
    ASSERT_TRUE(cTradeRequest::Fuel(-0.25f, 200000.0f, packet));
    EXPECT_EQ(Hex(packet), "05 00 01 " + FloatHex(50000.0f));
    ASSERT_TRUE(cTradeRequest::Fuel(0.3f, 0.0f, packet));   // no tank: moves no fuel
    EXPECT_EQ(Hex(packet), "05 00 00 " + FloatHex(0.0f));

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Refused: NaN in either value, infinite or negative capacity, and a change outside −1 to 1.
    const float refused[][2] = {{nan, 100.0f}, {0.5f, nan}, {0.5f, inf}, {0.5f, -10.0f}, {1.5f, 100.0f},
                                {-2.0f, 100.0f}};
    for (const auto& r : refused) {
        NETWORK::cPacket untouched(7);
        EXPECT_FALSE(cTradeRequest::Fuel(r[0], r[1], untouched)) << r[0] << " " << r[1];
        EXPECT_EQ(Hex(untouched), "07");
    }
}

TEST(TradeRequest, FuelLevelIsAFractionEvenWithoutTanksOrWithOddLevels)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The level is level ÷ capacity held within 0 to 1: 50000 ÷ 200000 = 0.25, while 300 ÷ 200 is
    // held at 1.
    EXPECT_FLOAT_EQ(cTradeRequest::FuelLevel(50000.0f, 200000.0f), 0.25f);
    EXPECT_EQ(cTradeRequest::FuelLevel(0.0f, 0.0f), 0.0f);        // no tank: 0/0
    EXPECT_EQ(cTradeRequest::FuelLevel(10.0f, 0.0f), 0.0f);
    EXPECT_EQ(cTradeRequest::FuelLevel(300.0f, 200.0f), 1.0f);
    // Negative and NaN levels both come out as 0.
    EXPECT_EQ(cTradeRequest::FuelLevel(-5.0f, 200.0f), 0.0f);
    EXPECT_EQ(cTradeRequest::FuelLevel(nan, 200.0f), 0.0f);
    // 5 ÷ infinity gives 0.
    EXPECT_EQ(cTradeRequest::FuelLevel(5.0f, std::numeric_limits<float>::infinity()), 0.0f);
}

TEST(TradeRequest, OfferRequestsSendTheCategoryByteAndRefuseUnknownCategories)
{
    NETWORK::cPacket packet;
    ASSERT_TRUE(cTradeRequest::ConverterOffers(3, packet));
    EXPECT_EQ(Hex(packet), "05 02 03");
    ASSERT_TRUE(cTradeRequest::TankOffers(0, packet));   // also the turret list's request
    EXPECT_EQ(Hex(packet), "05 04 00");
    ASSERT_TRUE(cTradeRequest::TankOffers(4, packet));
    EXPECT_EQ(Hex(packet), "05 04 04");
    // Categories 0 and 5 are refused, and the check looks at the whole value.
    EXPECT_FALSE(cTradeRequest::ConverterOffers(0, packet));
    EXPECT_FALSE(cTradeRequest::ConverterOffers(5, packet));
    EXPECT_FALSE(cTradeRequest::ConverterOffers(0x103, packet));   // would be 3 in the low byte
    EXPECT_FALSE(cTradeRequest::TankOffers(5, packet));
    // Each refusal left the last successful request in place.
    EXPECT_EQ(Hex(packet), "05 04 04");
}

TEST(TradeRequest, ShipRequests)
{
    NETWORK::cPacket packet;
    // The list kind is the third byte: 00 for hulls, 02 for docked ships.
    cTradeRequest::ShipList(cTradeRequest::kListHulls, packet);
    EXPECT_EQ(Hex(packet), "05 06 00");
    cTradeRequest::ShipList(cTradeRequest::kListDockedShips, packet);
    EXPECT_EQ(Hex(packet), "05 06 02");
    ASSERT_TRUE(cTradeRequest::BuyHull(2, packet));
    EXPECT_EQ(Hex(packet), "05 07 00 02 00 00 00");
    // Hull index 4 is past the four hulls 0 to 3, so it is refused and the packet keeps the
    // previous request.
    EXPECT_FALSE(cTradeRequest::BuyHull(4, packet));
    EXPECT_EQ(Hex(packet), "05 07 00 02 00 00 00");
    // Transfer sends the ship id as four little-endian bytes: 17 becomes 11 00 00 00.
    cTradeRequest::Transfer(17, packet);
    EXPECT_EQ(Hex(packet), "05 08 11 00 00 00");
}

TEST(TradeRequest, MountIsFifteenBytesAndUnmountSeven)
{
    NETWORK::cPacket packet;
    // After 05 0b come the first value as four bytes, a flag byte 00, then 0x100 as 00 01 00 00
    // and 9 as 09 00 00 00.
    cTradeRequest::Mount(3, 0x100, 9, packet);
    EXPECT_EQ(Hex(packet), "05 0b 03 00 00 00 00 00 01 00 00 09 00 00 00");
    // Unmount sends the same first field followed by flag 01, seven bytes in all.
    cTradeRequest::Unmount(3, packet);
    EXPECT_EQ(Hex(packet), "05 0b 03 00 00 00 01");
}

TEST(TradeRequest, ResultLines)
{
    struct Case { int code; const char* full; const char* brief; };
    // Code 0 is the only success. Codes 1 and 2 have their own reasons, and any other code,
    // negative ones included, gets the unknown-reason line, while the short form only says it
    // failed.
    const Case cases[] = {
        {0, "Transaction Verifyed", "Transaction Verifyed"},
        {1, "Transaction Failed, Not enough Credits", "Transaction Failed"},
        {2, "Transaction Failed, Not enough space", "Transaction Failed"},
        {7, "Transaction Failed for unknown reason", "Transaction Failed"},
        {-1, "Transaction Failed for unknown reason", "Transaction Failed"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(cTradeRequest::ResultLine(c.code), c.full);
        EXPECT_STREQ(cTradeRequest::ShortResultLine(c.code), c.brief);
    }
}
