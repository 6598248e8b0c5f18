// The red lead marks of the targeting gauge, drawn on a real device large
// enough for a mark to cover several pixels: one per armed turret, where the
// target will be when a shot from the gun reaches it. The expected places are
// worked out here from the gun offset, the closing speed and the projection,
// not taken from the gauge.
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>
#include "Client/objects/o_hardpoint.h"
#include "Client/objects/o_networkship.h"
#include "Client/objects/o_turret.h"
#include "Client/objects/o_usership.h"
#include "Client/objects/o_weaponbase.h"
#include "Client/objects/o_weapondescription.h"
#include "Client/processing/p_resource.h"
#include "Client/processing/p_spacestate.h"
#include "Client/processing/p_universe.h"
#include "Client/userinterface/Gauges/ug_targeting.h"
#include "t_hudscreenapp.h"

using MATH::cVector3;

namespace {

const UINT W = 1600;
const UINT H = 1200;

// A weapon with a chosen shot speed and lead limit; kind 1 is a launcher.
class cGun : public OBJECTS::cWeaponBase
{
public:
    cGun(float speed, float maxlead, bool missile)
        : cWeaponBase(OBJECTS::cWeaponDescription(), nullptr), speed(speed), maxlead(maxlead)
    {
        kind_ = missile ? kMissileLauncher : 0;
    }
    void SetTrigger(DWORD) override {}
    void Update(float, OBJECTS::cHardPoint*, OBJECTS::cShip*) override {}
    void SetPowerStarved(BYTE) override {}
    float GetProjectileSpeed() override { return speed; }
    float GetMaxLeadTime() override { return maxlead; }
    float speed, maxlead;
};

struct sGunSpec { float speed, maxlead; bool missile; };

float Dot(const cVector3& a, const cVector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Ship axes as world vectors: right, up, forward.
struct sAxes { cVector3 right, up, forward; };

cVector3 ToWorld(const sAxes& a, const cVector3& v) { return a.right * v.x + a.up * v.y + a.forward * v.z; }

// Where a wedge's tip lands for a point, in overlay units: the view of a
// ship at `eye` with axes `a`, through the program's 30-degree perspective
// of aspect 4:3 and near plane 3 (its scale is 2 x near x tan(15 degrees)).
MATH::cVector2 Screen(const sAxes& a, const cVector3& eye, const cVector3& point)
{
    const cVector3 d = point - eye;
    const double yscale = 2.0 * 3.0 * std::tan(0.5235988 / 2.0), xscale = yscale / 1.3333334;
    const double qx = Dot(d, a.right) * xscale, qy = Dot(d, a.up) * yscale;
    const double qz = Dot(d, a.forward) * 5000.0 / (5000.0 - 3.0);
    return MATH::cVector2(float(qx / qz * 0.5 + 0.5), float(qy / qz * -0.375 + 0.375));
}

struct LeadFixture : ::testing::Test, HUDTEST::cHudScreen
{
    LeadFixture()
        : HUDTEST::cHudScreen("lead",
                              {"txt0.png", "txt0font.fnt", "txt1.png", "txt1font.fnt", "txt2.png", "txt2font.fnt",
                               "txt3.png", "txt3font.fnt", "hud1.png", "hud2.png", "hud4.png", "hud5.png", "hud7.png",
                               "hud8.png", "hud9.png"},
                              W, H)
    {
        EnterSpace();
    }

    static bool Red(const std::vector<uint8_t>& pixels, UINT x, UINT y)
    {
        const uint8_t* p = &pixels[(size_t(y) * W + x) * 4];
        return p[2] > 200 && p[1] < 60 && p[0] < 60;
    }
};

} // namespace

// Three armed turrets (a cannon, a launcher, a cannon at its lead limit), one
// empty turret and one bare hard point: three red marks, each where the
// target's path relative to the user ship is after the shot's flight time.
TEST_F(LeadFixture, OneMarkPerArmedTurretWhereTheShotMeetsTheTarget)
{
    ASSERT_TRUE(ready);
    const sAxes straight = {cVector3(1, 0, 0), cVector3(0, 1, 0), cVector3(0, 0, 1)};
    const sAxes turned = {cVector3(0, 0, -1), cVector3(0, 1, 0), cVector3(1, 0, 0)};   // a quarter turn right
    const sGunSpec guns[] = {{40.0f, 5.0f, false}, {30.0f, 5.0f, true}, {40.0f, 0.8f, false}};

    OBJECTS::cUserShip& user = *Space().usership_;
    for (const sGunSpec& g : guns) {
        OBJECTS::cHardPoint* h = new OBJECTS::cHardPoint();
        h->turret_ = new OBJECTS::cTurret();
        h->turret_->weapon_ = new cGun(g.speed, g.maxlead, g.missile);
        user.hardpoints_.push_back(h);
    }
    OBJECTS::cHardPoint* unarmed = new OBJECTS::cHardPoint();
    unarmed->turret_ = new OBJECTS::cTurret();
    user.hardpoints_.push_back(unarmed);
    user.hardpoints_.push_back(new OBJECTS::cHardPoint());

    OBJECTS::cNetworkShip* target = new OBJECTS::cNetworkShip(5, 0);
    target->hull_ = target->hullmax_ = target->shield_ = target->shieldmax_ = 100.0f;
    Space().universe_->networkships_[5] = target;

    for (const sAxes& axes : {straight, turned}) {
        SCOPED_TRACE(axes.forward.x);
        const cVector3 eye(10, 5, -20);
        user.movement_.world_ = MATH::cMatrix();
        const cVector3* rows[3] = {&axes.right, &axes.up, &axes.forward};
        for (int r = 0; r < 3; ++r) {
            user.movement_.world_(r, 0) = rows[r]->x;
            user.movement_.world_(r, 1) = rows[r]->y;
            user.movement_.world_(r, 2) = rows[r]->z;
        }
        user.movement_.world_.SetTranslation(eye);
        user.movement_.velocity_ = ToWorld(axes, cVector3(0, 0, 20));
        const cVector3 where = eye + ToWorld(axes, cVector3(20, -10, 30));
        target->movement_.world_.SetTranslation(where);
        target->movement_.velocity_ = user.movement_.velocity_ + ToWorld(axes, cVector3(-16, 12, 0));
        Space().targeting_->OnKey(USERINTERFACE::GAUGES::cTargeting::ACTION_TARGETSHIP, 0);
        ASSERT_TRUE(Space().targeting_->ShipTargeted());

        // The expected tips: the gun sits 1 below and 5.5 ahead of the ship's
        // centre; a cannon's shot gains the closing speed, a missile's not.
        std::vector<MATH::cVector2> tips;
        const cVector3 gun = eye + ToWorld(axes, cVector3(0, -1, 5.5f));
        const cVector3 relative = target->movement_.velocity_ - user.movement_.velocity_;
        for (const sGunSpec& g : guns) {
            const cVector3 d = where - gun;
            const float distance = std::sqrt(Dot(d, d));
            float speed = g.speed;
            if (!g.missile)
                speed += Dot(relative, d) / distance;
            const float t = std::max(0.001f, std::min(distance / speed, g.maxlead));
            tips.push_back(Screen(axes, eye, where + relative * t));
        }

        const std::vector<uint8_t> pixels = Frame();
        ASSERT_TRUE(resource.errortext_.empty()) << resource.errortext_;
        // A wedge's tip is its top corner; it is 2 x 0.0025 wide and 0.0025
        // tall, so its pixels centre 2/3 of its height below the tip.
        const float s = 0.0025f * W;
        size_t inMarks = 0;
        for (size_t i = 0; i < tips.size(); ++i) {
            SCOPED_TRACE(i);
            const float cx = tips[i].x * W, cy = tips[i].y * W + s * 2.0f / 3.0f;
            double sx = 0, sy = 0;
            size_t n = 0;
            for (UINT y = UINT(cy - 20); y < UINT(cy + 20); ++y)
                for (UINT x = UINT(cx - 20); x < UINT(cx + 20); ++x)
                    if (Red(pixels, x, y)) {
                        sx += x + 0.5;
                        sy += y + 0.5;
                        ++n;
                    }
            ASSERT_GT(n, 4u);
            EXPECT_NEAR(sx / n, cx, 1.5);
            EXPECT_NEAR(sy / n, cy, 1.5);
            inMarks += n;
        }
        // No other red on the screen: no mark for the empty turret or the
        // bare hard point.
        size_t all = 0;
        for (UINT y = 0; y < H; ++y)
            for (UINT x = 0; x < W; ++x)
                all += Red(pixels, x, y);
        EXPECT_EQ(all, inMarks);
    }
}
