#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <boost/make_shared.hpp>
#include <boost/weak_ptr.hpp>
#include "Client/processing/p_processor.h"

using PROCESSING::cMathProcess;
using PROCESSING::cProcessor;
using PROCESSING::cRenderProcess;

namespace {

// Both kinds at once, recording every call with its own name.
struct cRecorder : cMathProcess, cRenderProcess
{
    cRecorder(std::vector<std::string>& calls, std::string name) : calls_(calls), name_(std::move(name)) {}
    void Update(float) override
    {
        calls_.push_back("U" + name_);
        if (onupdate)
            onupdate();
    }
    void Render() override { calls_.push_back("R" + name_); }
    std::vector<std::string>& calls_;
    std::string name_;
    std::function<void()> onupdate;
};

} // namespace

TEST(Scheduler, RunsInPriorityThenIdOrderInBothCollections)
{
    std::vector<std::string> calls;
    cProcessor processor;
    std::vector<float> projection;
    processor.renderlist_.setperspective_ = [&](float f, float n, float z) { projection = {f, n, z}; };

    // Render order and update order differ on purpose (the pointer: U1, R15).
    struct { const char* name; DWORD update; DWORD render; } table[] = {
        {"console", 13, 13}, {"pointer", 1, 15}, {"gui", 12, 12}, {"fps", 12, 12}, {"universe", 4, 4},
    };
    std::vector<boost::shared_ptr<cRecorder>> held;
    for (const auto& row : table) {
        held.push_back(boost::make_shared<cRecorder>(calls, row.name));
        processor.mathlist_.Add(held.back(), row.update);
        processor.renderlist_.Add(held.back(), row.render);
        EXPECT_EQ(held.back()->UpdatePriority(), row.update);
        EXPECT_EQ(held.back()->RenderPriority(), row.render);
    }
    // Equal priorities run by ascending id, whatever that random id is.
    const bool guiFirstU = held[2]->UpdateId() < held[3]->UpdateId();
    const bool guiFirstR = held[2]->RenderId() < held[3]->RenderId();
    std::vector<std::string> expected = {"Upointer", "Uuniverse", guiFirstU ? "Ugui" : "Ufps", guiFirstU ? "Ufps" : "Ugui",
                                         "Uconsole", "Runiverse", guiFirstR ? "Rgui" : "Rfps", guiFirstR ? "Rfps" : "Rgui",
                                         "Rconsole", "Rpointer"};
    processor.mathlist_.UpdateAll(0.01f);
    processor.renderlist_.RenderAll();
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(projection, (std::vector<float>{30.0f, 3.0f, 50000.0f}));

    // Clear releases the scheduler's share; an empty render walk still sets
    // the projection.
    boost::weak_ptr<cRecorder> only = held[0];
    held.clear();
    processor.Clear();
    EXPECT_TRUE(only.expired());
    projection.clear();
    processor.renderlist_.RenderAll();
    EXPECT_EQ(projection.size(), 3u);
}

TEST(Scheduler, ClearAndAddFromInsideAWalk)
{
    std::vector<std::string> calls;
    cProcessor processor;
    auto first = boost::make_shared<cRecorder>(calls, "first");
    auto second = boost::make_shared<cRecorder>(calls, "second");
    auto late = boost::make_shared<cRecorder>(calls, "late");
    boost::weak_ptr<cRecorder> watchfirst = first;
    boost::weak_ptr<cRecorder> watchsecond = second;
    processor.mathlist_.Add(first, 1);
    processor.mathlist_.Add(second, 2);

    // The first process files another one: that one runs from the next walk.
    bool added = false;
    first->onupdate = [&] {
        if (!added)
            processor.mathlist_.Add(late, 0);
        added = true;
    };
    processor.mathlist_.UpdateAll(0.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"Ufirst", "Usecond"}));
    calls.clear();
    processor.mathlist_.UpdateAll(0.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"Ulate", "Ufirst", "Usecond"}));

    // The first process clears the scheduler while only the scheduler holds
    // it: it survives its own call, the rest are skipped, and it is gone
    // once the walk is over.
    calls.clear();
    late.reset();
    first->onupdate = [&] {
        processor.Clear();
        EXPECT_FALSE(watchfirst.expired());
    };
    first.reset();
    second.reset();
    processor.mathlist_.UpdateAll(0.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"Ulate", "Ufirst"}));
    EXPECT_TRUE(watchfirst.expired());
    EXPECT_TRUE(watchsecond.expired());
    EXPECT_EQ(processor.mathlist_.Count(), 0u);
}
