// USERINTERFACE::cKeyControl: delivery to bound owners, text capture, and
// the bindings across a state switch, from SDL events to OnKey / OnText.
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>
#include "Client/processing/p_processor.h"
#include "Client/processing/p_resource.h"
#include "Client/processing/p_spacestate.h"
#include "Client/processing/p_dockingstate.h"
#include "Client/sound/s_music.h"
#include "Client/userinterface/u_directinput.h"
#include "Client/userinterface/u_fpsdisplay.h"
#include "Client/userinterface/u_keycontrol.h"
#include "input_fixture.h"

using namespace INPUTTEST;
using namespace USERINTERFACE;

namespace {

// Stands in for any bound owner: each OnKey appends its (action, state) pair in arrival order and
// reports the key as handled. In these tests state 0 is the press and 2 the release.
struct cRecorder : cKeyBindable
{
    bool OnKey(DWORD action, DWORD state) override
    {
        calls.emplace_back(action, state);
        return true;
    }
    std::vector<std::pair<DWORD, DWORD>> calls;
};

// OnText runs once per Frame while capture is on, so each call records one frame's text_ and
// eventcount_ side by side.
struct cTextReceiver : cKeyboardBindable
{
    void OnText() override
    {
        texts.push_back(text_);
        counts.push_back(eventcount_);
    }
    std::vector<std::string> texts;
    std::vector<DWORD> counts;
};

typedef std::vector<std::pair<DWORD, DWORD>> Calls;

// The application object with the parts the key control works with, as
// start-up makes them, and frames that pump and update as the loop does.
struct KeyControlFixture : ::testing::Test
{
    // g_resource is set before the input objects are made, and the keyboard is acquired once the
    // window has focus. One Frame then runs before the test body starts.
    KeyControlFixture()
    {
        DINPUT::FAULT::Clear();
        PROCESSING::g_resource = &resource;
        resource.directinput_.reset(new cDirectInput(nullptr, window.handle()));
        resource.keycontrol_.reset(new cKeyControl());
        window.Focus(true);
        resource.keycontrol_->FlushKeyboard();   // acquires the keyboard
        Frame();
    }
    // The state is deleted while the key control still exists, because deleting a state clears the
    // key control's bindings. Resetting keycontrol_ first would leave that teardown nothing to
    // clear.
    ~KeyControlFixture()
    {
        delete resource.state_;
        resource.state_ = nullptr;
        resource.keycontrol_.reset();
        resource.directinput_.reset();
        PROCESSING::g_resource = nullptr;
    }

    // Tap and Key only queue window events. Nothing reaches an owner until Pump delivers them and
    // Update dispatches them, so every check on calls comes after a Frame.
    void Frame()
    {
        cInputWindow::Pump();
        keys().Update();
    }
    cKeyControl& keys() { return *resource.keycontrol_; }

    cInputWindow window{false};
    PROCESSING::cResource resource;
};

} // namespace

// A second Bind on the same key replaces the owner, so first never hears RETURN. A tap sends its
// press and its release within the one Frame. The unbound B is dropped.
TEST_F(KeyControlFixture, BoundKeysReachTheirLastOwnerInOrder)
{
    cRecorder first, second, other;
    keys().Bind(sKeyBinding(&first, DIK_RETURN, 0));
    keys().Bind(sKeyBinding(&second, DIK_RETURN, 4));
    keys().Bind(sKeyBinding(&other, DIK_F2, 7));

    window.Tap(SDL_SCANCODE_RETURN);
    window.Tap(SDL_SCANCODE_F2);
    window.Tap(SDL_SCANCODE_B);   // not bound: dropped
    Frame();
    EXPECT_TRUE(first.calls.empty());
    EXPECT_EQ(second.calls, (Calls{{4, 0}, {4, 2}}));
    EXPECT_EQ(other.calls, (Calls{{7, 0}, {7, 2}}));

    // A key held over frames: press in one, release in a later one.
    window.Key(SDL_SCANCODE_F2, true);
    // Frames with the key held and no new event dispatch nothing; only the press and the release
    // produce calls.
    Frame();
    Frame();
    window.Key(SDL_SCANCODE_F2, false);
    Frame();
    EXPECT_EQ(other.calls, (Calls{{7, 0}, {7, 2}, {7, 0}, {7, 2}}));

    // ClearBindings empties the table, so the taps below add no calls and Binding reports a null
    // owner.
    keys().ClearBindings();
    window.Tap(SDL_SCANCODE_RETURN);
    window.Tap(SDL_SCANCODE_F2);
    Frame();
    EXPECT_EQ(second.calls.size(), 2u);
    EXPECT_EQ(other.calls.size(), 4u);
    EXPECT_EQ(keys().Binding(DIK_F2).owner, nullptr);
}

// Both codes lie outside the kKeys entries and Bind refuses them. The loop checks that no entry
// was written, for instance through a code cut down to a BYTE.
TEST_F(KeyControlFixture, AKeyCodePastTheTableIsRefused)
{
    cRecorder owner;
    keys().Bind(sKeyBinding(&owner, 256, 1));
    keys().Bind(sKeyBinding(&owner, 0xFFFFFFFFu, 1));
    for (DWORD k = 0; k < cKeyControl::kKeys; ++k)
        EXPECT_EQ(keys().Binding(BYTE(k)).owner, nullptr) << k;
    EXPECT_EQ(keys().KeyName(256), "");
}

TEST_F(KeyControlFixture, TextCaptureTypesTheFramesPressesAndServesNoBinding)
{
    cRecorder help, console;
    cTextReceiver text;
    keys().Bind(sKeyBinding(&help, DIK_F1, 0));
    keys().Bind(sKeyBinding(&console, DIK_GRAVE, 0));
    // F1's press goes to help before capture starts. Its release arrives during capture and
    // becomes typing, so help never sees it.
    window.Key(SDL_SCANCODE_F1, true);   // pressed before the capture, released during it
    Frame();
    keys().SetTextCapture(&text);

    // Rows run in order and keys stay held from one row to the next. Each row lists the events of
    // one frame, the text expected from them and the event count. Example: A down, A up, LSHIFT
    // down, A down is four events. Shift is down when the frame ends, so both A presses type as
    // "AA".
    struct
    {
        const char* what;
        std::vector<std::pair<SDL_Scancode, bool>> keys;
        std::string text;
        DWORD events;
    } frames[] = {
        {"nothing typed", {}, "", 0},
        {"F1 types nothing", {{SDL_SCANCODE_F1, false}, {SDL_SCANCODE_F1, true}}, "", 2},
        {"shift as it is after the frame applies to all of it",
         {{SDL_SCANCODE_A, true}, {SDL_SCANCODE_A, false}, {SDL_SCANCODE_LSHIFT, true}, {SDL_SCANCODE_A, true}},
         "AA", 4},
        {"shift released in the frame", {{SDL_SCANCODE_A, false}, {SDL_SCANCODE_LSHIFT, false},
                                         {SDL_SCANCODE_1, true}, {SDL_SCANCODE_1, false}}, "1", 4},
        {"a key without a character does not end the text",
         {{SDL_SCANCODE_H, true}, {SDL_SCANCODE_UP, true}, {SDL_SCANCODE_I, true}, {SDL_SCANCODE_RSHIFT, true},
          {SDL_SCANCODE_SLASH, true}},
         "HI?", 5},
        {"bound keys are characters too",
         {{SDL_SCANCODE_H, false}, {SDL_SCANCODE_UP, false}, {SDL_SCANCODE_I, false}, {SDL_SCANCODE_SLASH, false},
          {SDL_SCANCODE_RSHIFT, false}, {SDL_SCANCODE_GRAVE, true}, {SDL_SCANCODE_RETURN, true},
          {SDL_SCANCODE_BACKSPACE, true}, {SDL_SCANCODE_DELETE, true}, {SDL_SCANCODE_KP_ENTER, true}},
         std::string("`\n\b\x7f\n"), 10},
    };
    // The receiver is cleared per row, so the ASSERT below demands exactly one OnText per Frame,
    // even for the frame with no events.
    for (const auto& f : frames) {
        SCOPED_TRACE(f.what);
        text.texts.clear();
        text.counts.clear();
        for (const auto& k : f.keys)
            window.Key(k.first, k.second);
        Frame();
        ASSERT_EQ(text.texts.size(), 1u);
        EXPECT_EQ(text.texts[0], f.text);
        EXPECT_EQ(text.counts[0], f.events);
    }
    // The last frame began with five releases, so its sixth event is GRAVE's press, carrying data
    // 0x80. Slot 10 lies past that frame's ten events and reads zero.
    EXPECT_EQ(text.events_[5].dwOfs, DWORD(DIK_GRAVE));
    EXPECT_EQ(text.events_[5].dwData, 0x80u);
    EXPECT_EQ(text.events_[10].dwOfs, 0u);   // past this frame's events: zeros
    // Only the press before the capture; its release never arrives.
    EXPECT_EQ(help.calls, (Calls{{0, 0}}));
    // GRAVE was typed during capture, so its bound owner never received the press.
    EXPECT_TRUE(console.calls.empty());

    // With capture ended, GRAVE's release goes to console as a lone {0, 2}. No further OnText
    // follows.
    keys().ClearTextCapture();
    window.Key(SDL_SCANCODE_GRAVE, false);
    Frame();
    EXPECT_EQ(console.calls, (Calls{{0, 2}}));
    EXPECT_EQ(text.texts.size(), 1u);
}

TEST(KeyTables, CharactersAndNames)
{
    // Numeric-pad keys give the same character shifted or not. Keys with no character, including
    // codes 0 and 255, give 0 either way.
    const struct { BYTE key; char plain; char shifted; } chars[] = {
        {DIK_1, '1', '!'}, {DIK_0, '0', ')'}, {DIK_MINUS, '-', '_'}, {DIK_EQUALS, '=', '+'},
        {DIK_TAB, '\t', '\t'}, {DIK_Q, 'q', 'Q'}, {DIK_RBRACKET, ']', '}'}, {DIK_L, 'l', 'L'},
        {DIK_APOSTROPHE, '\'', '"'}, {DIK_GRAVE, '`', '~'}, {DIK_BACKSLASH, '\\', '|'}, {DIK_M, 'm', 'M'},
        {DIK_SLASH, '/', '?'}, {DIK_MULTIPLY, '*', '*'}, {DIK_SPACE, ' ', ' '}, {DIK_NUMPAD7, '7', '7'},
        {DIK_SUBTRACT, '-', '-'}, {DIK_ADD, '+', '+'}, {DIK_NUMPAD0, '0', '0'}, {0x54, '-', '-'},
        {DIK_NUMPADEQUALS, '=', '='}, {DIK_NUMPADCOMMA, ',', ','}, {DIK_DIVIDE, '/', '/'},
        {DIK_DECIMAL, 0, 0}, {DIK_LSHIFT, 0, 0}, {DIK_F1, 0, 0}, {DIK_HOME, 0, 0}, {0, 0, 0}, {255, 0, 0},
    };
    for (const auto& c : chars) {
        EXPECT_EQ(cKeyControl::Character(c.key, false), c.plain) << int(c.key);
        EXPECT_EQ(cKeyControl::Character(c.key, true), c.shifted) << int(c.key);
    }
    cKeyControl keys;
    // Codes without a name come back as "Key " followed by the decimal code.
    const struct { DWORD key; const char* name; } names[] = {
        {0, "Key 0"}, {1, "Escape"}, {11, "0"}, {40, "'"}, {41, "`"}, {43, "\\"}, {60, "F2"}, {78, "+"},
        {84, "Key 84"}, {88, "F12"}, {156, "Num Enter"}, {201, "Key 201"}, {209, "Page Down"},
        {211, "Delete"}, {255, "Key 255"},
    };
    for (const auto& n : names)
        EXPECT_EQ(keys.KeyName(n.key), n.name) << n.key;
}

TEST_F(KeyControlFixture, AStateSwitchClearsEveryBindingAndTheNextStateBindsItsOwn)
{
    resource.processor_.reset(new PROCESSING::cProcessor());
    SOUND::cMusic music;
    // The deleter does nothing, because music lives on this test's stack and the resource must not
    // free it.
    resource.music_ = boost::shared_ptr<SOUND::cMusic>(&music, [](SOUND::cMusic*) {});
    cRecorder leftover;

    // Making the state binds F2 to a new fps display and both EQUALS and MINUS to music.
    // leftover's binding is added afterwards to show that the switch clears bindings the state did
    // not make too.
    resource.state_ = new PROCESSING::cSpaceState();
    keys().Bind(sKeyBinding(&leftover, DIK_A, 3));
    auto* fps = dynamic_cast<cFpsDisplay*>(keys().Binding(DIK_F2).owner);
    ASSERT_NE(fps, nullptr);
    EXPECT_EQ(keys().Binding(DIK_F2).action, DWORD(cFpsDisplay::ACTION_TOGGLE));
    EXPECT_EQ(keys().Binding(DIK_EQUALS).owner, &music);
    EXPECT_EQ(keys().Binding(DIK_EQUALS).action, DWORD(SOUND::cMusic::kActionNext));
    EXPECT_EQ(keys().Binding(DIK_MINUS).owner, &music);
    EXPECT_EQ(keys().Binding(DIK_MINUS).action, DWORD(SOUND::cMusic::kActionPrevious));

    // F2 pressed and released shows the display.
    EXPECT_FALSE(fps->Shown());
    window.Tap(SDL_SCANCODE_F2);
    Frame();
    EXPECT_TRUE(fps->Shown());

    // Deleting the state clears every entry, leftover's A included. The frame below must therefore
    // make no call into the display that was destroyed with the state.
    delete resource.state_;
    resource.state_ = nullptr;
    for (DWORD k = 0; k < cKeyControl::kKeys; ++k)
        EXPECT_EQ(keys().Binding(BYTE(k)).owner, nullptr) << k;
    window.Tap(SDL_SCANCODE_A);
    window.Tap(SDL_SCANCODE_F2);
    Frame();   // nothing bound: no call into the display that is gone
    EXPECT_TRUE(leftover.calls.empty());

    // The next state binds a display of its own that starts hidden, so the shown flag is not
    // carried over. A stays unbound.
    resource.state_ = new PROCESSING::cDockingState();
    auto* next = dynamic_cast<cFpsDisplay*>(keys().Binding(DIK_F2).owner);
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->Shown());
    EXPECT_EQ(keys().Binding(DIK_EQUALS).owner, &music);
    EXPECT_EQ(keys().Binding(DIK_A).owner, nullptr);
    window.Tap(SDL_SCANCODE_F2);
    // Two taps in one frame toggle twice and leave the display hidden.
    window.Tap(SDL_SCANCODE_F2);
    Frame();
    EXPECT_FALSE(next->Shown());   // twice in one frame: as it was

    // music leaves scope when the test ends. The state and the resource's pointer to music are
    // dropped here while music is still alive, and the fixture destructor then finds state_ null.
    delete resource.state_;
    resource.state_ = nullptr;
    resource.music_.reset();
    resource.processor_.reset();
}
