/*
 * Checks that building a space or docking state registers the shared pointer, GUI manager and
 * console with the processor and key control. The fixture creates these shared parts once; the
 * test then deletes and rebuilds the state in a loop, so later states reuse parts earlier ones
 * registered. It checks that each part is registered exactly once, with its priority, that the key
 * owners and pointer mode follow the kind of state, and that deleting a state empties the GUI
 * manager and frees its elements.
 */
#include <gtest/gtest.h>
#include <boost/make_shared.hpp>
#include <boost/weak_ptr.hpp>
#include "Client/processing/p_dockingstate.h"
#include "Client/processing/p_processor.h"
#include "Client/processing/p_resource.h"
#include "Client/processing/p_spacestate.h"
#include "Client/userinterface/Gauges/ug_console.h"
#include "Client/userinterface/u_guielement.h"
#include "Client/userinterface/u_guimanager.h"
#include "Client/userinterface/u_keycontrol.h"
#include "Client/userinterface/u_mousejoystickin.h"
#include "Client/userinterface/u_starbaseinterface.h"

using namespace PROCESSING;
using namespace USERINTERFACE;

namespace {

// A do-nothing element covering the overlay. The test tracks it only through a weak pointer to see
// whether a state teardown freed it.
class cGauge : public cGuiElement
{
public:
    cGauge() : cGuiElement(nullptr, 0, MATH::cVector2(0, 0), MATH::cVector2(1, 0.75f)) {}
    void Render() override {}
    void Update(float) override {}
};

struct WiringFixture : ::testing::Test
{
    // These parts outlive any single state, so every state constructor must register them again
    // without duplicating earlier entries.
    WiringFixture()
    {
        g_resource = &resource;
        resource.processor_.reset(new cProcessor());
        resource.keycontrol_.reset(new cKeyControl());
        resource.guimanager_.reset(new cGuiManager());
        resource.console_.reset(new GAUGES::cConsole());
        resource.pointer_.reset(new cMouseJoystickIn());
    }
    ~WiringFixture() override
    {
        // The state is deleted while g_resource still points at this resource, and only then is
        // the pointer cleared.
        delete resource.state_;
        resource.state_ = nullptr;
        g_resource = nullptr;
    }

    PROCESSING::cResource resource;
};

} // namespace

// Every switch files the pointer, GUI manager and console once each at
// their priorities, binds the console's keys again, and sets the pointer
// by the kind of state; the old state's GUI elements are gone.
TEST_F(WiringFixture, EachStateFilesTheSharedInterfaceOnce)
{
    cProcessor& processor = *resource.processor_;
    boost::weak_ptr<cGuiElement> gauge;
    // The same kind appears twice in a row and both kinds repeat, so a state that registered parts
    // without checking for earlier entries would fail the count of one.
    for (DWORD kind : {0u, 1u, 1u, 0u}) {
        SCOPED_TRACE(kind);
        delete resource.state_;
        resource.state_ = nullptr;
        // In the first round the weak pointer is empty and so expired; in later rounds it expires
        // only if deleting the state released the gauge added at the end of the previous round.
        EXPECT_TRUE(gauge.expired());
        EXPECT_TRUE(resource.guimanager_->elements.empty());
        if (kind == cStateBase::KIND_SPACE)
            resource.state_ = new cSpaceState();
        else
            resource.state_ = new cDockingState();

        cMouseJoystickIn* pointer = resource.pointer_.get();
        EXPECT_EQ(processor.mathlist_.Occurrences(pointer), 1u);
        EXPECT_EQ(processor.renderlist_.Occurrences(pointer), 1u);
        EXPECT_EQ(pointer->UpdatePriority(), 1u);
        EXPECT_EQ(pointer->RenderPriority(), 15u);
        // Both are cast to the shared base so the initializer list has a single element type.
        for (const auto* p : {static_cast<PROCESSING::cMathProcess*>(resource.guimanager_.get()),
                              static_cast<PROCESSING::cMathProcess*>(resource.console_.get())})
            EXPECT_EQ(processor.mathlist_.Occurrences(p), 1u);
        EXPECT_EQ(processor.renderlist_.Occurrences(resource.guimanager_.get()), 1u);
        EXPECT_EQ(processor.renderlist_.Occurrences(resource.console_.get()), 1u);
        EXPECT_EQ(resource.guimanager_->RenderPriority(), 12u);
        EXPECT_EQ(resource.console_->UpdatePriority(), 13u);

        cKeyBindable* console = resource.console_.get();
        const bool space = kind == cStateBase::KIND_SPACE;
        for (BYTE key : {41, 74})
            EXPECT_EQ(resource.keycontrol_->Binding(key).owner, console);
        // Docked, the star-base interface binds Enter after the console and
        // owns it there.
        if (space)
            EXPECT_EQ(resource.keycontrol_->Binding(28).owner, console);
        else
            EXPECT_EQ(resource.keycontrol_->Binding(28).owner,
                      static_cast<cKeyBindable*>(PROCESSING::DockedState()->starbase_.get()));
        // The cursor is shown only when docked. In space the pointer owns its toggle key instead.
        EXPECT_EQ(pointer->Shown(), !space);
        EXPECT_EQ(resource.keycontrol_->Binding(cMouseJoystickIn::kToggleKey).owner == pointer, space);

        // Added for the next round, whose state deletion must free it.
        boost::shared_ptr<cGuiElement> element = boost::make_shared<cGauge>();
        resource.guimanager_->AddElement(element);
        gauge = element;
    }
}
