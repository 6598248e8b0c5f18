// Records the receive target's seeds: the client logs in to the local test
// server, loads into space, flies a while, docks, buys, launches and flies
// again; every packet the server queued is written framed as on the wire,
// behind the target's first byte. Usage: fuzz_record FOLDER
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Client/network/n_clientconnection.h"
#include "Client/network/n_loginprocessor.h"
#include "Client/processing/p_dockingstate.h"
#include "Client/processing/p_loadinit.h"
#include "Client/processing/p_spacestate.h"
#include "Client/userinterface/u_starbaseinterface.h"
#include "Shared/math/m_md5.h"
#include "fz_support.h"
#include "support/t_liveclient.h"

using namespace PROCESSING;

namespace {

DEVSERVER::sConfig Config()
{
    DEVSERVER::sConfig c;
    c.port = 0;
    c.accounts = "fuzz_record_accounts.txt";
    std::remove(c.accounts.c_str());
    c.keepalive = 1.0f;
    return c;
}

// Server rounds and client polls for `seconds` of game time.
void Fly(TESTSUPPORT::cLiveClient& client, float seconds)
{
    for (float t = 0.0f; t < seconds; t += 0.05f)
        client.Until([] { return true; }, 0.05f);
}

bool Check(bool ok, const char* what)
{
    if (!ok)
        std::fprintf(stderr, "fuzz_record: %s failed\n", what);
    return ok;
}

// A planet (type 2, sub-type 4) and a location (type 2, sub-type 2: the
// navigation panel shows the planets around it) cost planet textures on the
// device, a large part of a second under the sanitizers, and an input
// holding one is fast no longer: seeds leave them out (the fuzzer still
// makes them from the packet layouts it learns).
bool IsPlanet(const std::vector<BYTE>& p)
{
    return p.size() >= 2 && p[0] == 2 && (p[1] == 4 || p[1] == 2);
}

void Write(const std::string& path, BYTE first, const std::vector<std::vector<BYTE>>& packets, size_t from,
           size_t to)
{
    std::vector<uint8_t> bytes{first};
    for (size_t i = from; i < to && i < packets.size(); ++i) {
        if (IsPlanet(packets[i]))
            continue;
        bytes.push_back(uint8_t(packets[i].size()));
        bytes.insert(bytes.end(), packets[i].begin(), packets[i].end());
    }
    FUZZ::WriteInput(path, bytes.data(), bytes.size());
    std::printf("%s: %zu bytes\n", path.c_str(), bytes.size());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_record FOLDER\n");
        return 2;
    }
    const std::string out = std::filesystem::absolute(argv[1]).string();
    FUZZ::EnterScratch("record");
    TESTSUPPORT::cLiveClient client(Config());
    cResource& resource = client.resource;
    if (!Check(client.server.Start(), "server start"))
        return 1;
    NETWORK::cClientConnection& connection = *resource.connection_;
    NETWORK::cLoginProcessor& login = *resource.loginprocessor_;
    connection.Connect("127.0.0.1", client.server.Port());
    NETWORK::cPacket version(0);
    version.AppendByte(0);
    const BYTE ours[4] = {0, 0, 1, 50};
    version.AppendBytes(ours, 4);
    connection.Send(version);
    if (!Check(client.Until([&] { return login.verifyresult_ != 0; }), "version"))
        return 1;
    NETWORK::cPacket credentials(0);
    credentials.AppendByte(1);
    credentials.AppendString("demo");
    credentials.AppendString(MATH::Md5Hex(MATH::Md5Hex("demo") + std::to_string(login.challenge_)));
    connection.Send(credentials);
    if (!Check(client.Until([&] { return login.loginresult_ == 1; }), "login"))
        return 1;
    cLoadInit& screen = *resource.loadinit_;
    screen.Update();
    screen.Render();
    screen.Update();
    auto inspace = [&] { return SpaceState() != nullptr && client.Flag() == cLoadInit::HANDSHAKE_DONE; };
    if (!Check(client.Until(inspace), "loading into space"))
        return 1;
    // A few seconds in space: the circling ships and keep-alives.
    Fly(client, 3.0f);

    DEVSERVER::cSession& session = client.server.Session(0);
    const size_t docking = session.sent_.size();
    NETWORK::cPacket dock(4);
    dock.AppendByte(0);
    dock.AppendInt(1);
    dock.AppendInt(1);
    connection.Send(dock);
    if (!Check(client.Until([&] { return DockedState() && client.Flag() == cLoadInit::HANDSHAKE_DONE; }), "docking"))
        return 1;
    NETWORK::cPacket iron(5);
    iron.AppendByte(1);
    iron.AppendInt(26);
    iron.AppendByte(0);
    iron.AppendInt(1);
    USERINTERFACE::cStarBaseInterface& base = *DockedState()->starbase_;
    base.verifying = 1;
    connection.Send(iron);
    if (!Check(client.Until([&] { return base.verifying == 0; }), "buying"))
        return 1;
    const size_t launching = session.sent_.size();
    NETWORK::cPacket launch(4);
    launch.AppendByte(0);
    launch.AppendInt(0);
    connection.Send(launch);
    if (!Check(client.Until(inspace), "launching"))
        return 1;
    const size_t launched = session.sent_.size();
    Fly(client, 2.0f);

    const std::vector<std::vector<BYTE>>& sent = session.sent_;
    Write(out + "/session", 0x00, sent, 0, sent.size());
    Write(out + "/session-drawn", 0xD0, sent, 0, sent.size());
    Write(out + "/docked", 0x01, sent, docking, launching);
    Write(out + "/docked-drawn", 0xD1, sent, docking, launching);
    Write(out + "/launch", 0x01, sent, launching, launched);
    delete resource.state_;
    resource.state_ = nullptr;
    return 0;
}
