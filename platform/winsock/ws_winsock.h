#pragma once
// The Winsock 1.1 subset the game and its local test server call, over POSIX
// sockets. Names, argument meanings, result codes and the 64-handle socket
// set follow Winsock; handles are POSIX descriptors, so INVALID_SOCKET is -1
// and descriptor 0 (standard input) is a valid socket number, never a
// "none" value.
//
// Everything lives in namespace WINSOCK: the system's own socket headers
// declare the same names globally, and some of them as macros. For the same
// reason the FD_ZERO/FD_SET/FD_CLR/FD_ISSET macros of Winsock are offered as
// the functions WSAFDZero/WSAFDSet/WSAFDClr/WSAFDIsSet: every C++ translation
// unit on this system already sees the system's FD_* macros.
#include "platform/win32/w32_types.h"

namespace WINSOCK {

typedef int SOCKET;
typedef unsigned short u_short;
typedef unsigned long u_long;

inline constexpr SOCKET INVALID_SOCKET = -1;
inline constexpr int SOCKET_ERROR = -1;

inline constexpr int AF_INET = 2;
inline constexpr int SOCK_STREAM = 1;
inline constexpr int IPPROTO_TCP = 6;
inline constexpr long FIONBIO = 0x8004667EL;
inline constexpr int SOMAXCONN = 0x7FFFFFFF;
inline constexpr DWORD INADDR_ANY = 0x00000000;
inline constexpr int SOL_SOCKET = 0xFFFF;
inline constexpr int SO_REUSEADDR = 0x0004;
inline constexpr int SO_ERROR = 0x1007;
inline constexpr DWORD INADDR_LOOPBACK = 0x7F000001;

// Error codes reported by WSAGetLastError.
inline constexpr int WSAEINTR = 10004;
inline constexpr int WSAEBADF = 10009;
inline constexpr int WSAEACCES = 10013;
inline constexpr int WSAEFAULT = 10014;
inline constexpr int WSAEINVAL = 10022;
inline constexpr int WSAEMFILE = 10024;
inline constexpr int WSAEWOULDBLOCK = 10035;
inline constexpr int WSAEINPROGRESS = 10036;
inline constexpr int WSAENOTSOCK = 10038;
inline constexpr int WSAEADDRINUSE = 10048;
inline constexpr int WSAEADDRNOTAVAIL = 10049;
inline constexpr int WSAENETUNREACH = 10051;
inline constexpr int WSAECONNABORTED = 10053;
inline constexpr int WSAECONNRESET = 10054;
inline constexpr int WSAENOBUFS = 10055;
inline constexpr int WSAENOTCONN = 10057;
inline constexpr int WSAETIMEDOUT = 10060;
inline constexpr int WSAECONNREFUSED = 10061;
inline constexpr int WSAEHOSTUNREACH = 10065;
inline constexpr int WSASYSNOTREADY = 10091;
inline constexpr int WSAVERNOTSUPPORTED = 10092;
inline constexpr int WSANOTINITIALISED = 10093;
inline constexpr int WSAHOST_NOT_FOUND = 11001;

inline constexpr int WSADESCRIPTION_LEN = 256;
inline constexpr int WSASYS_STATUS_LEN = 128;

struct WSADATA {
    WORD wVersion;
    WORD wHighVersion;
    char szDescription[WSADESCRIPTION_LEN + 1];
    char szSystemStatus[WSASYS_STATUS_LEN + 1];
    unsigned short iMaxSockets;
    unsigned short iMaxUdpDg;
    char* lpVendorInfo;
};

// Addresses in Winsock's layout; sin_port and s_addr in network byte order.
struct in_addr {
    DWORD s_addr;
};
struct sockaddr {
    u_short sa_family;
    char sa_data[14];
};
struct sockaddr_in {
    short sin_family;
    u_short sin_port;
    in_addr sin_addr;
    char sin_zero[8];
};
static_assert(sizeof(sockaddr_in) == 16, "Winsock's IPv4 address is 16 bytes");

struct hostent {
    char* h_name;
    char** h_aliases;
    short h_addrtype;
    short h_length;
    char** h_addr_list;
};

struct timeval {
    long tv_sec;
    long tv_usec;
};

// Winsock's FD_SETSIZE; the system defines that name as a macro of its own.
inline constexpr int WSA_FD_SETSIZE = 64;
struct fd_set {
    UINT fd_count;
    SOCKET fd_array[WSA_FD_SETSIZE];
};

void WSAFDZero(fd_set* set);
// Adds the socket unless it is already there or the set is full.
void WSAFDSet(SOCKET s, fd_set* set);
void WSAFDClr(SOCKET s, fd_set* set);
int WSAFDIsSet(SOCKET s, const fd_set* set);

int WSAStartup(WORD version, WSADATA* data);
int WSACleanup();
int WSAGetLastError();

// Blocking name look-up (IPv4). The result lives until the next call on
// the same thread; each thread has its own.
hostent* gethostbyname(const char* name);
DWORD inet_addr(const char* text);

u_short htons(u_short v);
u_short ntohs(u_short v);
u_long htonl(u_long v);
u_long ntohl(u_long v);

SOCKET socket(int af, int type, int protocol);
int closesocket(SOCKET s);
int connect(SOCKET s, const sockaddr* name, int namelen);
int bind(SOCKET s, const sockaddr* name, int namelen);
int listen(SOCKET s, int backlog);
SOCKET accept(SOCKET s, sockaddr* addr, int* addrlen);
int getsockname(SOCKET s, sockaddr* name, int* namelen);
int setsockopt(SOCKET s, int level, int optname, const char* optval, int optlen);
// SOL_SOCKET / SO_ERROR only: the pending error of the socket, cleared by
// the read; how a non-blocking connect that select reported ready ended.
int getsockopt(SOCKET s, int level, int optname, char* optval, int* optlen);
// FIONBIO with a non-zero argument makes the socket non-blocking. A connect
// on a non-blocking socket returns at once: SOCKET_ERROR with WSAEWOULDBLOCK
// while it goes on; select then reports the socket writable once it has
// ended, and getsockopt(SO_ERROR) tells how.
int ioctlsocket(SOCKET s, long cmd, u_long* argp);

// Readiness of the sets' sockets; a time-out of {0, 0} does not wait, a
// null time-out waits without limit. nfds is ignored, as in Winsock.
// Sets are rewritten to hold only the ready sockets. A peer that closed or
// failed counts as readable, so that recv reports it.
int select(int nfds, fd_set* readfds, fd_set* writefds, fd_set* exceptfds, const timeval* timeout);

// Never raises SIGPIPE; a socket that cannot take more reports
// SOCKET_ERROR with WSAEWOULDBLOCK.
int send(SOCKET s, const char* buf, int len, int flags);
// 0 is an orderly close by the peer.
int recv(SOCKET s, char* buf, int len, int flags);

} // namespace WINSOCK
