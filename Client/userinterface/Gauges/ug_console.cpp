/*
 * Keeps two views of console text. items_ holds up to four recent lines, each fading as Update
 * lowers its life. history_ holds the newest thousand lines and is shown while the console is
 * open. AddLine strips control characters, wraps the text and appends it to both, then Rebuild
 * rewrites text elements 0 to 3 from whichever view open_ selects. While open, SetOpen has made
 * this console the key control's text capture; OnText edits input_ (the prompt at index 0, then
 * the typed text) at cursor_, and Enter closes the console and sends chat or runs a command.
 */
#include "Client/userinterface/Gauges/ug_console.h"

#include <algorithm>
#include <cmath>
#include "Client/graphics/g_fontmanager.h"
#include "Client/graphics/g_textobject.h"
#include "Client/network/n_clientconnection.h"
#include "Client/objects/o_spacestation.h"
#include "Client/objects/o_usership.h"
#include "Client/processing/p_resource.h"
#include "Client/processing/p_spacestate.h"
#include "Client/processing/p_statebase.h"
#include "Client/processing/p_universe.h"
#include "Client/userinterface/Gauges/ug_targeting.h"
#include "Client/userinterface/u_keycontrol.h"
#include "Shared/network/n_packet.h"

namespace USERINTERFACE {
namespace GAUGES {

namespace {

// Packet type and subtype values written by Send and RequestDocking.
const BYTE kTypeChat = 1;
const BYTE kChatPlain = 0;
const BYTE kChatHash = 1;
const BYTE kTypeState = 4;
const BYTE kSubStateRequest = 0;
const DWORD kDockRequest = 1;

const char kPrompt = '>';
// Character codes as they arrive in the captured text: line feed, backspace, delete and tab.
const char kEnter = 10;
const char kBackspace = 8;
const char kDelete = 127;
const char kTab = 9;

// Lines come from the server and other players: a control character would
// move the pen (a '\n' draws over the next line) or show as garbage.
std::string Printable(const std::string& text)
{
    std::string out(text);
    for (char& c : out) {
        const BYTE b = static_cast<BYTE>(c);
        // Each byte below 32, and 127, becomes a space, so the length and the character positions
        // stay the same.
        if (b < 32 || b == 127)
            c = ' ';
    }
    return out;
}

cKeyControl* KeyControl()
{
    // Null when the resource or its key control is missing; every caller here checks for that.
    return PROCESSING::g_resource ? PROCESSING::g_resource->keycontrol_.get() : nullptr;
}

} // namespace

// RegisterKeys binds each of these separately to the toggle action, so any one of them opens or
// closes the console.
const DWORD cConsole::kKeys[3] = {41, 74, 28};

// cursor_ counts places in input_; 1 is the first place after the prompt, and none of the editing
// code moves it below 1.
cConsole::cConsole()
    : input_(1, kPrompt), open_(0), cursor_(1), blink_(0.0f),
      textobject_(new GRAPHICS::cTextObject(GRAPHICS::cTextObject::STATIC))
{
    // The bar is set once; Render moves it to the cursor on every frame.
    textobject_->SetText(kBarElement, 0.0f, 0.0f, kDepth, "|", 0xFFFFFFFF);
}

cConsole::~cConsole()
{
    // The key control must not be left calling a console that is gone.
    cKeyControl* keys = KeyControl();
    // The capture is cleared only if it belongs to this console, so another element that holds the
    // capture keeps it.
    if (keys && keys->TextCapture() == static_cast<cKeyboardBindable*>(this))
        keys->ClearTextCapture();
}

// Life maps straight to alpha over white: 255 gives 0xFFFFFFFF, 127.5 gives 0x7FFFFFFF, and below
// 0 gives fully transparent white.
DWORD cConsole::LineColour(float life)
{
    // NaN or out of range (a broken frame time) must not reach the
    // float-to-int conversion.
    const float clamped = life >= 0.0f ? std::min(life, kFullLife) : 0.0f;
    return (DWORD(clamped) << 24) | 0x00FFFFFFu;
}

void cConsole::AddLine(const std::string& text)
{
    // Wrapped as a loop rather than by calling itself again: a long text
    // from a caller must not cost stack in proportion to its length.
    std::string rest = Printable(text);
    // Each pass shortens the rest by 84 characters. Example: 200 characters gives a line of 89,
    // then 5 + 111 = 116 left; that is still 91 or more, so 89 more are added and 5 + 27 = 32 is
    // added last.
    while (rest.size() >= kWrapAt) {
        AddOneLine(rest.substr(0, kFirstPart));
        rest = kIndent + rest.substr(kFirstPart);
    }
    AddOneLine(rest);
    // Rebuild runs once after all the parts, not once per part.
    Rebuild();
}

void cConsole::AddOneLine(const std::string& text)
{
    // Adding a fifth line drops the oldest visible line, which stays in history_.
    if (items_.size() >= kShownLines)
        items_.pop_front();
    items_.push_back(consoleitem(text));
    // Trims down to kHistoryLines - 1 before the push, so the history never holds more than
    // kHistoryLines afterwards.
    if (history_.size() >= kHistoryLines)
        history_.erase(history_.begin(), history_.end() - (kHistoryLines - 1));
    history_.push_back(text);
}

void cConsole::Rebuild()
{
    // shown counts the elements written from 0 up. Elements from shown to 3 are erased, so lines
    // left over from the other view do not linger.
    DWORD shown = 0;
    if (!open_) {
        for (const consoleitem& item : items_) {
            textobject_->SetText(shown, kLeft, kLineStep * float(shown), kDepth, item.text, LineColour(item.life));
            ++shown;
        }
    } else {
        // Open: the last lines of the history, up to four, oldest at the top, in opaque white
        // instead of the fade colour.
        const size_t n = std::min<size_t>(kShownLines, history_.size());
        for (size_t i = history_.size() - n; i < history_.size(); ++i) {
            textobject_->SetText(shown, kLeft, kLineStep * float(shown), kDepth, history_[i], 0xFFFFFFFF);
            ++shown;
        }
    }
    for (DWORD i = shown; i < kShownLines; ++i)
        textobject_->EraseElement(i);
}

void cConsole::Update(float dt)
{
    DWORD index = 0;
    for (auto it = items_.begin(); it != items_.end();) {
        // At 30 per second a line falls from 255 to below 10 in about 8.2 seconds.
        it->life -= kFadePerSecond * dt;
        // Colours change only while closed; while open, the elements show history_.
        if (!open_)
            textobject_->SetColor(index, LineColour(it->life));
        // The negated test also removes a NaN life. Rebuild moves the later lines up a slot, so
        // index is not advanced: the next item now uses the erased item's element.
        if (!(it->life >= kMinLife)) {
            it = items_.erase(it);
            Rebuild();
            continue;
        }
        ++it;
        ++index;
    }
    // Subtracting 1 one step at a time never ends for an infinite or huge
    // time (a float that large does not change by 1).
    blink_ += dt;
    if (!std::isfinite(blink_) || blink_ < 0.0f)
        blink_ = 0.0f;
    else if (blink_ > 1.0f)
        blink_ = std::fmod(blink_, 1.0f);
}

bool cConsole::OnKey(DWORD action, DWORD state)
{
    // Only action 0 with state 0 toggles; any other action or state does nothing.
    if (action != ACTION_TOGGLE || state != 0)
        return true;
    // Rebuild switches elements 0 to 3 between the fading lines and the history.
    SetOpen(!open_);
    Rebuild();
    return true;
}

void cConsole::SetOpen(bool open)
{
    open_ = open ? 1 : 0;
    cKeyControl* keys = KeyControl();
    // Closing releases the capture but keeps input_ as it was.
    if (!open) {
        if (keys)
            keys->ClearTextCapture();
        return;
    }
    if (keys)
        keys->SetTextCapture(this);
    // Opening always starts an empty line behind the prompt, with the cursor after it.
    input_.assign(1, kPrompt);
    cursor_ = 1;
    ShowInput();
}

void cConsole::RegisterKeys()
{
    cKeyControl* keys = KeyControl();
    if (!keys)
        return;
    for (DWORD key : kKeys)
        keys->Bind(sKeyBinding(this, key, ACTION_TOGGLE));
}

void cConsole::OnText()
{
    const char* typed = cKeyboardBindable::text_;
    // Reads text_ up to a zero or kMaxEvents characters. When Type returns false (Enter), the rest
    // of the frame, cursor keys and ShowInput included, is skipped.
    for (DWORD i = 0; i < kMaxEvents && typed[i]; ++i)
        if (!Type(typed[i]))
            return;
    // eventcount_ is capped at kMaxEvents before events_ is read; only events with bit 0x80 of
    // dwData set are passed to CursorKey.
    const DWORD count = eventcount_ < kMaxEvents ? eventcount_ : kMaxEvents;
    for (DWORD i = 0; i < count; ++i)
        if (events_[i].dwData & 0x80)
            CursorKey(events_[i].dwOfs);
    ShowInput();
}

bool cConsole::Type(char c)
{
    switch (c) {
    case kEnter:
        Enter();
        return false;
    case kBackspace:
        // Removes the character before the cursor, never the prompt at index 0.
        if (cursor_ > 1) {
            input_.erase(cursor_ - 1, 1);
            --cursor_;
            blink_ = 0.0f;
        }
        return true;
    case kDelete:
        // Removes the character under the cursor; at the end of the line nothing is removed.
        if (cursor_ < input_.size())
            input_.erase(cursor_, 1);
        blink_ = 0.0f;
        return true;
    case kTab:
        // Tab is dropped.
        return true;
    default:
        // Inserts at the cursor while fewer than kMaxTyped characters follow the prompt; beyond
        // that, typed characters are dropped silently.
        if (input_.size() < 1 + kMaxTyped) {
            input_.insert(input_.begin() + cursor_, c);
            ++cursor_;
            blink_ = 0.0f;
        }
        return true;
    }
}

void cConsole::CursorKey(DWORD key)
{
    switch (key) {
    case KEY_LEFT:
        if (cursor_ > 1) {
            --cursor_;
            blink_ = 0.0f;
        }
        break;
    case KEY_RIGHT:
        // cursor_ may equal input_.size(), which is the place after the last character.
        if (cursor_ < input_.size()) {
            ++cursor_;
            blink_ = 0.0f;
        }
        break;
    case KEY_HOME:
        cursor_ = 1;
        blink_ = 0.0f;
        break;
    case KEY_END:
        cursor_ = DWORD(input_.size());
        blink_ = 0.0f;
        break;
    default:
        break;
    }
}

void cConsole::ShowInput()
{
    // Writes the whole line, prompt included; Render shows only the window that InputWindow picks.
    textobject_->SetText(kInputElement, kLeft, kInputY, kDepth, input_, 0xFFFFFFFF);
}

// The line stays in the input buffer until the console is opened again.
// Whatever the frame holds after Enter is not handled: the console is
// closed, and a second Enter would send the same line twice.
void cConsole::Enter()
{
    // Closes first, so the console ends closed whatever the line holds; the cursor is reset but
    // input_ is kept.
    SetOpen(false);
    cursor_ = 1;
    // Just the prompt means nothing was typed, so nothing is sent.
    if (input_.size() > 1) {
        const std::string typed = input_.substr(1);
        // A '#' line is sent and echoed with its prompt; a '/' line is echoed and then run; plain
        // chat is sent without a local echo.
        if (typed[0] == '#') {
            Send(kChatHash, typed);
            AddLine(input_);
        } else if (typed[0] == '/') {
            AddLine(input_);
            RunCommand();
        } else {
            Send(kChatPlain, typed);
        }
    }
    // The console is closed now, so Rebuild shows the fading items.
    Rebuild();
}

void cConsole::RunCommand()
{
    // Only exact matches count: ">/dock " or ">/Dock" does nothing.
    if (input_ == ">/dock")
        Dock();
    else if (input_ == ">/quit" && PROCESSING::g_resource)
        PROCESSING::g_resource->quit_ = 1;
}

// Already docked: nothing to do. In space the station target is the
// targeting gauge's, found in the universe by its id (a station that has
// gone says nothing), and RequestDocking checks the distance.
void cConsole::Dock()
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    if (!res || res->statekind_ == PROCESSING::cStateBase::KIND_DOCKED)
        return;
    PROCESSING::cSpaceState* space = PROCESSING::SpaceState();
    const GAUGES::cTargeting* targeting = space ? space->targeting_ : nullptr;
    if (!targeting || !targeting->StationTargeted()) {
        AddLine("No station targeted for docking");
        return;
    }
    OBJECTS::cSpaceStation* station =
        space->universe_ ? space->universe_->FindStation(targeting->TargetStationId()) : nullptr;
    // A station missing from the universe, or no user ship, ends the request without a message.
    if (!station || !space->usership_)
        return;
    RequestDocking(station->id_, station->Position(), space->usership_->Position());
}

void cConsole::RequestDocking(DWORD stationid, const MATH::cVector3& station, const MATH::cVector3& ship)
{
    const float dx = station.x - ship.x, dy = station.y - ship.y, dz = station.z - ship.z;
    // Squared distance against a squared limit avoids a square root; 1000000 stands for a distance
    // of 1000.
    const float distance = dx * dx + dy * dy + dz * dz;
    // Written so that a NaN position counts as too far.
    if (!(distance < kDockDistanceSquared)) {
        AddLine("Targeted station to far to dock");
        return;
    }
    // Packet: type 4, byte 0, int 1, then the station id.
    NETWORK::cPacket packet(kTypeState);
    packet.AppendByte(kSubStateRequest);
    packet.AppendInt(kDockRequest);
    packet.AppendInt(stationid);
    if (PROCESSING::g_resource && PROCESSING::g_resource->connection_)
        PROCESSING::g_resource->connection_->Send(packet);
}

void cConsole::Send(BYTE sub, const std::string& text)
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    // Without a connection the chat is dropped silently.
    if (!res || !res->connection_)
        return;
    NETWORK::cPacket packet(kTypeChat);
    packet.AppendByte(sub);
    packet.AppendString(text);
    res->connection_->Send(packet);
}

void cConsole::InputWindow(const GRAPHICS::cFontManager& fonts, const std::string& line, DWORD cursor, DWORD* start,
                           DWORD* end)
{
    const DWORD length = DWORD(line.size());
    // Clamps the cursor into 1 to length; for a line that holds only ">" it is 1.
    cursor = std::min(std::max(cursor, DWORD(1)), length);
    // If the cursor lies after tail, the window runs from tail to the end of the line. Otherwise
    // it starts one character before the cursor and takes as many characters as CountFittingChars
    // allows. Example: cursor 3, tail 6 and count 5 give start 2 and end 7.
    const DWORD tail = fonts.FindTailStart(line.c_str(), kInputWidth);
    if (tail < cursor) {
        *start = tail;
        *end = length;
        return;
    }
    *start = cursor - 1;
    // 0 also means that all of the rest fits.
    const DWORD count = fonts.CountFittingChars(line.c_str() + *start, kInputWidth);
    *end = count ? *start + count : length;
}

void cConsole::Render()
{
    if (!open_) {
        // Closed: one element per fading item, 0 to items_.size() - 1.
        textobject_->RenderElements(0, DWORD(items_.size()), MATH::cVector3(0.0f, 0.0f, 0.0f));
        return;
    }
    const DWORD shown = DWORD(std::min<size_t>(kShownLines, history_.size()));
    if (shown)
        textobject_->RenderElements(0, shown, MATH::cVector3(0.0f, 0.0f, 0.0f));

    const GRAPHICS::cFontManager* fonts =
        PROCESSING::g_resource ? PROCESSING::g_resource->fonts_.get() : nullptr;
    if (!fonts || input_.empty())
        return;
    DWORD start = 0, end = 0;
    InputWindow(*fonts, input_, cursor_, &start, &end);
    const char* line = input_.c_str();
    // Shifts the line left by the width of the skipped characters, so the window's first character
    // sits at the left edge.
    textobject_->RenderCharRange(kInputElement, start, end, MATH::cVector3(-fonts->MeasureText(line, start), 0.0f, 0.0f));
    if (blink_ <= 0.5f) {
        // The bar goes after the characters from start up to the cursor.
        const float x = kBarOffset + fonts->MeasureText(line + start, cursor_ - start);
        textobject_->RenderElement(kBarElement, MATH::cVector3(x, kInputY, 0.0f));
    }
}

} // namespace GAUGES
} // namespace USERINTERFACE
