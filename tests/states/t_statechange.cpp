#include <gtest/gtest.h>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <boost/weak_ptr.hpp>
#include <string>
#include <vector>
#include "Client/network/n_clientconnection.h"
#include "Client/network/n_statechangeprocessor.h"
#include "Client/objects/o_dockedship.h"
#include "Client/objects/o_tanksystem.h"
#include "Client/processing/p_dockingstate.h"
#include "Client/processing/p_loadinit.h"
#include "Client/processing/p_log.h"
#include "Client/processing/p_processor.h"
#include "Client/processing/p_resource.h"
#include "Client/processing/p_spacestate.h"
#include "Client/processing/p_universe.h"
#include "Shared/network/n_packetparser.h"
#include "Client/userinterface/u_starbaseinterface.h"

using namespace PROCESSING;
using NETWORK::cStateChangeProcessor;

namespace {

std::vector<BYTE> Hex(const std::string& text)
{
    std::vector<BYTE> bytes;
    std::istringstream in(text);
    unsigned value;
    while (in >> std::hex >> value)
        bytes.push_back(static_cast<BYTE>(value));
    return bytes;
}

// Everything the client queued since the last call, as wire frames.
std::string TakeFrames(NETWORK::cClientConnection& connection)
{
    std::string out;
    char byte[4];
    for (const auto& packet : connection.outgoing_) {
        std::snprintf(byte, sizeof byte, "%02x", packet.length_);
        out += out.empty() ? "" : " | ";
        out += byte;
        for (DWORD i = 0; i < packet.length_; ++i) {
            std::snprintf(byte, sizeof byte, " %02x", packet.data_[i]);
            out += byte;
        }
    }
    connection.outgoing_.clear();
    return out;
}

enum eState { NONE, SPACE, DOCKED };

struct HandshakeFixture : ::testing::Test
{
    HandshakeFixture() : parser(nullptr), connection(&parser)
    {
        g_resource = &resource;
        resource.processor_.reset(new cProcessor());
        resource.loadinit_.reset(new cLoadInit());
        parser.AddParselet(new cStateChangeProcessor(), 4);
    }
    ~HandshakeFixture() { g_resource = nullptr; }

    // One frame from the server, through cutting and dispatch.
    void Server(const std::string& frame)
    {
        std::vector<BYTE> bytes = Hex(frame);
        connection.Feed(bytes.data(), static_cast<DWORD>(bytes.size()));
        connection.Split();
        parser.Parse(&connection);
    }

    eState State() const
    {
        if (SpaceState())
            return SPACE;
        if (DockedState())
            return DOCKED;
        return resource.state_ ? DOCKED : NONE;
    }

    cResource resource;
    NETWORK::cPacketParser parser;
    NETWORK::cClientConnection connection;
};

} // namespace

// The whole life of a connection as the server drives it: each row is one
// server frame (empty: the client's own first loading packet), the exact
// frames the client answers with, and what the client is left in.
TEST_F(HandshakeFixture, TranscriptFromFirstLoadingPacketToDockAndBack)
{
    struct Row {
        const char* what;
        const char* server;
        const char* client;
        BYTE flag;
        eState state;
        DWORD clock;
        bool keepalive;
    } rows[] = {
        {"first loading packet", "", "03 04 04 01", 1, NONE, 0, false},
        {"ship type before any state", "0e 04 05 02 00 00 00 00 00 c8 42 00 00 48 42", "", 1, NONE, 0, false},
        {"tank level before any state", "0f 04 02 00 01 00 00 00 07 00 00 00 00 00 80 3f", "", 1, NONE, 0, false},
        {"echo request", "07 04 03 00 78 56 34 12", "06 04 03 78 56 34 12", 2, NONE, 0, false},
        {"clock", "07 04 03 01 10 27 00 00", "06 04 04 03 00 00 00", 3, NONE, 10000, false},
        {"echo again keeps the flag", "07 04 03 00 01 00 00 00", "06 04 03 01 00 00 00", 3, NONE, 10000, false},
        {"into space", "06 04 00 00 00 00 00", "", 100, SPACE, 10000, false},
        {"keep-alive while loading", "02 04 04", "02 02 05", 100, SPACE, 10000, true},
        {"ship type in range: the user ship takes it", "0e 04 05 03 00 00 00 00 00 c8 42 00 00 48 42", "", 100, SPACE, 10000, false},
        {"ship type past the model table", "0e 04 05 00 01 00 00 00 00 c8 42 00 00 48 42", "", 100, SPACE, 10000, false},
        {"end of loading", "03 04 ff ff", "", 0xFF, SPACE, 10000, false},
        {"keep-alive while playing", "02 04 04", "02 02 05", 0xFF, SPACE, 10000, true},
        {"dock", "06 04 00 01 00 00 00", "", 100, DOCKED, 10000, false},
        {"clock out of turn: taken, not acknowledged", "07 04 03 01 20 4e 00 00", "", 100, DOCKED, 20000, false},
        {"ship type while docked", "0e 04 05 01 00 00 00 00 00 c8 42 00 00 48 42", "", 100, DOCKED, 20000, false},
        {"unknown kind keeps the state", "06 04 00 07 00 00 00", "", 100, DOCKED, 20000, false},
        {"loading ends again", "03 04 ff ff", "", 0xFF, DOCKED, 20000, false},
        {"unknown sub-type", "02 04 06", "", 0xFF, DOCKED, 20000, false},
        {"echo cut short", "04 04 03 00 01", "", 0xFF, DOCKED, 20000, false},
        {"no sub-type at all", "01 04", "", 0xFF, DOCKED, 20000, false},
        {"unknown echo selector", "07 04 03 02 01 00 00 00", "", 0xFF, DOCKED, 20000, false},
        {"launch", "06 04 00 00 00 00 00", "", 100, SPACE, 20000, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        connection.idleseconds_ = 12.0f;
        if (*row.server)
            Server(row.server);
        else
            cStateChangeProcessor::SendFirstLoadingPacket(&connection);
        EXPECT_EQ(TakeFrames(connection), row.client);
        EXPECT_EQ(resource.loadinit_->handshake_, row.flag);
        EXPECT_EQ(State(), row.state);
        EXPECT_EQ(resource.gameclock_, row.clock);
        EXPECT_EQ(connection.idleseconds_, row.keepalive ? 0.0f : 12.0f);
        EXPECT_EQ(resource.statekind_, row.state == DOCKED ? 1u : 0u);
    }
}

TEST_F(HandshakeFixture, SwitchDeletesTheOldStateBeforeBuildingTheNew)
{
    Server("06 04 00 00 00 00 00");
    boost::weak_ptr<cUniverse> first = SpaceState()->universe_;
    Server("06 04 00 00 00 00 00");   // the same kind again: a fresh state
    EXPECT_TRUE(first.expired());
    // The universe, the skybox and the state's own frame-rate display, each
    // filed once (this fixture makes no particle manager), the user ship,
    // drawn only (the universe updates it), and the ship controller,
    // updated only (the gauges belong to the GUI manager, not the
    // scheduler).
    EXPECT_EQ(resource.processor_->mathlist_.Count(), 4u);
    EXPECT_EQ(resource.processor_->renderlist_.Count(), 4u);
    Server("06 04 00 01 00 00 00");
    // Docked: a new frame-rate display, the menu background (drawn only)
    // and the star-base interface (drawn and updated).
    EXPECT_EQ(resource.processor_->mathlist_.Count(), 2u);
    EXPECT_EQ(resource.processor_->renderlist_.Count(), 3u);
}

// At a star base a tank level goes to the docked ship's tank of that kind
// and id; in space the same packet would go to the user ship.
TEST_F(HandshakeFixture, DockedTankLevelReachesTheDockedShip)
{
    Server("06 04 00 01 00 00 00");
    PROCESSING::cDockingState* docked = PROCESSING::DockedState();
    ASSERT_NE(docked, nullptr);
    ASSERT_TRUE(docked->starbase_ && docked->starbase_->dockedShip);
    OBJECTS::cTankSystem tank;
    tank.kind_ = 1;
    tank.id_ = 7;
    tank.level_ = 0.0f;
    docked->starbase_->dockedShip->tanks_.push_back(tank);

    // Docked, a level is kept as sent, also one that is no number: the
    // docked ship's users of it cope with any value.
    struct { const char* server; uint32_t level; } rows[] = {
        {"0f 04 02 00 01 00 00 00 07 00 00 00 00 00 80 3f", 0x3f800000},   // kind 1, id 7, level 1.0
        {"0f 04 02 00 01 00 00 00 08 00 00 00 00 00 00 40", 0x3f800000},   // no tank with id 8
        {"0f 04 02 00 01 00 00 00 07 00 00 00 01 00 c0 ff", 0xffc00001},   // a NaN with a payload
        {"0f 04 02 00 01 00 00 00 07 00 00 00 00 00 80 ff", 0xff800000},   // minus infinity
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.server);
        Server(row.server);
        uint32_t level;
        std::memcpy(&level, &docked->starbase_->dockedShip->tanks_.front().level_, sizeof level);
        EXPECT_EQ(level, row.level);
    }
}

// Damaged packets change nothing, and a value that cannot be used is left
// out; each leaves one line in the log saying why.
TEST_F(HandshakeFixture, UnusablePacketsAreLoggedAndDropped)
{
    const char* logname = "t_statechange_drops.log";
    std::remove(logname);
    resource.log_.reset(new cLog(logname));
    Server("06 04 00 00 00 00 00");
    resource.loadinit_->handshake_ = cLoadInit::HANDSHAKE_DONE;
    struct { const char* server; const char* logged; } rows[] = {
        {"02 04 01", "Invalid statechangeprocessor packet recived"},
        {"01 04", "no sub-type"},
        {"04 04 00 01 00", "state kind missing"},
        {"07 04 02 00 01 00 00 00", "tank level cut short"},
        {"0f 04 02 00 01 00 00 00 07 00 00 00 00 00 c0 7f", "tank level is not a number"},
        {"0e 04 05 0a 00 00 00 00 00 c8 42 00 00 48 42", "unknown ship type 10"},
        {"0e 04 05 01 00 00 00 00 00 c8 42 00 00 80 7f", "hull is not a number"},
        {"06 04 05 01 00 00 00", "user ship cut short"},
        {"02 04 ff", "loading value missing"},
    };
    for (const auto& row : rows)
        Server(row.server);
    resource.log_.reset();
    std::ifstream in(logname);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // Start-up line, one line per row, shut-down line.
    ASSERT_EQ(lines.size(), std::size(rows) + 2);
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_NE(lines[i + 1].find(rows[i].logged), std::string::npos) << lines[i + 1];
    EXPECT_EQ(resource.loadinit_->handshake_, cLoadInit::HANDSHAKE_DONE);
    EXPECT_NE(SpaceState(), nullptr);
    EXPECT_TRUE(connection.outgoing_.empty());
}
