// devserver: the local test server as a program.
//
//   devserver [--port N] [--bind ADDRESS] [--accounts FILE] [--seed N] [--keepalive SECONDS]
//             [--ships N] [--planets K]
//
// Listens on 127.0.0.1:8008 by default (the client's default port); only an
// explicit --bind makes it reachable from elsewhere. The account file is
// created on first run with the demo account: user "demo", password "demo".
// Ctrl+C ends it.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include "tools/devserver/ds_handshake.h"
#include "tools/devserver/ds_server.h"

namespace {

// Written only by the signal handler and polled by the main loop; volatile `sig_atomic_t` is the
// type a handler may set.
volatile std::sig_atomic_t g_stop = 0;

// Installed only after `Start` succeeds, so an interrupt before then uses the default action and
// simply ends the process.
void OnSignal(int)
{
    g_stop = 1;
}

void Usage()
{
    std::printf("usage: devserver [--port N] [--bind ADDRESS] [--accounts FILE] [--seed N] [--keepalive SECONDS]\n"
                "                 [--ships N] [--planets K]\n"
                "  --port N           port to listen on (default 8008)\n"
                "  --bind ADDRESS     IPv4 address to listen on (default 127.0.0.1, loopback only)\n"
                "  --accounts FILE    account file (default devserver_accounts.txt; created with the\n"
                "                     demo account, user \"demo\" password \"demo\", when missing)\n"
                "  --seed N           seed of the login challenges (default 1)\n"
                "  --keepalive S      seconds between keep-alives (default 10)\n"
                "  --ships N          other ships in space (default 2, at most 100000): past the two\n"
                "                     fixed ones each flies its own circle around the station with its\n"
                "                     engines working; every ship's movement goes out every 0.25 s\n"
                "  --planets K        planets in the star system (default 2, at most 1000)\n");
}

// Decimal only. Empty text, trailing characters or a value above `max` are refused and leave
// `*out` unchanged. "8008x" fails on the `x`, and "70000" fails against a max of 65535.
bool ParseNumber(const char* text, unsigned long max, unsigned long* out)
{
    char* end = nullptr;
    const unsigned long v = std::strtoul(text, &end, 10);
    if (!*text || *end || v > max)
        return false;
    *out = v;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    DEVSERVER::sConfig config;
    // Every option except `--help` and `-h` takes the next argument as its value. A help flag is
    // acted on wherever it appears before a bad option.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            Usage();
            return 0;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "devserver: %s needs a value\n", arg.c_str());
            Usage();
            return 2;
        }
        const char* value = argv[++i];
        unsigned long n = 0;
        // A number that fails to parse falls through to the last branch, so a bad value and an
        // unknown option both print "bad option" and exit with 2.
        if (arg == "--port" && ParseNumber(value, 65535, &n)) {
            config.port = static_cast<WORD>(n);
        } else if (arg == "--seed" && ParseNumber(value, 0xFFFFFFFFul, &n)) {
            config.seed = static_cast<DWORD>(n);
        } else if (arg == "--keepalive" && std::atof(value) > 0.0 && std::atof(value) < 30.0) {
            config.keepalive = static_cast<float>(std::atof(value));
        } else if (arg == "--ships" && ParseNumber(value, 100000, &n)) {
            config.ships = static_cast<DWORD>(n);
        } else if (arg == "--planets" && ParseNumber(value, 1000, &n)) {
            config.planets = static_cast<DWORD>(n);
        } else if (arg == "--bind") {
            config.bindaddress = value;
        } else if (arg == "--accounts") {
            config.accounts = value;
        } else {
            std::fprintf(stderr, "devserver: bad option %s %s\n", arg.c_str(), value);
            Usage();
            return 2;
        }
    }

    DEVSERVER::cDevServer server(config);
    // Set before `Start`, so every line logged from then on goes to stdout, flushed at once.
    server.onlog_ = [](const std::string& line) {
        std::printf("devserver: %s\n", line.c_str());
        std::fflush(stdout);
    };
    if (!server.Start()) {
        std::fprintf(stderr, "devserver: %s\n", server.Error().c_str());
        return 1;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    auto last = std::chrono::steady_clock::now();
    auto report = last;
    while (!g_stop) {
        const auto now = std::chrono::steady_clock::now();
        // `dt` is the real time since the last pass, including the sleep, so `Step` advances by
        // wall-clock time even when a pass runs late.
        const float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        server.Step(dt);
        server.PruneClosed();
        // Every five seconds, what each client has not taken yet: packets
        // queued and bytes in the ring (a client that keeps up has none).
        if (now - report >= std::chrono::seconds(5)) {
            report = now;
            for (size_t i = 0; i < server.SessionCount(); ++i) {
                const DEVSERVER::cSession& session = server.Session(i);
                const NETWORK::cTcpioConnection& c = session.connection_;
                std::printf("devserver: session %u: %zu packets and %u bytes not yet sent",
                            static_cast<unsigned>(session.id_), c.outgoing_.size(),
                            static_cast<unsigned>(NETWORK::cTcpioConnection::kRingCapacity - c.RingFree()));
                if (session.handshake_)
                    std::printf("; %u of %u keep-alives answered", session.handshake_->KeepAliveReplies(),
                                session.handshake_->KeepAlivesSent());
                std::printf("\n");
            }
            std::fflush(stdout);
        }
        // The 5 ms sleep keeps the loop to at most about 200 passes a second.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Reached only after SIGINT or SIGTERM has set `g_stop`.
    server.Stop();
    std::printf("devserver: stopped\n");
    return 0;
}
