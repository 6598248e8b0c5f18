/*
 * Checks the WINSOCK layer against Winsock behaviour: version negotiation in WSAStartup and
 * WSACleanup, the 64-entry fd_set, byte order and address parsing, and failures reported through
 * WSAGetLastError with Winsock codes.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "t_netutil.h"

TEST(Winsock, StartupAcceptsVersionOnePointOneAndAbove)
{
    struct Case { WORD requested; int result; WORD granted; };
    // Versions are Winsock WORDs with the major number in the low byte, so 0x0101 is 1.1 and
    // 0x0202 is 2.2; a granted request reports back the same version.
    const Case cases[] = {
        {0x0001, WINSOCK::WSAVERNOTSUPPORTED, 0},   // 1.0
        {0x0000, WINSOCK::WSAVERNOTSUPPORTED, 0},
        {0x0101, 0, 0x0101},
        {0x0202, 0, 0x0202},
    };
    for (const Case& c : cases) {
        WINSOCK::WSADATA data;
        std::memset(&data, 0, sizeof data);
        EXPECT_EQ(WINSOCK::WSAStartup(c.requested, &data), c.result) << std::hex << c.requested;
        if (c.result == 0) {
            EXPECT_EQ(data.wVersion, c.granted);
            EXPECT_EQ(WINSOCK::WSACleanup(), 0);
        }
    }
    // Every successful startup was matched by one cleanup in the loop, so this extra cleanup finds
    // the library not started.
    EXPECT_EQ(WINSOCK::WSACleanup(), WINSOCK::SOCKET_ERROR);
    EXPECT_EQ(WINSOCK::WSAGetLastError(), WINSOCK::WSANOTINITIALISED);
}

TEST(Winsock, SocketSetHoldsSixtyFourDistinctHandles)
{
    WINSOCK::fd_set set;
    WINSOCK::WSAFDZero(&set);
    // Seventy handles, each added twice: duplicates are not stored again and adds past 64 are
    // dropped, leaving 100 to 163.
    for (int i = 0; i < 70; ++i) {
        WINSOCK::WSAFDSet(100 + i, &set);
        WINSOCK::WSAFDSet(100 + i, &set);
    }
    EXPECT_EQ(set.fd_count, 64u);
    EXPECT_TRUE(WINSOCK::WSAFDIsSet(163, &set));
    EXPECT_FALSE(WINSOCK::WSAFDIsSet(164, &set));
    // Removing the first handle shifts the rest down, so 101 moves to the front.
    WINSOCK::WSAFDClr(100, &set);
    EXPECT_EQ(set.fd_count, 63u);
    EXPECT_FALSE(WINSOCK::WSAFDIsSet(100, &set));
    EXPECT_EQ(set.fd_array[0], 101);
    // Descriptor 0 is a socket number like any other, not "none".
    WINSOCK::WSAFDZero(&set);
    WINSOCK::WSAFDSet(0, &set);
    EXPECT_TRUE(WINSOCK::WSAFDIsSet(0, &set));
}

TEST(Winsock, NetworkByteOrderAndAddresses)
{
    EXPECT_EQ(WINSOCK::htons(0x1F48), 0x481F);   // port 8008
    EXPECT_EQ(WINSOCK::ntohs(WINSOCK::htons(8008)), 8008);
    EXPECT_EQ(WINSOCK::htonl(0x7F000001ul), 0x0100007Ful);
    // inet_addr returns network order, which on a little-endian host reads as 0x0100007F;
    // unparsable text gives all bits set.
    EXPECT_EQ(WINSOCK::inet_addr("127.0.0.1"), 0x0100007Fu);
    EXPECT_EQ(WINSOCK::inet_addr("not an address"), 0xFFFFFFFFu);
    const WINSOCK::hostent* h = WINSOCK::gethostbyname("127.0.0.1");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->h_length, 4);
    EXPECT_EQ(std::memcmp(h->h_addr_list[0], "\x7F\x00\x00\x01", 4), 0);
}

TEST(Winsock, ErrorsAreReportedWithWinsockCodes)
{
    WORD port;
    {
        // The listener is destroyed at the end of this block, so its port is expected to refuse
        // the connect below.
        NETTEST::cListener gone;
        port = gone.Port();
    }
    const WINSOCK::SOCKET s = WINSOCK::socket(WINSOCK::AF_INET, WINSOCK::SOCK_STREAM, WINSOCK::IPPROTO_TCP);
    ASSERT_NE(s, WINSOCK::INVALID_SOCKET);
    WINSOCK::sockaddr_in to;
    std::memset(&to, 0, sizeof to);
    to.sin_family = WINSOCK::AF_INET;
    to.sin_port = WINSOCK::htons(port);
    to.sin_addr.s_addr = WINSOCK::inet_addr("127.0.0.1");
    EXPECT_EQ(WINSOCK::connect(s, reinterpret_cast<WINSOCK::sockaddr*>(&to), sizeof to), WINSOCK::SOCKET_ERROR);
    EXPECT_EQ(WINSOCK::WSAGetLastError(), WINSOCK::WSAECONNREFUSED);
    EXPECT_EQ(WINSOCK::closesocket(s), 0);

    // A select on nothing is refused, as Winsock does.
    WINSOCK::fd_set none;
    WINSOCK::WSAFDZero(&none);
    const WINSOCK::timeval now = {0, 0};
    EXPECT_EQ(WINSOCK::select(0, &none, nullptr, nullptr, &now), WINSOCK::SOCKET_ERROR);
    EXPECT_EQ(WINSOCK::WSAGetLastError(), WINSOCK::WSAEINVAL);
}
