#pragma once
// What the trading screens need around them in a test: an application
// object with a game connection whose queued packets can be read back, a
// console whose lines can be read back, and an action that records what it
// was told.
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <vector>
#include "Client/network/n_clientconnection.h"
#include "Client/processing/p_dockingstate.h"
#include "Client/processing/p_resource.h"
#include "Client/userinterface/u_starbaseinterface.h"
#include "Client/userinterface/Gauges/ug_console.h"
#include "Client/userinterface/u_baseaction.h"
#include "Shared/network/n_packet.h"

namespace TRADETEST {

// Holds one reference of its own, like the star-base interface, so that
// menu entries naming it never delete it.
class cRecorder : public USERINTERFACE::cBaseAction
{
public:
    cRecorder() { AddReference(); }
    void Execute(DWORD id) override { ids.push_back(id); }
    std::vector<DWORD> ids;
};

inline std::string Hex(const NETWORK::cPacket& packet)
{
    std::string out;
    char byte[4];
    for (DWORD i = 0; i < packet.length_; ++i) {
        std::snprintf(byte, sizeof byte, "%s%02x", i ? " " : "", packet.data_[i]);
        out += byte;
    }
    return out;
}

struct TradeFixture : ::testing::Test
{
    TradeFixture()
    {
        PROCESSING::g_resource = &resource;
        resource.connection_.reset(new NETWORK::cClientConnection(nullptr));
        resource.console_.reset(new USERINTERFACE::GAUGES::cConsole());
    }
    ~TradeFixture() override
    {
        delete resource.state_;
        resource.state_ = nullptr;
        resource.console_.reset();
        PROCESSING::g_resource = nullptr;
    }

    // Docked, with a star-base interface of its own (no scheduler, so the
    // state does not file one). Returns the interface.
    USERINTERFACE::cStarBaseInterface& Dock()
    {
        PROCESSING::cDockingState* state = new PROCESSING::cDockingState();
        resource.state_ = state;
        state->starbase_.reset(new USERINTERFACE::cStarBaseInterface());
        return *state->starbase_;
    }

    // Every packet queued since the last call, hex bytes without the
    // length byte, packets apart by " | ".
    std::string Sent()
    {
        std::string out;
        for (const auto& packet : resource.connection_->outgoing_) {
            if (!out.empty())
                out += " | ";
            out += Hex(packet);
        }
        resource.connection_->outgoing_.clear();
        return out;
    }

    std::vector<std::string> ConsoleLines()
    {
        std::vector<std::string> lines;
        for (const auto& item : resource.console_->Items())
            lines.push_back(item.text);
        return lines;
    }

    PROCESSING::cResource resource;
    cRecorder parent;
};

} // namespace TRADETEST
