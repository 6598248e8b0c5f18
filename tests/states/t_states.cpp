/*
 * Checks that switching the global resource between space and docked states takes the old state
 * down completely before the new one is built. The fixture points g_resource at its own cResource
 * with a fresh processor and clears the pointer again on destruction, so SpaceState() and
 * DockedState() read only this resource. Each pass of the loop deletes the current state, expects
 * both processor lists to be empty and the last universe gone, then builds the next kind and
 * checks that no object is filed twice.
 */
#include <gtest/gtest.h>
#include <boost/weak_ptr.hpp>
#include "Client/processing/p_dockingstate.h"
#include "Client/processing/p_processor.h"
#include "Client/processing/p_resource.h"
#include "Client/processing/p_spacestate.h"
#include "Client/processing/p_universe.h"

using namespace PROCESSING;

namespace {

struct StatesFixture : ::testing::Test
{
    StatesFixture()
    {
        g_resource = &resource;
        resource.processor_.reset(new cProcessor());
    }
    ~StatesFixture() { g_resource = nullptr; }

    // Works for any list that offers Filed() and Occurrences(); a double registration would show
    // up as a count of 2.
    template <class L>
    static void ExpectEachFiledOnce(const L& list)
    {
        for (const auto& p : list.Filed())
            EXPECT_EQ(list.Occurrences(p.get()), 1u);
    }

    cResource resource;
};

} // namespace

TEST_F(StatesFixture, EachSwitchTakesTheOldStateDownBeforeTheNewOneFiles)
{
    boost::weak_ptr<cUniverse> previous;
    // Two space kinds in a row check that a space state also replaces another space state cleanly,
    // not only a state of the other kind.
    for (DWORD kind : {0u, 0u, 1u, 0u, 1u}) {
        SCOPED_TRACE(kind);
        delete resource.state_;
        resource.state_ = nullptr;
        EXPECT_EQ(resource.processor_->mathlist_.Count(), 0u);
        EXPECT_EQ(resource.processor_->renderlist_.Count(), 0u);
        // The weak_ptr only expires when nothing else still holds the universe, so any leftover
        // reference from the processor lists would fail this.
        EXPECT_TRUE(previous.expired());   // with all its ships, stations, ...

        if (kind == cStateBase::KIND_SPACE)
            resource.state_ = new cSpaceState();
        else
            resource.state_ = new cDockingState();
        // Building the state sets the resource's kind; the test relies on this rather than setting
        // it itself.
        EXPECT_EQ(resource.statekind_, kind);
        ExpectEachFiledOnce(resource.processor_->mathlist_);
        ExpectEachFiledOnce(resource.processor_->renderlist_);

        if (kind == cStateBase::KIND_SPACE) {
            ASSERT_NE(SpaceState(), nullptr);
            EXPECT_EQ(DockedState(), nullptr);
            cUniverse* universe = SpaceState()->universe_.get();
            EXPECT_EQ(resource.processor_->mathlist_.Occurrences(universe), 1u);
            EXPECT_EQ(resource.processor_->renderlist_.Occurrences(universe), 1u);
            EXPECT_EQ(universe->UpdatePriority(), cProcessor::PRIORITY_UNIVERSE);
            EXPECT_TRUE(universe->networkships_.empty());
            previous = SpaceState()->universe_;
        } else {
            EXPECT_EQ(SpaceState(), nullptr);
            ASSERT_NE(DockedState(), nullptr);
        }
    }
    // Shut-down deletes the last state.
}

TEST_F(StatesFixture, NoStateMeansNoSpaceOrDockedState)
{
    EXPECT_EQ(SpaceState(), nullptr);
    EXPECT_EQ(DockedState(), nullptr);
    // With no resource at all, both accessors are still expected to return null.
    g_resource = nullptr;
    EXPECT_EQ(SpaceState(), nullptr);
    EXPECT_EQ(DockedState(), nullptr);
}
