#pragma once
// The chat and command line at the top of the screen, in every state. Closed
// it shows the last four lines added, each fading out over about eight
// seconds; opened (grave accent or Num -) it captures the keyboard, shows
// the last four lines of the history and an input line behind the prompt
// ">". Enter sends the line as chat ("#..." as the second kind of chat,
// echoed), or runs "/dock" or "/quit". Any part of the client adds lines
// with AddLine. Not a GUI element: its own render and math process.
#include <list>
#include <string>
#include <vector>
#include <boost/scoped_ptr.hpp>
#include "Client/processing/p_mathprocess.h"
#include "Client/processing/p_renderprocess.h"
#include "Client/userinterface/u_keybindable.h"
#include "Client/userinterface/u_keyboardbindable.h"
#include "Shared/math/m_vector3.h"
#include "platform/win32/w32_types.h"

namespace GRAPHICS {
class cTextObject;
class cFontManager;
}

namespace USERINTERFACE {
namespace GAUGES {

class cConsole : public PROCESSING::cRenderProcess,
                 public PROCESSING::cMathProcess,
                 public cKeyboardBindable,
                 public cKeyBindable
{
public:
    struct consoleitem
    {
        explicit consoleitem(const std::string& text_) : text(text_), life(kFullLife) {}
        std::string text;
        float life;
    };

    // Scheduler priority, as render and as math process.
    static const DWORD kPriority = 13;
    static const DWORD kShownLines = 4;
    // History lines kept, the newest: a server that floods the chat must not
    // grow memory for as long as the program runs, and only the last
    // kShownLines are ever shown.
    static const DWORD kHistoryLines = 1000;
    // Typed characters after the prompt.
    static const DWORD kMaxTyped = 228;
    // A line of 91 characters or more is wrapped after 89, and the rest
    // carries kIndent in front.
    static const DWORD kWrapAt = 91;
    static const DWORD kFirstPart = 89;
    static constexpr const char* kIndent = "     ";
    static constexpr float kFullLife = 255.0f;
    static constexpr float kMinLife = 10.0f;
    static constexpr float kFadePerSecond = 30.0f;
    // Layout in overlay units.
    static constexpr float kLeft = 0.00625f;
    static constexpr float kLineStep = 0.0225f;
    static constexpr float kInputY = 0.09f;
    static constexpr float kDepth = 0.1f;
    static constexpr float kInputWidth = 0.9625f;
    static constexpr float kBarOffset = 0.00375f;
    // Text elements besides the shown lines 0 to 3.
    static constexpr DWORD kBarElement = 254;
    static constexpr DWORD kInputElement = 255;
    // Keys bound to action 0: grave accent, Num -, Enter.
    static const DWORD kKeys[3];
    enum : DWORD { ACTION_TOGGLE = 0 };
    // Key codes read from the captured events.
    enum : DWORD { KEY_HOME = 199, KEY_LEFT = 203, KEY_RIGHT = 205, KEY_END = 207 };
    // Squared distance from which a targeted station is too far to dock.
    static constexpr float kDockDistanceSquared = 1000000.0f;

    cConsole();
    ~cConsole() override;
    cConsole(const cConsole&) = delete;
    cConsole& operator=(const cConsole&) = delete;

    void Render() override;
    void Update(float dt) override;
    bool OnKey(DWORD action, DWORD state) override;
    // The captured frame: its characters, then its cursor-key presses.
    void OnText() override;
    void RegisterKeys();

    void AddLine(const std::string& text);

    // The parts of a captured frame: each typed character in order, then
    // each key press (for the cursor keys). Type answers false once the
    // rest of the frame is not to be handled (the line was entered and the
    // console closed).
    bool Type(char c);
    void CursorKey(DWORD key);
    // Element 255 follows the input line.
    void ShowInput();

    // "/dock" with a station targeted at `station` while the ship is at
    // `ship`: the docking request, or the message that it is too far.
    void RequestDocking(DWORD stationid, const MATH::cVector3& station, const MATH::cVector3& ship);

    // The part of the input line drawn through the window of kInputWidth:
    // characters start .. end - 1, chosen so that the cursor stays in view.
    static void InputWindow(const GRAPHICS::cFontManager& fonts, const std::string& line, DWORD cursor,
                            DWORD* start, DWORD* end);

    bool IsOpen() const { return open_ != 0; }
    const std::string& InputLine() const { return input_; }
    DWORD Cursor() const { return cursor_; }
    float Blink() const { return blink_; }
    const std::vector<std::string>& History() const { return history_; }
    const std::list<consoleitem>& Items() const { return items_; }
    const GRAPHICS::cTextObject* Text() const { return textobject_.get(); }

private:
    void AddOneLine(const std::string& text);
    void Rebuild();
    void Enter();
    // Compared with the whole line, prompt included, case and all.
    void RunCommand();
    void Dock();
    void SetOpen(bool open);
    static void Send(BYTE sub, const std::string& text);
    static DWORD LineColour(float life);

    std::string input_;
    std::vector<std::string> history_;
    std::list<consoleitem> items_;
    BYTE open_;
    DWORD cursor_;
    float blink_;
    boost::scoped_ptr<GRAPHICS::cTextObject> textobject_;
};

} // namespace GAUGES
} // namespace USERINTERFACE
