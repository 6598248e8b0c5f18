#include <cmath>
#include <gtest/gtest.h>
#include "Client/graphics/g_standardvbobject.h"
#include "Client/graphics/g_textobject.h"
#include "Client/graphics/g_vertexformats.h"
#include "Client/userinterface/Gauges/ug_help.h"
#include "Client/userinterface/Gauges/ug_mainhud.h"
#include "Client/userinterface/Gauges/ug_powergauge.h"
#include "Client/userinterface/Gauges/ug_sphererothud.h"
#include "Client/userinterface/Gauges/ug_starnavgauge.h"
#include "Client/userinterface/Gauges/ug_targeting.h"
#include "Client/userinterface/u_usershipcontroler.h"
#include "t_hudfixture.h"

using namespace USERINTERFACE;
using namespace USERINTERFACE::GAUGES;

namespace {

template <class T>
T* Find(cGuiManager& gui)
{
    for (const auto& element : gui.elements)
        if (T* t = dynamic_cast<T*>(element.get()))
            return t;
    return nullptr;
}

// Left and right edge of bar r of a coloured-quad object.
void BarEdges(const GRAPHICS::cStandardVBObject& bars, DWORD r, float* left, float* right, DWORD* colour)
{
    const GRAPHICS::cVertex_D* v = reinterpret_cast<const GRAPHICS::cVertex_D*>(bars.vertices_.data()) + 6 * r;
    *left = 1;
    *right = 0;
    for (int i = 0; i < 6; ++i) {
        *left = std::min(*left, v[i].x);
        *right = std::max(*right, v[i].x);
    }
    *colour = v[0].color;
}

} // namespace

TEST_F(HudFixture, SpaceStateMakesTheGaugesInOrder)
{
    const auto& elements = resource.guimanager_->elements;
    ASSERT_EQ(elements.size(), 6u);
    auto it = elements.begin();
    EXPECT_NE(dynamic_cast<cHelp*>((it++)->get()), nullptr);
    EXPECT_NE(dynamic_cast<cMainHud*>((it++)->get()), nullptr);
    EXPECT_NE(dynamic_cast<cSphereRotHud*>((it++)->get()), nullptr);
    EXPECT_EQ((it++)->get(), Space()->powergauge_);
    EXPECT_EQ((it++)->get(), Space()->targeting_);
    EXPECT_EQ((it++)->get(), Space()->starnav_);
    // The controller is updated by the scheduler at its priority.
    EXPECT_EQ(resource.processor_->mathlist_.Occurrences(Space()->controler_.get()), 1u);
    EXPECT_EQ(Space()->controler_->UpdatePriority(), PROCESSING::cProcessor::PRIORITY_SHIPCONTROLER);
}

TEST_F(HudFixture, HelpToggledByF1PressesOnly)
{
    cHelp* help = Find<cHelp>(*resource.guimanager_);
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->hidden);
    Key(59, 0);
    EXPECT_FALSE(help->hidden);
    Key(59, 2);
    EXPECT_FALSE(help->hidden);
    Key(59, 0);
    Key(59, 0);   // twice in one frame: as it was
    EXPECT_FALSE(help->hidden);
    // Shown, it takes the clicks over its picture.
    EXPECT_TRUE(resource.guimanager_->OnMouseEvent(cGuiManager::MOUSE_DOWN, 0.1f, 0.1f, 0, 0));
}

TEST_F(HudFixture, PowerRowsFromTheShipsStores)
{
    OBJECTS::cUserShip& ship = *Ship();
    ship.levels_[0] = 500.0f;    // full
    ship.levels_[1] = 0.0f;      // empty
    ship.capacities_[2] = 0.0f;  // no such store fitted
    ship.levels_[2] = 7.0f;
    ship.levels_[3] = 750.0f;    // overfull
    ship.levels_[4] = 250.0f;
    ship.hull_ = 50.0f;
    ship.hullmax_ = 200.0f;
    cPowerGauge& gauge = *Space()->powergauge_;
    gauge.Update(0.01f);

    struct Row
    {
        float width;
        DWORD colour;
        float value;
    } rows[6] = {
        {0.125f, 0xFF009600, 100.0f}, {0.0f, 0xFFFF0000, 0.0f},       {0.0f, 0xFFFF0000, 0.0f},
        {0.1875f, 0xFF009600, 150.0f}, {0.0625f, 0xFF7F4B00, 50.0f}, {0.03125f, 0xFFBF2500, 25.0f},
    };
    for (DWORD r = 0; r < 6; ++r) {
        SCOPED_TRACE(r);
        float left, right;
        DWORD colour;
        BarEdges(*gauge.Bars(), r, &left, &right, &colour);
        EXPECT_NEAR(left, 0.175f, 1e-6f);
        EXPECT_NEAR(right - left, rows[r].width, 1e-6f);
        EXPECT_EQ(colour, rows[r].colour);
        EXPECT_EQ(gauge.Values()->Elements().at(r).text, GRAPHICS::cTextObject::FormatNumber(rows[r].value, 4, false));
    }
    EXPECT_EQ(gauge.Labels()->Elements().at(4).text, "Weapon");
    EXPECT_EQ(gauge.Labels()->Elements().count(3), 0u);
}

// The server's hull maximum is kept as sent: the hull row shows any of it
// without a bar of no width or a colour from a broken conversion.
TEST_F(HudFixture, HullRowTakesAnyHullMaximum)
{
    OBJECTS::cUserShip& ship = *Ship();
    cPowerGauge& gauge = *Space()->powergauge_;
    ship.hull_ = 50.0f;
    for (float hullmax : {NAN, INFINITY, -INFINITY, 0.0f, 1.0e-30f}) {
        SCOPED_TRACE(hullmax);
        ship.hullmax_ = hullmax;
        gauge.Update(0.01f);
        float left, right;
        DWORD colour;
        BarEdges(*gauge.Bars(), 5, &left, &right, &colour);
        EXPECT_TRUE(std::isfinite(right - left));
        EXPECT_FALSE(gauge.Values()->Elements().at(5).text.empty());
    }
    ship.hullmax_ = NAN;
    gauge.Update(0.01f);
    EXPECT_EQ(gauge.Values()->Elements().at(5).text, "nan");
}

TEST(PowerGauge, ColourClampsAndSurvivesNoNumber)
{
    EXPECT_EQ(cPowerGauge::BarColour(-3.0f), 0xFFFF0000u);
    EXPECT_EQ(cPowerGauge::BarColour(7.0f), 0xFF009600u);
    EXPECT_EQ(cPowerGauge::BarColour(NAN), 0xFFFF0000u);
    EXPECT_EQ(cPowerGauge::Fraction(3.0f, 0.0f), 0.0f);
}

// Stands in the manager's list for a gauge, with its rectangle and place,
// and notes when the gauge took a click.
class cTaker : public cGuiElement
{
public:
    cTaker(const cGuiElement::ptr& gauge, const char* name, std::string& taken)
        : cGuiElement(nullptr, 0, gauge->topLeft, gauge->bottomRight), gauge_(gauge), name_(name), taken_(taken)
    {
        hidden = gauge->hidden;
    }
    void Render() override {}
    void Update(float) override {}
    bool OnMouseDown(BYTE button, MATH::cVector2 position) override
    {
        const bool took = gauge_->OnMouseDown(button, position);
        if (took)
            taken_ += name_;
        return took;
    }

private:
    cGuiElement::ptr gauge_;
    const char* name_;
    std::string& taken_;
};

TEST_F(HudFixture, MainHudTakesClicksWherePowerGaugeDoesNot)
{
    resource.pointer_->ShowCursor();
    std::string taken;
    for (auto& element : resource.guimanager_->elements) {
        if (dynamic_cast<cMainHud*>(element.get()))
            element.reset(new cTaker(element, "main HUD", taken));
        else if (dynamic_cast<cPowerGauge*>(element.get()))
            element.reset(new cTaker(element, "power", taken));
    }
    struct Row { float x, y; const char* taker; } rows[] = {
        {0.2f, 0.7f, "power"},       // both: the power gauge, added later, is asked first
        {0.24f, 0.6f, "power"},
        {0.26f, 0.7f, "main HUD"},   // right of the power gauge
        {0.6f, 0.7f, "main HUD"},
        {0.99f, 0.74f, "main HUD"},
        {0.16f, 0.7f, "power"},      // left of the main HUD
        {0.6f, 0.56f, ""},           // above both
        {0.1f, 0.7f, ""},            // left of both
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.x << ", " << row.y);
        taken.clear();
        resource.guimanager_->OnMouseEvent(cGuiManager::MOUSE_DOWN, row.x, row.y, 0, 0);
        EXPECT_EQ(taken, row.taker);
    }
    // The targeting gauge's rectangle is upside down: never hit.
    EXPECT_FALSE(Space()->targeting_->Contains(0.4f, 0.55f));
}
