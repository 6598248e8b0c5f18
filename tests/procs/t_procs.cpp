/*
 * Shared helpers for the processor tests. Movement and the record builders append fixed field
 * layouts to Out packets. ProcsFixture wires a cResource, a parser with four network processors
 * and a connection into one loop. Server copies a packet into the connection's incoming queue and
 * parses it at once, so a test plays the server synchronously; EnterSpace and Dock use this to
 * switch the client's state. TakeLog and TakeSent each return only what appeared since their
 * previous call.
 */
#include "tests/procs/t_procs.h"

#include <cstdio>
#include <filesystem>
#include "Client/processing/p_dockingstate.h"

using namespace PROCESSING;

namespace PROCSTEST {

MATH::sMovementState Movement(MATH::cVector3 position, MATH::cVector3 velocity)
{
    // Value-initialised so that every field not set below is zero.
    MATH::sMovementState s{};
    s.position = position;
    // The identity rotation: the nose stays unturned.
    s.orientation = MATH::cQuaternion(1, 0, 0, 0);
    s.velocity = velocity;
    return s;
}

Out& HardPointRecord(Out& o, DWORD id)
{
    o.i(0).i(id);
    o.f(1).f(0).f(0).f(0);       // orientation
    o.f(1).f(2).f(3);            // position
    return o.f(1.5f);            // largest turret
}

Out& TurretRecord(Out& o, DWORD id)
{
    o.i(0).i(id);
    o.f(1.0f).f(-1.0f).f(2.0f).f(1.0f);   // limits
    return o.i(4).f(0).f(0);
}

Out& AmmoRecord(Out& o, DWORD type, DWORD index, DWORD count)
{
    return o.i(type).i(index).f(0.5f).f(0.25f).i(count).f(40).f(10).f(30);
}

Out& WeaponDescriptionRecord(Out& o, DWORD type, float speed)
{
    o.i(type).i(0).i(0);
    o.f(1).f(1).f(1).f(100).f(10).f(5);   // mass, size, length, cost, armor, extra
    return o.f(5).f(speed).f(2).f(4).f(3);   // damage, speed, lifetime, fire rate, power
}

ProcsFixture::ProcsFixture()
    // A whole path: fixtures that go on into a folder of their own still
    // read the log they write.
    : parser(nullptr), connection(&parser),
      logname((std::filesystem::current_path() /
               ("t_procs_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".log"))
                  .string()),
      logread(0)
{
    // The processors reach the resource through g_resource, so it must point at the fixture's
    // resource before anything is parsed.
    g_resource = &resource;
    // Removing a log from an earlier run keeps TakeLog to this test's lines.
    std::remove(logname.c_str());
    resource.log_.reset(new cLog(logname.c_str()));
    resource.processor_.reset(new cProcessor());
    resource.particles_.reset(new GRAPHICS::cParticleManager());
    // The numbers match the first Out argument the tests use, such as 4 for the state changes sent
    // by EnterSpace and Dock.
    parser.AddParselet(new NETWORK::cStatusProcessor(), 2);
    parser.AddParselet(new NETWORK::cWeaponProcessor(), 3);
    parser.AddParselet(new NETWORK::cStateChangeProcessor(), 4);
    parser.AddParselet(new NETWORK::cShipProcessor(), 6);
    EnterSpace();
    // Moves the read offset past the start-up output, so tests see only their own lines.
    TakeLog();
}

ProcsFixture::~ProcsFixture()
{
    // The fixture deletes whatever state the parsed packets left, then clears g_resource before
    // its resource member is destroyed.
    delete resource.state_;
    resource.state_ = nullptr;
    g_resource = nullptr;
}

void ProcsFixture::Server(const NETWORK::cPacket& sent)
{
    NETWORK::cPacket received;
    // Copies the bytes into a fresh packet, so the parser reads it as the client would read a
    // received one.
    received.Fill(sent.data_, sent.length_);
    connection.incoming_.push_back(received);
    parser.Parse(&connection);
}

void ProcsFixture::EnterSpace()
{
    Server(Out(4, 0).i(0));
    cSpaceState* space = SpaceState();
    ASSERT_NE(space, nullptr);
    // A user ship is created only if entering space did not provide one.
    if (!space->usership_)
        space->usership_.reset(new OBJECTS::cUserShip());
}

void ProcsFixture::Dock()
{
    Server(Out(4, 0).i(1));
    ASSERT_NE(DockedState(), nullptr);
}

std::vector<std::string> ProcsFixture::TakeLog()
{
    std::ifstream in(logname);
    in.seekg(logread);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // The getline loop ends at end of file and sets the stream's fail bits; without clear, the
    // seek and tellg would fail.
    in.clear();
    in.seekg(0, std::ios::end);
    // The end offset is where the next call starts reading.
    logread = in.tellg();
    // The first call also sees the start-up line.
    if (!lines.empty() && lines.front().find("Start Up") != std::string::npos)
        lines.erase(lines.begin());
    return lines;
}

std::vector<std::string> ProcsFixture::TakeSent()
{
    std::vector<std::string> frames;
    for (const NETWORK::cPacket& p : connection.outgoing_) {
        char hex[4];
        // The frame starts with the length, then each byte: a packet holding 02 ff becomes "02 02
        // ff"; hex holds " xx" plus its terminator.
        std::snprintf(hex, sizeof hex, "%02x", p.length_);
        std::string frame = hex;
        for (DWORD i = 0; i < p.length_; ++i) {
            std::snprintf(hex, sizeof hex, " %02x", p.data_[i]);
            frame += hex;
        }
        frames.push_back(frame);
    }
    // Emptied so the next call returns only packets queued after this one.
    connection.outgoing_.clear();
    return frames;
}

void ProcsFixture::NewShip(DWORD id, DWORD hull, const char* name)
{
    Server(Out(2, 5).i(id).i(hull).s(name).f(7.0f));
}

} // namespace PROCSTEST
