#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>
#include "Client/graphics/g_fontmanager.h"
#include "Client/graphics/g_textobject.h"
#include "Client/network/n_clientconnection.h"
#include "Client/processing/p_resource.h"
#include "Client/processing/p_statebase.h"
#include "Client/userinterface/Gauges/ug_console.h"
#include "Client/userinterface/u_keycontrol.h"
#include "Shared/network/n_packet.h"
#include "support/t_sentpackets.h"

using USERINTERFACE::GAUGES::cConsole;

namespace {

std::vector<std::string> Lines(const cConsole& console)
{
    std::vector<std::string> lines;
    for (const auto& item : console.Items())
        lines.push_back(item.text);
    return lines;
}

struct ConsoleFixture : ::testing::Test
{
    ConsoleFixture()
    {
        PROCESSING::g_resource = &resource;
        resource.connection_.reset(new NETWORK::cClientConnection(nullptr));
    }
    ~ConsoleFixture() override { PROCESSING::g_resource = nullptr; }

    // Every packet queued since the last call, as hex bytes without the
    // length ("01 00 68 69 00 | ...").
    std::string Sent()
    {
        return TESTSUPPORT::TakeSentHex(*resource.connection_);
    }
    // Opens the console and types the text, one character per call, as the
    // key control's frames would; stops where the console stops.
    void Enter(const std::string& text)
    {
        console.OnKey(cConsole::ACTION_TOGGLE, 0);
        ASSERT_TRUE(console.IsOpen());
        for (char c : text)
            if (!console.Type(c))
                break;
    }

    PROCESSING::cResource resource;
    cConsole console;
};

} // namespace

TEST_F(ConsoleFixture, LongLinesWrapAndOnlyFourStayShown)
{
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += char('a' + i % 26);
    console.AddLine(text);
    const std::string blanks = "     ";
    ASSERT_EQ(Lines(console).size(), 3u);
    EXPECT_EQ(Lines(console)[0], text.substr(0, 89));
    EXPECT_EQ(Lines(console)[1], blanks + text.substr(89, 84));
    EXPECT_EQ(Lines(console)[2], blanks + text.substr(173));
    EXPECT_EQ(Lines(console)[2].size(), 32u);   // the last 27 behind the blanks

    // 90 characters stay one line; 91 wrap after 89.
    console.AddLine(std::string(90, 'x'));
    console.AddLine(std::string(91, 'y'));
    EXPECT_EQ(Lines(console), (std::vector<std::string>{blanks + text.substr(173), std::string(90, 'x'),
                                                        std::string(89, 'y'), blanks + "yy"}));
    EXPECT_EQ(console.History().size(), 6u);

    // The closed console shows the items as elements 0 to 3.
    const auto& elements = console.Text()->Elements();
    ASSERT_TRUE(elements.count(3));
    EXPECT_EQ(elements.at(3).text, blanks + "yy");
    EXPECT_EQ(elements.at(3).colour, 0xFFFFFFFFu);
}

TEST_F(ConsoleFixture, FifthLineDropsTheOldestShownOneHistoryKeepsAll)
{
    for (const char* line : {"one", "two", "three", "four", "five"})
        console.AddLine(line);
    EXPECT_EQ(Lines(console), (std::vector<std::string>{"two", "three", "four", "five"}));
    EXPECT_EQ(console.History(), (std::vector<std::string>{"one", "two", "three", "four", "five"}));
}

// A flood of lines keeps the newest kHistoryLines; the open console still
// shows the last four of them.
TEST_F(ConsoleFixture, HistoryKeepsTheNewestThousandLines)
{
    for (int i = 0; i < 2500; ++i)
        console.AddLine("line " + std::to_string(i));
    ASSERT_EQ(console.History().size(), 1000u);
    EXPECT_EQ(console.History().front(), "line 1500");
    EXPECT_EQ(console.History().back(), "line 2499");
    console.OnKey(cConsole::ACTION_TOGGLE, 0);
    std::vector<std::string> shown;
    for (const auto& element : console.Text()->Elements())
        if (element.first < cConsole::kShownLines)
            shown.push_back(element.second.text);
    EXPECT_EQ(shown, (std::vector<std::string>{"line 2496", "line 2497", "line 2498", "line 2499"}));
}

// Lines come from other players through the server: control characters
// would move the pen over other lines.
TEST_F(ConsoleFixture, ControlCharactersShowAsBlanks)
{
    console.AddLine("a\nb\tc\x7f" "d");
    EXPECT_EQ(Lines(console), (std::vector<std::string>{"a b c d"}));
}

TEST_F(ConsoleFixture, LinesFadeOverAboutEightSecondsOpenOrClosed)
{
    console.AddLine("fading");
    console.Update(4.0f);
    ASSERT_EQ(console.Items().size(), 1u);
    EXPECT_FLOAT_EQ(console.Items().front().life, 135.0f);
    EXPECT_EQ(console.Text()->Elements().at(0).colour, 0x87FFFFFFu);

    console.OnKey(cConsole::ACTION_TOGGLE, 0);   // open: history is shown in white
    console.Update(4.1f);
    EXPECT_EQ(console.Items().size(), 1u);
    EXPECT_EQ(console.Text()->Elements().at(0).colour, 0xFFFFFFFFu);
    console.Update(0.1f);   // 8.2 s: 9 of 255 left
    EXPECT_TRUE(console.Items().empty());
    EXPECT_EQ(console.History().size(), 1u);
}

// The blink timer wraps into [0, 1]; an infinite or huge frame time must
// not turn the wrap into an endless loop, nor NaN into a colour.
TEST_F(ConsoleFixture, BrokenFrameTimesEndTheUpdate)
{
    console.AddLine("x");
    for (float dt : {0.6f, 0.6f, 1e9f, std::numeric_limits<float>::infinity(),
                     std::numeric_limits<float>::quiet_NaN(), 0.25f}) {
        SCOPED_TRACE(dt);
        console.Update(dt);
        EXPECT_GE(console.Blink(), 0.0f);
        EXPECT_LE(console.Blink(), 1.0f);
    }
    EXPECT_TRUE(console.Items().empty());
}

TEST_F(ConsoleFixture, EditingTheInputLine)
{
    const char BS = 8, DEL = 127, TAB = 9;
    const DWORD LEFT = cConsole::KEY_LEFT, RIGHT = cConsole::KEY_RIGHT, HOME = cConsole::KEY_HOME,
                END = cConsole::KEY_END;
    struct Step { char c; DWORD key; const char* line; DWORD cursor; bool blinkreset; };
    struct Row { const char* what; std::vector<Step> steps; } rows[] = {
        {"typing", {{'a', 0, ">a", 2, true}, {'b', 0, ">ab", 3, true}}},
        {"backspace at the start does nothing", {{BS, 0, ">", 1, false}}},
        {"delete at the end resets only the blink", {{'a', 0, ">a", 2, true}, {DEL, 0, ">a", 2, true}}},
        {"tab is ignored", {{TAB, 0, ">", 1, false}}},
        {"the grave accent is typed, not a toggle", {{'`', 0, ">`", 2, true}}},
        {"cursor keys and editing in the middle",
         {{'a', 0, ">a", 2, true}, {'c', 0, ">ac", 3, true}, {0, LEFT, ">ac", 2, true}, {'b', 0, ">abc", 3, true},
          {0, HOME, ">abc", 1, true}, {0, LEFT, ">abc", 1, false}, {DEL, 0, ">bc", 1, true},
          {0, END, ">bc", 3, true}, {0, RIGHT, ">bc", 3, false}, {BS, 0, ">b", 2, true}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        console.OnKey(cConsole::ACTION_TOGGLE, 0);
        ASSERT_TRUE(console.IsOpen());
        for (const Step& step : row.steps) {
            console.Update(0.3f);
            if (step.key)
                console.CursorKey(step.key);
            else
                EXPECT_TRUE(console.Type(step.c));
            EXPECT_EQ(console.InputLine(), step.line);
            EXPECT_EQ(console.Cursor(), step.cursor);
            EXPECT_EQ(console.Blink() == 0.0f, step.blinkreset);
        }
        console.OnKey(cConsole::ACTION_TOGGLE, 0);
    }
}

TEST_F(ConsoleFixture, InputStopsAt228TypedCharacters)
{
    Enter(std::string(300, 'q'));
    EXPECT_EQ(console.InputLine(), ">" + std::string(228, 'q'));
    EXPECT_EQ(console.Cursor(), 229u);
    // The longest line still fits one packet.
    ASSERT_FALSE(console.Type('\n'));
    const std::string sent = Sent();
    EXPECT_EQ(sent.size(), (2 + 228 + 1) * 3 - 1);
    EXPECT_EQ(sent.substr(0, 8), "01 00 71");
}

TEST_F(ConsoleFixture, EnterSendsOrRuns)
{
    struct Row {
        const char* typed;
        DWORD kind;
        const char* sent;
        std::vector<std::string> lines;
        BYTE quit;
    } rows[] = {
        {"", 0, "", {}, 0},
        {"hi", 0, "01 00 68 69 00", {}, 0},
        {"#hi", 0, "01 01 23 68 69 00", {">#hi"}, 0},
        {"/dock", 1, "", {">/dock"}, 0},
        {"/dock", 0, "", {">/dock", "No station targeted for docking"}, 0},
        {"/dock ", 0, "", {">/dock "}, 0},
        {"/Dock", 0, "", {">/Dock"}, 0},
        {"/whatever", 0, "", {">/whatever"}, 0},
        {"/quit", 0, "", {">/quit"}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        cConsole fresh;
        resource.statekind_ = row.kind;
        resource.quit_ = 0;
        fresh.OnKey(cConsole::ACTION_TOGGLE, 0);
        for (const char* c = row.typed; *c; ++c)
            fresh.Type(*c);
        EXPECT_FALSE(fresh.Type('\n'));
        EXPECT_FALSE(fresh.IsOpen());
        EXPECT_EQ(fresh.Cursor(), 1u);
        EXPECT_EQ(Sent(), row.sent);
        EXPECT_EQ(Lines(fresh), row.lines);
        EXPECT_EQ(resource.quit_, row.quit);
        // The line is kept until the console opens again.
        EXPECT_EQ(fresh.InputLine(), std::string(">") + row.typed);
        fresh.OnKey(cConsole::ACTION_TOGGLE, 0);
        EXPECT_EQ(fresh.InputLine(), ">");
    }
}

TEST_F(ConsoleFixture, DockingNeedsTheStationWithinAThousandUnits)
{
    const MATH::cVector3 ship(10.0f, 20.0f, 30.0f);
    console.RequestDocking(7, MATH::cVector3(10.0f, 20.0f + 999.0f, 30.0f), ship);
    EXPECT_EQ(Sent(), "04 00 01 00 00 00 07 00 00 00");
    EXPECT_TRUE(Lines(console).empty());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const MATH::cVector3& station : {MATH::cVector3(10.0f, 20.0f, 1030.0f), MATH::cVector3(nan, 0.0f, 0.0f)}) {
        console.RequestDocking(7, station, ship);
        EXPECT_EQ(Sent(), "");
    }
    EXPECT_EQ(Lines(console),
              (std::vector<std::string>{"Targeted station to far to dock", "Targeted station to far to dock"}));
}

// Opened, the console shows the last four history lines in white and puts
// the input line in element 255.
TEST_F(ConsoleFixture, OpenShowsHistoryAndTheInputLine)
{
    for (const char* line : {"one", "two", "three", "four", "five"})
        console.AddLine(line);
    console.Update(1.0f);
    Enter("ab");
    console.ShowInput();
    const auto& elements = console.Text()->Elements();
    EXPECT_EQ(elements.at(0).text, "two");
    EXPECT_EQ(elements.at(3).text, "five");
    EXPECT_EQ(elements.at(3).colour, 0xFFFFFFFFu);
    EXPECT_EQ(elements.at(cConsole::kInputElement).text, ">ab");
    EXPECT_EQ(elements.at(cConsole::kBarElement).text, "|");
}

// The window over the input line keeps the cursor in view, with a real font.
TEST_F(ConsoleFixture, InputWindowFollowsTheCursor)
{
    GRAPHICS::cFontManager fonts(800, std::string(KESTRELON_RUN_DIR) + "/data/texture/");
    ASSERT_TRUE(fonts.HasFont());
    DWORD start = 99, end = 99;
    cConsole::InputWindow(fonts, ">short", 3, &start, &end);
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 6u);

    const std::string line = ">" + std::string(228, 'W');
    ASSERT_GT(fonts.MeasureText(line.c_str(), 0xFFFFFFFF), cConsole::kInputWidth);
    // Cursor at the end: the tail that fits, up to the end.
    cConsole::InputWindow(fonts, line, 229, &start, &end);
    EXPECT_GT(start, 0u);
    EXPECT_EQ(end, 229u);
    EXPECT_LE(fonts.MeasureText(line.c_str() + start + 1, 0xFFFFFFFF), cConsole::kInputWidth);
    // Cursor at the start: from the prompt, as many as fit.
    cConsole::InputWindow(fonts, line, 1, &start, &end);
    EXPECT_EQ(start, 0u);
    EXPECT_GT(end, 1u);
    EXPECT_LT(end, 229u);
    EXPECT_LE(fonts.MeasureText(line.c_str(), end), cConsole::kInputWidth);
    EXPECT_GT(fonts.MeasureText(line.c_str(), end + 1), cConsole::kInputWidth);
}

// Through the key control: the console binds its keys, captures the
// keyboard while open and lets go at Enter.
TEST_F(ConsoleFixture, KeysCaptureAndOneFrameOfText)
{
    resource.keycontrol_.reset(new USERINTERFACE::cKeyControl());
    USERINTERFACE::cKeyControl& keys = *resource.keycontrol_;
    console.RegisterKeys();
    for (BYTE key : {41, 74, 28}) {
        EXPECT_EQ(keys.Binding(key).owner, static_cast<USERINTERFACE::cKeyBindable*>(&console));
        EXPECT_EQ(keys.Binding(key).action, 0u);
    }
    console.OnKey(cConsole::ACTION_TOGGLE, 2);   // a release does nothing
    EXPECT_FALSE(console.IsOpen());
    console.OnKey(cConsole::ACTION_TOGGLE, 0);
    EXPECT_EQ(keys.TextCapture(), static_cast<USERINTERFACE::cKeyboardBindable*>(&console));

    // One frame: "abc", Left pressed and released, Home.
    auto frame = [&](const char* text, std::vector<std::pair<DWORD, DWORD>> events) {
        std::snprintf(console.text_, sizeof console.text_, "%s", text);
        console.eventcount_ = DWORD(events.size());
        for (size_t i = 0; i < events.size(); ++i) {
            console.events_[i] = DIDEVICEOBJECTDATA{};
            console.events_[i].dwOfs = events[i].first;
            console.events_[i].dwData = events[i].second;
        }
        console.OnText();
    };
    frame("abc", {{30, 0x80}, {48, 0x80}, {46, 0x80}, {cConsole::KEY_LEFT, 0x80}, {cConsole::KEY_LEFT, 0}});
    EXPECT_EQ(console.InputLine(), ">abc");
    EXPECT_EQ(console.Cursor(), 3u);
    EXPECT_EQ(console.Text()->Elements().at(cConsole::kInputElement).text, ">abc");
    frame("", {});   // a frame without keys changes nothing
    EXPECT_EQ(console.Cursor(), 3u);

    // Enter twice in one frame, and more typing behind it: one packet, and
    // nothing after the first Enter is taken.
    frame("d\n\nxyz", {{cConsole::KEY_HOME, 0x80}});
    EXPECT_EQ(Sent(), "01 00 61 62 64 63 00");
    EXPECT_FALSE(console.IsOpen());
    EXPECT_EQ(keys.TextCapture(), nullptr);
    EXPECT_EQ(console.InputLine(), ">abdc");

    // A console that goes while capturing leaves no dangling target.
    {
        cConsole other;
        other.OnKey(cConsole::ACTION_TOGGLE, 0);
        EXPECT_EQ(keys.TextCapture(), static_cast<USERINTERFACE::cKeyboardBindable*>(&other));
    }
    EXPECT_EQ(keys.TextCapture(), nullptr);
}
