/*
 * Tests how cConsoleProcessor handles console packets that have already been received. The fixture
 * gives the global resource a per-test log file, a processor and a console; the tests then read
 * their effects from that console, log and state. Receive hands each packet to Process with its
 * type byte already read. Sub-type 0 adds a text line. Sub-type 1 runs a command, and only the
 * exact "#gather" in space state moves the user ship to a drawn point. Cut packets and unknown
 * sub-types are written to the log as dropped.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "Client/network/n_consoleprocessor.h"
#include "Client/objects/o_usership.h"
#include "Client/processing/p_dockingstate.h"
#include "Client/processing/p_log.h"
#include "Client/processing/p_processor.h"
#include "Client/processing/p_resource.h"
#include "Client/processing/p_spacestate.h"
#include "Client/userinterface/Gauges/ug_console.h"
#include "Shared/network/n_packet.h"

using NETWORK::cConsoleProcessor;

namespace {

// Collects the text of each current console item, oldest first, so a whole console can be compared
// with one vector.
std::vector<std::string> Lines(const USERINTERFACE::GAUGES::cConsole& console)
{
    std::vector<std::string> lines;
    for (const auto& item : console.Items())
        lines.push_back(item.text);
    return lines;
}

struct ProcessorFixture : ::testing::Test
{
    ProcessorFixture()
    {
        // Removing the file first means Log() sees only what this test wrote, not what an earlier
        // run left behind.
        std::remove(logName.c_str());
        // g_resource is set before the parts are created, so they are reachable through it
        // whenever the processor runs.
        PROCESSING::g_resource = &resource;
        resource.log_.reset(new PROCESSING::cLog(logName.c_str()));
        resource.processor_.reset(new PROCESSING::cProcessor());
        resource.console_.reset(new USERINTERFACE::GAUGES::cConsole());
    }
    ~ProcessorFixture() override
    {
        // The state is a raw pointer owned by the test, so it is freed here. Deleting nullptr is
        // allowed when a test made no state.
        delete resource.state_;
        resource.state_ = nullptr;
        PROCESSING::g_resource = nullptr;
    }

    // A received packet given as its bytes (type first), positioned after
    // the type byte as the parser hands it on.
    void Receive(const std::vector<BYTE>& bytes)
    {
        NETWORK::cPacket packet;
        // Failing to fill ends only this helper, not the calling test. The caller's later checks
        // still run and fail on their own.
        ASSERT_TRUE(packet.Fill(bytes.data(), DWORD(bytes.size())));
        packet.ReadByte();
        processor.Process(1, nullptr, &packet);
    }
    static std::vector<BYTE> Packet(BYTE sub, const std::string& text, bool terminated = true)
    {
        // Byte 1 is the packet type and the second byte is the sub-type (0 is a text line, 1 a
        // command). For example, Packet(0, "hi") gives {1, 0, 'h', 'i', 0}.
        std::vector<BYTE> bytes{1, sub};
        for (char c : text)
            bytes.push_back(BYTE(c));
        if (terminated)
            bytes.push_back(0);
        return bytes;
    }
    std::string Log()
    {
        // Resetting the log closes its file so everything written is on disk before reading. After
        // this the log is gone, so a test calls Log() at most once.
        resource.log_.reset();
        std::ifstream in(logName);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }

    // One file per test: ctest runs the cases of this program side by side
    // in one folder, and one case's "dropped" lines must not reach another.
    const std::string logName =
        std::string("t_consoleprocessor_") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".log";
    PROCESSING::cResource resource;
    cConsoleProcessor processor;
};

} // namespace

TEST_F(ProcessorFixture, LinesAndTheGatherCommand)
{
    // State 0 leaves no state, 1 makes a space state and 2 a docking state. Only "#gather" in
    // space state adds the wormhole line, and a command sub-type never echoes its text.
    struct Row { const char* what; int state; std::vector<BYTE> packet; std::vector<std::string> added; } rows[] = {
        {"a text line", 0, Packet(0, "Welcome"), {"Welcome"}},
        {"an unterminated last string is read to its end", 0, Packet(0, "cut", false), {"cut"}},
        {"an empty line", 0, Packet(0, ""), {""}},
        // Nothing after the sub-type: the text is the empty string at the end.
        {"a text packet ending after its sub-type", 0, {1, 0}, {""}},
        {"a command packet ending after its sub-type", 1, {1, 1}, {}},
        {"gather before any state", 0, Packet(1, "#gather"), {}},
        {"gather in space", 1, Packet(1, "#gather"), {"You have hit a wormhole"}},
        {"gather, other case", 1, Packet(1, "#Gather"), {}},
        {"gather with more behind it", 1, Packet(1, "#gather "), {}},
        {"another command", 1, Packet(1, "#quit"), {}},
        {"gather while docked", 2, Packet(1, "#gather"), {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row starts with no state and a new console, so lines and state never carry over
        // from the row before.
        delete resource.state_;
        resource.state_ = nullptr;
        if (row.state == 1)
            resource.state_ = new PROCESSING::cSpaceState();
        else if (row.state == 2)
            resource.state_ = new PROCESSING::cDockingState();
        resource.console_.reset(new USERINTERFACE::GAUGES::cConsole());
        Receive(row.packet);
        EXPECT_EQ(Lines(*resource.console_), row.added);
    }
    // None of these rows counts as malformed, not even the short {1, 0} and {1, 1}.
    EXPECT_EQ(Log().find("dropped"), std::string::npos);
}

// "#gather" puts the user ship at the drawn point (x, y, z drawn in that
// order) and stops it; anything that is not the exact command leaves it be.
TEST_F(ProcessorFixture, GatherMovesTheShipToTheDrawnPointAndStopsIt)
{
    resource.state_ = new PROCESSING::cSpaceState();
    // A reference, so every row below sets and reads the same ship's position and velocity.
    MATH::cThrustMovement& movement = PROCESSING::SpaceState()->usership_->movement_;
    const MATH::cVector3 start(100.0f, 200.0f, 300.0f), moving(4.0f, -5.0f, 6.0f);
    // Each of these is set back to the start and moving values first, so a change would show as
    // different numbers.
    for (const char* command : {"#Gather", "#gather ", "#quit"}) {
        SCOPED_TRACE(command);
        movement.world_.SetTranslation(start);
        movement.velocity_ = moving;
        Receive(Packet(1, command));
        EXPECT_EQ(movement.world_.GetTranslation().x, start.x);
        EXPECT_EQ(movement.world_.GetTranslation().y, start.y);
        EXPECT_EQ(movement.world_.GetTranslation().z, start.z);
        EXPECT_EQ(movement.velocity_.x, moving.x);
    }
    for (unsigned seed : {7u, 2024u}) {
        SCOPED_TRACE(seed);
        // The same seed is used twice: first to draw x, y, z here, then again before Receive, so
        // the processor draws the same three numbers in the same order.
        std::srand(seed);
        const int x = std::rand() % 60 - 30, y = std::rand() % 60 - 30, z = std::rand() % 60 - 30;
        movement.world_.SetTranslation(start);
        movement.velocity_ = moving;
        std::srand(seed);
        Receive(Packet(1, "#gather"));
        EXPECT_EQ(movement.world_.GetTranslation().x, float(x));
        EXPECT_EQ(movement.world_.GetTranslation().y, float(y));
        EXPECT_EQ(movement.world_.GetTranslation().z, float(z));
        EXPECT_EQ(movement.velocity_.x, 0.0f);
        EXPECT_EQ(movement.velocity_.y, 0.0f);
        EXPECT_EQ(movement.velocity_.z, 0.0f);
    }
}

// Cut or unknown packets add nothing and leave one line in the log each.
TEST_F(ProcessorFixture, MalformedPacketsAreLoggedAndDropped)
{
    // {1} stops before the sub-type byte. Sub-type 7 is neither 0 nor 1.
    struct Row { std::vector<BYTE> packet; const char* logged; } rows[] = {
        {{1}, "no sub-type"},
        {{1, 7, 'x', 0}, "unknown sub-type 7"},
    };
    for (const Row& row : rows)
        Receive(row.packet);
    EXPECT_TRUE(resource.console_->Items().empty());
    const std::string log = Log();
    for (const Row& row : rows)
        EXPECT_NE(log.find(std::string("Console packet dropped: ") + row.logged), std::string::npos) << row.logged;
}

TEST_F(ProcessorFixture, WithoutAConsoleNothingHappens)
{
    // With no console, even the cut packet {1} leaves nothing in the log.
    resource.console_.reset();
    Receive(Packet(0, "lost"));
    Receive({1});
    EXPECT_EQ(Log().find("dropped"), std::string::npos);
}

TEST_F(ProcessorFixture, GatherPointsAreWholeNumbersFromMinus30To29)
{
    // rand() % 60 gives 0 to 59, and minus 30 gives -30 to 29. With 2000 points of three values
    // each, both ends are expected to come up at least once.
    std::srand(1234);
    int low = 0, high = 0;
    for (int i = 0; i < 2000; ++i) {
        const MATH::cVector3 p = cConsoleProcessor::GatherPoint();
        for (float v : {p.x, p.y, p.z}) {
            ASSERT_GE(v, -30.0f);
            ASSERT_LE(v, 29.0f);
            // A value equal to its floor is a whole number.
            ASSERT_EQ(v, std::floor(v));
            low += v == -30.0f;
            high += v == 29.0f;
        }
    }
    EXPECT_GT(low, 0);
    EXPECT_GT(high, 0);
    // Drawn x, y, z from the run-time generator.
    std::srand(99);
    const int x = std::rand() % 60 - 30, y = std::rand() % 60 - 30, z = std::rand() % 60 - 30;
    std::srand(99);
    const MATH::cVector3 p = cConsoleProcessor::GatherPoint();
    EXPECT_EQ(p.x, float(x));
    EXPECT_EQ(p.y, float(y));
    EXPECT_EQ(p.z, float(z));
}
