#pragma once
// What the ship tests share: an application object with a scheduler and a
// connection that keeps what the ships send, a weapon that records what its
// turret hands it, and a model that counts its draws.
#include <gtest/gtest.h>
#include <vector>
#include "Client/graphics/g_modelbase.h"
#include "Client/network/n_clientconnection.h"
#include "Client/objects/o_weapondescription.h"
#include "Client/objects/o_weaponbase.h"
#include "Client/processing/p_processor.h"
#include "Client/processing/p_resource.h"
#include "Client/processing/p_spacestate.h"
#include "Shared/network/n_packet.h"

namespace SHIPTEST {

struct cFakeWeapon : OBJECTS::cWeaponBase
{
    static int deleted;

    explicit cFakeWeapon(OBJECTS::cShip* owner, float powerpershot = 10.0f)
        : cWeaponBase(OBJECTS::cWeaponDescription(), owner)
    {
        powerpershot_ = powerpershot;
    }
    ~cFakeWeapon() override { ++deleted; }
    void SetTrigger(DWORD) override {}
    void Update(float, OBJECTS::cHardPoint*, OBJECTS::cShip* target) override { targets.push_back(target); }
    void SetPowerStarved(BYTE starved) override { powerstarved_ = starved; }

    std::vector<OBJECTS::cShip*> targets;   // one per update
};

struct cCountingModel : GRAPHICS::cModelBase
{
    explicit cCountingModel(float radius) { radius_ = radius; }
    void Render(const MATH::cMatrix* world, const std::vector<GRAPHICS::cShaderPramItem>*,
                const std::vector<GRAPHICS::cShaderTextureItem>*) override
    {
        worlds.push_back(*world);
    }
    std::vector<MATH::cMatrix> worlds;
};

struct ShipFixture : ::testing::Test
{
    ShipFixture()
    {
        PROCESSING::g_resource = &resource;
        resource.processor_.reset(new PROCESSING::cProcessor());
        resource.connection_.reset(new NETWORK::cClientConnection(nullptr));
        cFakeWeapon::deleted = 0;
    }
    ~ShipFixture() override
    {
        delete resource.state_;
        resource.state_ = nullptr;
        PROCESSING::g_resource = nullptr;
    }

    PROCESSING::cSpaceState* EnterSpace()
    {
        delete resource.state_;
        resource.state_ = nullptr;
        resource.state_ = new PROCESSING::cSpaceState();
        return PROCESSING::SpaceState();
    }

    // Everything queued since the last call, each packet's bytes from its
    // type byte on.
    std::vector<std::vector<BYTE>> Sent()
    {
        std::vector<std::vector<BYTE>> out;
        for (const NETWORK::cPacket& packet : resource.connection_->outgoing_)
            out.emplace_back(packet.data_, packet.data_ + packet.length_);
        resource.connection_->outgoing_.clear();
        return out;
    }

    PROCESSING::cResource resource;
};

} // namespace SHIPTEST
