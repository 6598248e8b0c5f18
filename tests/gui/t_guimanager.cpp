#include <gtest/gtest.h>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>
#include <boost/make_shared.hpp>
#include <boost/weak_ptr.hpp>
#include "Client/network/n_clientconnection.h"
#include "Client/processing/p_resource.h"
#include "Client/processing/p_statebase.h"
#include "Client/userinterface/u_actionsendpacket.h"
#include "Client/userinterface/u_guielement.h"
#include "Client/userinterface/u_guimanager.h"
#include "Shared/network/n_packet.h"

using namespace USERINTERFACE;
using MATH::cVector2;

namespace {

// Every call an element receives, as one line: "name slot args".
std::vector<std::string> g_calls;

std::string Format(const char* fmt, double a = 0, double b = 0, double c = 0, double d = 0, double e = 0)
{
    char line[160];
    std::snprintf(line, sizeof line, fmt, a, b, c, d, e);
    return line;
}

class cProbe : public cGuiElement
{
public:
    cProbe(const std::string& name, cVector2 tl, cVector2 br) : cGuiElement(nullptr, 0, tl, br), name_(name) {}
    ~cProbe() override { g_calls.push_back(name_ + " destroyed"); }

    void Render() override { Note("render", [] {}); }
    void Update(float) override { Note("update", [] {}); }
    bool OnMouseDown(BYTE b, cVector2 p) override { return Mouse(Format("down %g (%g,%g)", b, p.x, p.y)); }
    bool OnMouseDrag(BYTE b, cVector2 p, cVector2 c) override
    {
        return Mouse(Format("drag %g (%g,%g) (%g,%g)", b, p.x, p.y, c.x, c.y));
    }
    bool OnMouseUp(BYTE b, cVector2 p, cVector2 c) override
    {
        return Mouse(Format("up %g (%g,%g) (%g,%g)", b, p.x, p.y, c.x, c.y));
    }
    bool OnMouseDoubleClick(BYTE b, cVector2 p) override { return Mouse(Format("double %g (%g,%g)", b, p.x, p.y)); }
    bool OnMouseWheel(cVector2 p, float delta) override { return Mouse(Format("wheel (%g,%g) %g", p.x, p.y, delta)); }

    bool result_ = true;
    // Runs inside the next call, after it was recorded.
    std::function<void()> during_;

private:
    template <class F>
    void Note(const char* what, F)
    {
        g_calls.push_back(name_ + " " + what);
        if (during_) {
            auto during = during_;
            during_ = nullptr;
            during();
        }
    }
    bool Mouse(const std::string& what)
    {
        Note(what.c_str(), [] {});
        return result_;
    }

    std::string name_;
};

// The default handlers of the base, reached through an element that
// overrides only the pure operations.
class cPlain : public cGuiElement
{
public:
    cPlain() : cGuiElement(nullptr, 0, cVector2(0, 0), cVector2(1, 0.75f)) {}
    void Render() override {}
    void Update(float) override {}
};

boost::shared_ptr<cProbe> Probe(const std::string& name, float x1, float y1, float x2, float y2)
{
    return boost::make_shared<cProbe>(name, cVector2(x1, y1), cVector2(x2, y2));
}

struct GuiFixture : ::testing::Test
{
    GuiFixture()
    {
        g_calls.clear();
        PROCESSING::g_resource = &resource;
    }
    ~GuiFixture() override
    {
        manager.Clear();
        PROCESSING::g_resource = nullptr;
    }
    std::vector<std::string> Take()
    {
        std::vector<std::string> calls;
        calls.swap(g_calls);
        return calls;
    }

    PROCESSING::cResource resource;
    cGuiManager manager;
};

typedef std::vector<std::string> Calls;

} // namespace

// Each code reaches one slot with its button, and the arguments in the
// order the pointer fills them; codes outside the table reach nobody.
TEST_F(GuiFixture, EventCodesReachTheirHandlerSlots)
{
    auto element = Probe("e", 0.0f, 0.0f, 1.0f, 0.75f);
    manager.AddElement(element);
    struct Row { BYTE code; const char* call; } rows[] = {
        {0, "e down 0 (0.25,0.5)"},
        {1, "e drag 0 (0.25,0.5) (0.75,0.125)"},
        {2, "e up 0 (0.25,0.5) (0.75,0.125)"},
        {3, "e double 0 (0.25,0.5)"},
        {10, "e down 1 (0.25,0.5)"},
        {11, "e drag 1 (0.25,0.5) (0.75,0.125)"},
        {12, "e up 1 (0.25,0.5) (0.75,0.125)"},
        {13, "e double 1 (0.25,0.5)"},
        {20, "e down 2 (0.25,0.5)"},
        {21, "e drag 2 (0.25,0.5) (0.75,0.125)"},
        {22, "e up 2 (0.25,0.5) (0.75,0.125)"},
        {30, "e wheel (0.25,0.5) 0.75"},
        {4, nullptr}, {9, nullptr}, {14, nullptr},
        {23, nullptr},   // the middle button has no double click
        {31, nullptr}, {40, nullptr}, {255, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(int(row.code));
        const bool handled = manager.OnMouseEvent(row.code, 0.25f, 0.5f, 0.75f, 0.125f);
        EXPECT_EQ(handled, row.call != nullptr);
        EXPECT_EQ(Take(), row.call ? Calls{row.call} : Calls{});
    }
}

TEST_F(GuiFixture, DefaultHandlersAbsorbEveryEvent)
{
    manager.AddElement(boost::make_shared<cPlain>());
    for (BYTE code : {0, 1, 2, 3, 10, 11, 12, 13, 20, 21, 22, 30})
        EXPECT_TRUE(manager.OnMouseEvent(code, 0.5f, 0.5f, 0.0f, 0.0f)) << int(code);
    EXPECT_FALSE(manager.OnMouseEvent(0, 1.5f, 0.5f, 0.0f, 0.0f));
    cPlain plain;
    EXPECT_TRUE(plain.OnKey(0, 0));
}

TEST_F(GuiFixture, HitTestTable)
{
    // a: the whole left half; b: over a's right part, added later, with a
    // child c that reaches outside b; d: a later element that is hidden.
    auto a = Probe("a", 0.0f, 0.0f, 0.5f, 0.5f);
    auto b = Probe("b", 0.25f, 0.25f, 0.5f, 0.5f);
    auto c = Probe("c", 0.4f, 0.4f, 0.7f, 0.7f);
    auto d = Probe("d", 0.0f, 0.0f, 1.0f, 0.75f);
    b->AddChild(c);
    manager.AddElement(a);
    manager.AddElement(b);
    manager.AddElement(d);
    d->hidden = 1;
    struct Row { const char* what; float x, y; bool bdeclines, cdeclines; Calls calls; } rows[] = {
        {"left edge", 0.0f, 0.1f, false, false, {"a down 0 (0,0.1)"}},
        {"right edge", 0.5f, 0.1f, false, false, {"a down 0 (0.5,0.1)"}},
        {"bottom edge", 0.1f, 0.5f, false, false, {"a down 0 (0.1,0.5)"}},
        {"just outside", 0.5001f, 0.1f, false, false, {}},
        {"later element first", 0.3f, 0.3f, false, false, {"b down 0 (0.3,0.3)"}},
        {"declined: falls to the earlier one", 0.3f, 0.3f, true, false, {"b down 0 (0.3,0.3)", "a down 0 (0.3,0.3)"}},
        {"child inside its parent", 0.45f, 0.45f, false, false, {"c down 0 (0.45,0.45)"}},
        {"child declines: its parent", 0.45f, 0.45f, false, true,
         {"c down 0 (0.45,0.45)", "b down 0 (0.45,0.45)"}},
        {"both decline", 0.45f, 0.45f, true, true,
         {"c down 0 (0.45,0.45)", "b down 0 (0.45,0.45)", "a down 0 (0.45,0.45)"}},
        {"child outside its parent", 0.6f, 0.6f, false, false, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        b->result_ = !row.bdeclines;
        c->result_ = !row.cdeclines;
        EXPECT_EQ(manager.OnMouseEvent(0, row.x, row.y, 0, 0), !row.calls.empty());
        EXPECT_EQ(Take(), row.calls);
    }
}

TEST_F(GuiFixture, HiddenMutesAndHidesTheSubtreeInactiveFreezesOnlyUpdates)
{
    auto parent = Probe("p", 0.0f, 0.0f, 1.0f, 0.75f);
    auto child = Probe("c", 0.0f, 0.0f, 0.5f, 0.5f);
    auto later = Probe("l", 0.6f, 0.6f, 0.7f, 0.7f);
    parent->AddChild(child);
    manager.AddElement(parent);
    manager.AddElement(later);

    manager.Render();
    manager.Update(0.1f);
    EXPECT_EQ(Take(), (Calls{"p render", "c render", "l render", "p update", "c update", "l update"}));

    parent->inactive = 1;
    manager.Render();
    manager.Update(0.1f);
    EXPECT_TRUE(manager.OnMouseEvent(0, 0.1f, 0.1f, 0, 0));
    EXPECT_EQ(Take(), (Calls{"p render", "c render", "l render", "l update", "c down 0 (0.1,0.1)"}));

    parent->inactive = 0;
    parent->hidden = 1;
    manager.Render();
    manager.Update(0.1f);
    EXPECT_FALSE(manager.OnMouseEvent(0, 0.1f, 0.1f, 0, 0));
    EXPECT_EQ(Take(), (Calls{"l render", "p update", "c update", "l update"}));
}

// The pointer routes drags and releases by the point where the button went
// down, so they go to the pressed element wherever the cursor is now.
TEST_F(GuiFixture, DragAndReleaseFollowThePressPosition)
{
    auto button = Probe("button", 0.1f, 0.1f, 0.2f, 0.2f);
    manager.AddElement(button);
    // Pressed inside, dragged and released outside.
    manager.OnMouseEvent(0, 0.15f, 0.15f, 0, 0);
    manager.OnMouseEvent(1, 0.15f, 0.15f, 0.5f, 0.5f);
    manager.OnMouseEvent(2, 0.15f, 0.15f, 0.5f, 0.5f);
    EXPECT_EQ(Take(), (Calls{"button down 0 (0.15,0.15)", "button drag 0 (0.15,0.15) (0.5,0.5)",
                             "button up 0 (0.15,0.15) (0.5,0.5)"}));
    // Pressed outside, released inside: nothing reaches it.
    EXPECT_FALSE(manager.OnMouseEvent(0, 0.5f, 0.5f, 0, 0));
    EXPECT_FALSE(manager.OnMouseEvent(2, 0.5f, 0.5f, 0.15f, 0.15f));
    EXPECT_EQ(Take(), Calls{});
}

TEST_F(GuiFixture, RemoveAndClearCompareByAddress)
{
    auto a = Probe("a", 0, 0, 1, 1);
    auto b = Probe("b", 0, 0, 1, 1);
    auto stranger = Probe("s", 0, 0, 1, 1);
    manager.AddElement(a);
    manager.AddElement(boost::shared_ptr<cGuiElement>());   // empty entries are skipped
    manager.AddElement(b);
    a->AddChild(b);
    EXPECT_FALSE(manager.RemoveElement(stranger));
    EXPECT_FALSE(manager.RemoveElement(boost::shared_ptr<cGuiElement>()));
    EXPECT_FALSE(a->RemoveChild(stranger));
    EXPECT_FALSE(a->RemoveChild(boost::shared_ptr<cGuiElement>()));
    manager.Render();
    EXPECT_EQ(Take(), (Calls{"a render", "b render", "b render"}));

    EXPECT_TRUE(manager.RemoveElement(b));
    EXPECT_FALSE(manager.RemoveElement(b));
    EXPECT_TRUE(a->RemoveChild(b));
    EXPECT_FALSE(a->RemoveChild(b));
    EXPECT_EQ(manager.elements.size(), 2u);

    // A state change: the old state's elements go, the next state's stay.
    boost::weak_ptr<cProbe> old = a;
    a.reset();
    manager.Clear();
    EXPECT_TRUE(old.expired());
    manager.AddElement(Probe("n", 0, 0, 1, 1));
    manager.Render();
    EXPECT_EQ(Take(), (Calls{"a destroyed", "n render"}));
}

// An element lives as long as some list holds it; its destructor releases
// its children, which live on only where somebody else holds them.
TEST_F(GuiFixture, ChildrenLiveOnlyWhereHeld)
{
    auto parent = Probe("p", 0, 0, 1, 1);
    auto kept = Probe("kept", 0, 0, 1, 1);
    parent->AddChild(kept);
    parent->AddChild(Probe("owned", 0, 0, 1, 1));
    manager.AddElement(parent);
    parent.reset();
    EXPECT_EQ(Take(), Calls{});
    manager.Clear();
    EXPECT_EQ(Take(), (Calls{"p destroyed", "owned destroyed"}));
    EXPECT_EQ(kept.use_count(), 1);
}

// Handlers open and close menus: the walks must survive an element that
// removes itself (the manager held its only reference), removes the next
// one, or adds one, and must not call anything removed meanwhile.
TEST_F(GuiFixture, TreeChangesDuringAWalk)
{
    auto a = Probe("a", 0, 0, 1, 1);
    auto b = Probe("b", 0, 0, 1, 1);
    auto c = Probe("c", 0, 0, 1, 1);
    auto child = Probe("child", 0, 0, 1, 1);
    c->AddChild(child);
    manager.AddElement(a);
    manager.AddElement(b);
    manager.AddElement(c);

    // c declines the press and closes itself; b declines and removes a, so
    // the walk stops without calling a.
    c->result_ = false;
    b->result_ = false;
    child->result_ = false;
    cProbe* craw = c.get();
    c->during_ = [this, craw] {
        for (auto e : manager.elements)
            if (e.get() == craw) {
                manager.RemoveElement(e);
                break;
            }
    };
    b->during_ = [this, a] { manager.RemoveElement(a); };
    a.reset();
    c.reset();
    EXPECT_FALSE(manager.OnMouseEvent(0, 0.5f, 0.5f, 0, 0));
    // Both removed elements stay alive until the walk is over; a is never called.
    EXPECT_EQ(Take(), (Calls{"child down 0 (0.5,0.5)", "c down 0 (0.5,0.5)", "b down 0 (0.5,0.5)", "a destroyed",
                             "c destroyed"}));
    ASSERT_EQ(manager.elements.size(), 1u);

    // An update that adds an element: it is first updated by the next walk.
    b->during_ = [this] { manager.AddElement(Probe("new", 0, 0, 1, 1)); };
    manager.Update(0.1f);
    EXPECT_EQ(Take(), (Calls{"b update"}));
    manager.Update(0.1f);
    EXPECT_EQ(Take(), (Calls{"b update", "new update"}));

    // A render that takes its own children away: they are not drawn.
    b->AddChild(Probe("gone", 0, 0, 1, 1));
    b->during_ = [&] { b->children.clear(); };
    manager.Render();
    EXPECT_EQ(Take(), (Calls{"b render", "gone destroyed", "new render"}));
}

// While docked and the star base waits for the server, nothing of the GUI
// is drawn, updated or clicked; as soon as the flag clears it is again.
TEST_F(GuiFixture, WaitingAtTheStarBaseStopsEverything)
{
    bool waiting = true;
    manager.starbasewaiting_ = [&] { return waiting; };
    auto menu = Probe("menu", 0, 0, 1, 0.75f);
    auto item = Probe("item", 0, 0, 1, 0.75f);
    menu->AddChild(item);
    manager.AddElement(menu);

    resource.statekind_ = PROCESSING::cStateBase::KIND_DOCKED;
    EXPECT_TRUE(manager.Waiting());
    manager.Render();
    manager.Update(0.1f);
    EXPECT_FALSE(manager.OnMouseEvent(0, 0.5f, 0.5f, 0, 0));
    EXPECT_EQ(Take(), Calls{});

    // A click handler that starts a transaction: the children below it are
    // not reached any more in that walk.
    waiting = false;
    menu->during_ = [&] { waiting = true; };
    manager.Render();
    EXPECT_EQ(Take(), Calls{"menu render"});

    waiting = false;
    manager.Render();
    manager.Update(0.1f);
    EXPECT_TRUE(manager.OnMouseEvent(0, 0.5f, 0.5f, 0, 0));
    EXPECT_EQ(Take(), (Calls{"menu render", "item render", "menu update", "item update", "item down 0 (0.5,0.5)"}));

    // In space the flag means nothing.
    waiting = true;
    resource.statekind_ = PROCESSING::cStateBase::KIND_SPACE;
    EXPECT_FALSE(manager.Waiting());
    manager.Render();
    EXPECT_EQ(Take(), (Calls{"menu render", "item render"}));
}

TEST_F(GuiFixture, WithoutAStarBaseInterfaceNothingWaits)
{
    resource.statekind_ = PROCESSING::cStateBase::KIND_DOCKED;
    EXPECT_FALSE(manager.Waiting());
    manager.starbasewaiting_ = nullptr;
    EXPECT_FALSE(manager.Waiting());
}

TEST_F(GuiFixture, SendPacketActionQueuesItsOwnCopyEachTime)
{
    NETWORK::cClientConnection connection(nullptr);
    NETWORK::cPacket packet(4);
    packet.AppendByte(1);
    packet.AppendInt(0x01020304);
    cActionSendPacket* action = new cActionSendPacket(packet);
    packet.AppendByte(9);   // later changes to the original are not sent
    {
        // Without a connection nothing happens.
        action->Execute(7);
    }
    resource.connection_.reset(new NETWORK::cClientConnection(nullptr));
    action->Execute(0);
    action->Execute(1);
    ASSERT_EQ(resource.connection_->outgoing_.size(), 2u);
    for (const NETWORK::cPacket& sent : resource.connection_->outgoing_) {
        ASSERT_EQ(sent.length_, 6u);
        EXPECT_EQ(sent.data_[0], 4);
        EXPECT_EQ(sent.data_[1], 1);
        EXPECT_EQ(sent.data_[5], 1);
    }

    // Two holders; the second release deletes it.
    action->AddReference();
    action->AddReference();
    EXPECT_FALSE(action->ReleaseReference());
    EXPECT_EQ(action->ReferenceCount(), 1u);
    EXPECT_TRUE(action->ReleaseReference());
}

// A release nobody took is a caller's fault: logged, and the action stays
// for whoever really owns it.
TEST_F(GuiFixture, UnmatchedReleaseKeepsTheAction)
{
    NETWORK::cPacket packet(1);
    cActionSendPacket action(packet);
    EXPECT_FALSE(action.ReleaseReference());
    EXPECT_EQ(action.ReferenceCount(), 0u);
}
