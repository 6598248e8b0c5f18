// Winsock over POSIX sockets. Our header comes first: the system headers
// below define some of the same names as macros, and none of them may reach
// the declarations in ws_winsock.h.
#include "platform/winsock/ws_winsock.h"

namespace {
// Winsock's values, taken before the system's macros of the same names exist.
constexpr int kWsAfInet = WINSOCK::AF_INET;
constexpr int kWsSockStream = WINSOCK::SOCK_STREAM;
constexpr int kWsSolSocket = WINSOCK::SOL_SOCKET;
constexpr int kWsSoReuseAddr = WINSOCK::SO_REUSEADDR;
constexpr int kWsSoError = WINSOCK::SO_ERROR;
constexpr long kWsFionbio = WINSOCK::FIONBIO;
constexpr int kWsSoMaxConn = WINSOCK::SOMAXCONN;
}

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace WINSOCK {

namespace {

// Each thread keeps its own last error, so a failure on one thread never changes what
// WSAGetLastError reports on another; only failures write it, and success leaves the old value.
thread_local int t_lasterror = 0;
// Counts WSAStartup calls not yet matched by WSACleanup; the socket calls in this file do not
// check it.
int g_startups = 0;

// Several errnos share one code: EMFILE and ENFILE both become WSAEMFILE, and ECONNRESET and EPIPE
// both become WSAECONNRESET. Any errno not listed becomes WSAEINVAL.
int MapErrno(int e)
{
    switch (e) {
    case EINTR: return WSAEINTR;
    case EBADF: return WSAENOTSOCK;
    case EACCES: return WSAEACCES;
    case EFAULT: return WSAEFAULT;
    case EINVAL: return WSAEINVAL;
    case EMFILE: case ENFILE: return WSAEMFILE;
    case EAGAIN: return WSAEWOULDBLOCK;
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK: return WSAEWOULDBLOCK;
#endif
    case EINPROGRESS: return WSAEWOULDBLOCK;   // Winsock reports a pending connect so
    case ENOTSOCK: return WSAENOTSOCK;
    case EADDRINUSE: return WSAEADDRINUSE;
    case EADDRNOTAVAIL: return WSAEADDRNOTAVAIL;
    case ENETUNREACH: return WSAENETUNREACH;
    case ECONNABORTED: return WSAECONNABORTED;
    case ECONNRESET: case EPIPE: return WSAECONNRESET;
    case ENOBUFS: case ENOMEM: return WSAENOBUFS;
    case ENOTCONN: return WSAENOTCONN;
    case ETIMEDOUT: return WSAETIMEDOUT;
    case ECONNREFUSED: return WSAECONNREFUSED;
    case EHOSTUNREACH: return WSAEHOSTUNREACH;
    default: return WSAEINVAL;
    }
}

// Records the code for WSAGetLastError and returns SOCKET_ERROR, so a caller can fail with return
// Fail(code) in one step.
int Fail(int wsaerror)
{
    t_lasterror = wsaerror;
    return SOCKET_ERROR;
}

// errno must still hold the failing call's value, so this is called straight after that call.
int FailErrno()
{
    return Fail(MapErrno(errno));
}

// Copies the caller's Winsock-layout IPv4 address into a zeroed system sockaddr_in. It fails for a
// null pointer, a length shorter than sockaddr_in, or a family other than Winsock's AF_INET.
bool ToPosix(const sockaddr* name, int namelen, ::sockaddr_in* out)
{
    if (!name || namelen < static_cast<int>(sizeof(sockaddr_in)))
        return false;
    sockaddr_in in;
    std::memcpy(&in, name, sizeof in);
    if (in.sin_family != kWsAfInet)
        return false;
    std::memset(out, 0, sizeof *out);
    out->sin_family = AF_INET;
    out->sin_port = in.sin_port;            // both already in network order
    out->sin_addr.s_addr = in.sin_addr.s_addr;
    return true;
}

// Writes a system address back in the Winsock layout. With a null buffer, a null length or too
// short a length it writes nothing and leaves *namelen as it was.
void FromPosix(const ::sockaddr_in& in, sockaddr* name, int* namelen)
{
    if (!name || !namelen || *namelen < static_cast<int>(sizeof(sockaddr_in)))
        return;
    sockaddr_in out;
    std::memset(&out, 0, sizeof out);
    out.sin_family = kWsAfInet;
    out.sin_port = in.sin_port;
    out.sin_addr.s_addr = in.sin_addr.s_addr;
    std::memcpy(name, &out, sizeof out);
    *namelen = sizeof out;
}

// Reverses the two bytes: 0x1234 becomes 0x3412.
u_short Swap16(u_short v)
{
    return static_cast<u_short>(((v & 0xFF) << 8) | (v >> 8));
}

// Reverses the four bytes: 0x11223344 becomes 0x44332211.
DWORD Swap32(DWORD v)
{
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

} // namespace

// ---- socket sets ---------------------------------------------------------

void WSAFDZero(fd_set* set)
{
    // Only the count is reset; old entries stay in the array but are never read past fd_count.
    set->fd_count = 0;
}

// A socket already in the set is not added twice. Once WSA_FD_SETSIZE entries are held, further
// sockets are dropped without an error.
void WSAFDSet(SOCKET s, fd_set* set)
{
    for (UINT i = 0; i < set->fd_count; ++i)
        if (set->fd_array[i] == s)
            return;
    if (set->fd_count < WSA_FD_SETSIZE)
        set->fd_array[set->fd_count++] = s;
}

void WSAFDClr(SOCKET s, fd_set* set)
{
    for (UINT i = 0; i < set->fd_count; ++i) {
        if (set->fd_array[i] != s)
            continue;
        // Later entries shift down one place, keeping the order of the rest; a socket not in the
        // set leaves it unchanged.
        for (UINT j = i + 1; j < set->fd_count; ++j)
            set->fd_array[j - 1] = set->fd_array[j];
        --set->fd_count;
        return;
    }
}

int WSAFDIsSet(SOCKET s, const fd_set* set)
{
    for (UINT i = 0; i < set->fd_count; ++i)
        if (set->fd_array[i] == s)
            return 1;
    return 0;
}

// ---- start and end -------------------------------------------------------

int WSAStartup(WORD version, WSADATA* data)
{
    // The low byte is the major version and the high byte the minor: 0x0202 is 2.2 and 0x0101 is
    // 1.1. Versions below 1.1, such as 0x0001, are refused.
    const BYTE major = version & 0xFF;
    const BYTE minor = version >> 8;
    if (major < 1 || (major == 1 && minor < 1))
        return WSAVERNOTSUPPORTED;
    if (data) {
        std::memset(data, 0, sizeof *data);
        // A 1.x request is echoed back as asked; 2.0 and above are answered with 0x0202.
        data->wVersion = (major == 1) ? version : 0x0202;
        data->wHighVersion = 0x0202;
        std::strcpy(data->szDescription, "POSIX sockets");
        std::strcpy(data->szSystemStatus, "Running");
        data->iMaxSockets = WSA_FD_SETSIZE;
    }
    // A send to a peer that has gone would otherwise end the process.
    std::signal(SIGPIPE, SIG_IGN);
    ++g_startups;
    return 0;
}

int WSACleanup()
{
    // Cleanup without a matching startup fails with WSANOTINITIALISED; otherwise it only lowers
    // the count, and open sockets stay open.
    if (g_startups == 0)
        return Fail(WSANOTINITIALISED);
    --g_startups;
    return 0;
}

int WSAGetLastError()
{
    return t_lasterror;
}

// ---- names and byte order ------------------------------------------------

hostent* gethostbyname(const char* name)
{
    // One result per thread, as in Winsock.
    thread_local char s_name[256];
    // Up to eight IPv4 addresses of four bytes each, and a list of nine slots so that a null can
    // follow the last address.
    thread_local char s_addrs[8][4];
    thread_local char* s_list[9];
    thread_local char* s_aliases[1];
    thread_local hostent s_host;

    if (!name) {
        Fail(WSAEFAULT);
        return nullptr;
    }
    if (!*name) {
        Fail(WSAHOST_NOT_FOUND);
        return nullptr;
    }
    ::addrinfo hints;
    std::memset(&hints, 0, sizeof hints);
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    ::addrinfo* found = nullptr;
    // Only IPv4 is asked for; a lookup error and an empty result both report WSAHOST_NOT_FOUND, as
    // an empty name does above.
    if (::getaddrinfo(name, nullptr, &hints, &found) != 0 || !found) {
        Fail(WSAHOST_NOT_FOUND);
        return nullptr;
    }
    int n = 0;
    // Addresses keep the order getaddrinfo gives. Entries past the eighth and any non-IPv4 entry
    // are skipped, and the copied bytes stay in network order.
    for (::addrinfo* a = found; a && n < 8; a = a->ai_next) {
        if (a->ai_family != AF_INET || !a->ai_addr)
            continue;
        const ::sockaddr_in* in = reinterpret_cast<const ::sockaddr_in*>(a->ai_addr);
        std::memcpy(s_addrs[n], &in->sin_addr.s_addr, 4);
        s_list[n] = s_addrs[n];
        ++n;
    }
    ::freeaddrinfo(found);
    if (n == 0) {
        Fail(WSAHOST_NOT_FOUND);
        return nullptr;
    }
    s_list[n] = nullptr;
    s_aliases[0] = nullptr;
    // Names of 256 characters or more are cut to 255 so s_name always ends in a null. The returned
    // hostent and its lists are overwritten by the next call on the same thread.
    std::strncpy(s_name, name, sizeof s_name - 1);
    s_name[sizeof s_name - 1] = 0;
    s_host.h_name = s_name;
    s_host.h_aliases = s_aliases;
    s_host.h_addrtype = kWsAfInet;
    s_host.h_length = 4;
    s_host.h_addr_list = s_list;
    return &s_host;
}

DWORD inet_addr(const char* text)
{
    ::in_addr a;
    if (!text || ::inet_pton(AF_INET, text, &a) != 1)
        return 0xFFFFFFFFu;   // INADDR_NONE
    return a.s_addr;
}

// The program only runs on little-endian machines; the swaps are written out
// so that no system macro of the same name is involved.
// The names are parenthesised because the system defines them as macros.
u_short (htons)(u_short v) { return Swap16(v); }
// Each direction is the same unconditional swap, so ntohs(htons(x)) is x and htons(80) gives
// 0x5000.
u_short (ntohs)(u_short v) { return Swap16(v); }
u_long (htonl)(u_long v) { return Swap32(static_cast<DWORD>(v)); }
u_long (ntohl)(u_long v) { return Swap32(static_cast<DWORD>(v)); }

// ---- sockets -------------------------------------------------------------

SOCKET socket(int af, int type, int protocol)
{
    // Only IPv4 stream sockets are made; any other family or type fails with WSAEINVAL before a
    // descriptor exists. The protocol number is passed on as given.
    if (af != kWsAfInet || type != kWsSockStream) {
        Fail(WSAEINVAL);
        return INVALID_SOCKET;
    }
    // SOCK_CLOEXEC closes the descriptor if the process runs exec.
    int s = ::socket(PF_INET, SOCK_STREAM | SOCK_CLOEXEC, protocol);
    if (s < 0) {
        FailErrno();
        return INVALID_SOCKET;
    }
    // The SOCKET value is the POSIX descriptor itself, which select and closesocket hand straight
    // to poll and close.
    return s;
}

int closesocket(SOCKET s)
{
    // A negative value is refused without calling close.
    if (s < 0)
        return Fail(WSAENOTSOCK);
    if (::close(s) != 0)
        return FailErrno();
    return 0;
}

int connect(SOCKET s, const sockaddr* name, int namelen)
{
    ::sockaddr_in to;
    if (!ToPosix(name, namelen, &to))
        return Fail(WSAEFAULT);
    // On a non-blocking socket, a connect still in progress fails with EINPROGRESS, which the
    // caller sees as WSAEWOULDBLOCK. Its outcome is then found with select on the write set and
    // getsockopt SO_ERROR.
    if (::connect(s, reinterpret_cast<::sockaddr*>(&to), sizeof to) == 0)
        return 0;
    if (errno != EINTR)
        return FailErrno();
    // A signal cut the wait short; the connect goes on, so wait for it here
    // as a blocking connect would.
    ::pollfd p = {s, POLLOUT, 0};
    while (::poll(&p, 1, -1) < 0)
        if (errno != EINTR)
            return FailErrno();
    int err = 0;
    ::socklen_t len = sizeof err;
    // SO_ERROR holds the outcome of the finished connect; a non-zero value is mapped like errno,
    // so ECONNREFUSED becomes WSAECONNREFUSED.
    if (::getsockopt(s, SOL_SOCKET, SO_ERROR, &err, &len) != 0)
        return FailErrno();
    if (err != 0)
        return Fail(MapErrno(err));
    return 0;
}

int bind(SOCKET s, const sockaddr* name, int namelen)
{
    ::sockaddr_in at;
    if (!ToPosix(name, namelen, &at))
        return Fail(WSAEFAULT);
    if (::bind(s, reinterpret_cast<::sockaddr*>(&at), sizeof at) != 0)
        return FailErrno();
    return 0;
}

int listen(SOCKET s, int backlog)
{
    // Winsock's SOMAXCONN marker and any backlog above the system maximum both become the system's
    // SOMAXCONN; smaller values pass unchanged.
    if (backlog == kWsSoMaxConn || backlog > SOMAXCONN)
        backlog = SOMAXCONN;
    if (::listen(s, backlog) != 0)
        return FailErrno();
    return 0;
}

SOCKET accept(SOCKET s, sockaddr* addr, int* addrlen)
{
    ::sockaddr_in from;
    ::socklen_t len = sizeof from;
    int c;
    // Retried while a signal interrupts the wait; the accepted socket is close-on-exec like those
    // from socket.
    do
        c = ::accept4(s, reinterpret_cast<::sockaddr*>(&from), &len, SOCK_CLOEXEC);
    while (c < 0 && errno == EINTR);
    if (c < 0) {
        FailErrno();
        return INVALID_SOCKET;
    }
    // The peer's address is written only when the caller's buffer is large enough; the socket is
    // returned either way.
    FromPosix(from, addr, addrlen);
    return c;
}

int getsockname(SOCKET s, sockaddr* name, int* namelen)
{
    ::sockaddr_in at;
    ::socklen_t len = sizeof at;
    // Unlike accept, a missing or short buffer here fails with WSAEFAULT before asking the system.
    if (!name || !namelen || *namelen < static_cast<int>(sizeof(sockaddr_in)))
        return Fail(WSAEFAULT);
    if (::getsockname(s, reinterpret_cast<::sockaddr*>(&at), &len) != 0)
        return FailErrno();
    FromPosix(at, name, namelen);
    return 0;
}

int setsockopt(SOCKET s, int level, int optname, const char* optval, int optlen)
{
    // Only SO_REUSEADDR at SOL_SOCKET is supported; every other option fails with WSAEINVAL.
    if (level != kWsSolSocket || optname != kWsSoReuseAddr || !optval || optlen < 1)
        return Fail(WSAEINVAL);
    // Winsock takes a BOOL; a single byte is accepted as well.
    int on = 0;
    // Four or more bytes are read as an int, and one to three bytes use only the first byte. Any
    // non-zero value turns the option on, so a byte of 5 gives 1.
    if (optlen >= static_cast<int>(sizeof(int)))
        std::memcpy(&on, optval, sizeof on);
    else
        on = optval[0];
    on = on ? 1 : 0;
    if (::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0)
        return FailErrno();
    return 0;
}

int getsockopt(SOCKET s, int level, int optname, char* optval, int* optlen)
{
    // Only SO_ERROR can be read. The buffer must hold an int, and *optlen is set to that size.
    if (level != kWsSolSocket || optname != kWsSoError)
        return Fail(WSAEINVAL);
    if (!optval || !optlen || *optlen < static_cast<int>(sizeof(int)))
        return Fail(WSAEFAULT);
    int err = 0;
    ::socklen_t len = sizeof err;
    if (::getsockopt(s, SOL_SOCKET, SO_ERROR, &err, &len) != 0)
        return FailErrno();
    // Reported as Winsock's own code.
    const int code = err == 0 ? 0 : MapErrno(err);
    std::memcpy(optval, &code, sizeof code);
    *optlen = sizeof code;
    return 0;
}

int ioctlsocket(SOCKET s, long cmd, u_long* argp)
{
    // Only FIONBIO is handled: a non-zero *argp sets O_NONBLOCK, zero clears it, and the other
    // file status flags are kept.
    if (cmd != kWsFionbio || !argp)
        return Fail(WSAEINVAL);
    int flags = ::fcntl(s, F_GETFL, 0);
    if (flags < 0)
        return FailErrno();
    flags = *argp ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    if (::fcntl(s, F_SETFL, flags) != 0)
        return FailErrno();
    return 0;
}

int select(int /*nfds*/, fd_set* readfds, fd_set* writefds, fd_set* exceptfds, const timeval* timeout)
{
    // At most three full sets; no allocation, this runs twice a frame.
    ::pollfd pollarray[3 * WSA_FD_SETSIZE];
    nfds_t count = 0;
    auto add = [&pollarray, &count](const fd_set* set, short events) {
        if (!set)
            return;
        // Each socket gets one pollfd. A socket found in more than one set has its events added to
        // the entry already there, so a socket in both the read and write sets polls for POLLIN
        // and POLLOUT together.
        for (UINT i = 0; i < set->fd_count && i < WSA_FD_SETSIZE; ++i) {
            bool merged = false;
            for (nfds_t j = 0; j < count; ++j)
                if (pollarray[j].fd == set->fd_array[i]) {
                    pollarray[j].events |= events;
                    merged = true;
                }
            if (!merged)
                pollarray[count++] = ::pollfd{set->fd_array[i], events, 0};
        }
    };
    add(readfds, POLLIN);
    add(writefds, POLLOUT);
    add(exceptfds, POLLPRI);
    if (count == 0)
        return Fail(WSAEINVAL);   // Winsock refuses a select on nothing
    const ::pollfd* const polls_begin = pollarray;
    const ::pollfd* const polls_end = pollarray + count;

    int ms = -1;
    if (timeout) {
        // The timeout rounds up to whole milliseconds: 0 s and 1500 us give (1500 + 999) / 1000 =
        // 2 ms. A negative total becomes 0, a poll that does not wait, and totals above the
        // largest int are clamped to it. A null timeout waits without limit (-1).
        const long long total = timeout->tv_sec * 1000LL + (timeout->tv_usec + 999) / 1000;
        ms = total > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(total < 0 ? 0 : total);
    }
    int r;
    // Only an unbounded wait restarts after a signal. With a timeout, an interruption returns 0,
    // the same as a timeout with nothing ready.
    do
        r = ::poll(pollarray, count, ms);
    while (r < 0 && errno == EINTR && ms == -1);
    if (r < 0)
        return errno == EINTR ? 0 : FailErrno();

    // POLLNVAL on any entry means one value was not an open descriptor; the whole call then fails
    // with WSAENOTSOCK and leaves the sets as passed.
    for (const ::pollfd* p = polls_begin; p != polls_end; ++p)
        if (p->revents & POLLNVAL)
            return Fail(WSAENOTSOCK);

    // Rewrites a set in place to hold only the sockets whose revents match ready, in their
    // original order, and returns how many remain.
    auto keep = [polls_begin, polls_end](fd_set* set, short ready) {
        if (!set)
            return 0;
        fd_set out;
        out.fd_count = 0;
        for (UINT i = 0; i < set->fd_count && i < WSA_FD_SETSIZE; ++i)
            for (const ::pollfd* p = polls_begin; p != polls_end; ++p)
                if (p->fd == set->fd_array[i] && (p->revents & ready))
                    out.fd_array[out.fd_count++] = p->fd;
        *set = out;
        return static_cast<int>(out.fd_count);
    };
    // A hang-up or error makes the socket readable and writable, so that the
    // next recv or send reports what happened.
    int ready = keep(readfds, POLLIN | POLLHUP | POLLERR);
    // The total counts a socket once for each set it stays in, so one socket ready to read and to
    // write adds 2.
    ready += keep(writefds, POLLOUT | POLLHUP | POLLERR);
    ready += keep(exceptfds, POLLPRI);
    return ready;
}

int send(SOCKET s, const char* buf, int len, int flags)
{
    // A zero length with a null buffer is allowed; a negative length fails with WSAEFAULT.
    if (len < 0 || (len > 0 && !buf))
        return Fail(WSAEFAULT);
    ssize_t n;
    // MSG_NOSIGNAL turns a send to a closed peer into EPIPE, reported as WSAECONNRESET. Bit 0x1 of
    // flags is passed on as MSG_OOB, and the returned count can be less than len.
    do
        n = ::send(s, buf, static_cast<size_t>(len), (flags & 0x1 ? MSG_OOB : 0) | MSG_NOSIGNAL);
    while (n < 0 && errno == EINTR);
    if (n < 0)
        return FailErrno();
    return static_cast<int>(n);
}

int recv(SOCKET s, char* buf, int len, int flags)
{
    if (len < 0 || (len > 0 && !buf))
        return Fail(WSAEFAULT);
    ssize_t n;
    // Bit 0x2 of flags becomes MSG_PEEK; a return of 0 means the peer closed the connection in
    // order.
    do
        n = ::recv(s, buf, static_cast<size_t>(len), (flags & 0x2) ? MSG_PEEK : 0);
    while (n < 0 && errno == EINTR);
    if (n < 0)
        return FailErrno();
    return static_cast<int>(n);
}

} // namespace WINSOCK
