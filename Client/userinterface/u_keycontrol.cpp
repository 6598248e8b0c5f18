/*
 * Implements the per-frame keyboard step. Update reads keyboard 0's buffered events into events_
 * and caps the count at the array size. It then either hands each event to the owner bound to that
 * key code or, while a capture target is set, copies the events and the typed characters to the
 * target and calls its OnText. A table built once maps key codes to plain and shifted characters,
 * and the constructor gives every code a display name.
 */
#include "Client/userinterface/u_keycontrol.h"

#include <array>
#include <cstdio>
#include <cstring>
#include "Client/processing/p_log.h"
#include "Client/processing/p_resource.h"
#include "Client/userinterface/u_directinput.h"

namespace USERINTERFACE {

namespace {

struct sCharacters
{
    std::array<char, cKeyControl::kKeys> plain {};
    std::array<char, cKeyControl::kKeys> shifted {};

    // Consecutive key codes from `first`, one character each.
    void Row(BYTE first, const char* lower, const char* upper)
    {
        // Writes one entry per character of lower, so upper must be at least as long. Example:
        // Row(DIK_1, ...) puts '1' and '!' at DIK_1, then '2' and '@' at the next code.
        for (size_t i = 0; lower[i]; ++i) {
            plain[first + i] = lower[i];
            shifted[first + i] = upper[i];
        }
    }
    void Key(BYTE code, char lower, char upper)
    {
        plain[code] = lower;
        shifted[code] = upper;
    }
};

sCharacters MakeCharacters()
{
    sCharacters t;
    t.Row(DIK_1, "1234567890-=", "!@#$%^&*()_+");
    // Backspace, tab and return type the control characters 8, 9 and 10, with or without Shift, so
    // a capture target sees them in its text.
    t.Key(DIK_BACK, 8, 8);
    t.Key(DIK_TAB, 9, 9);
    t.Row(DIK_Q, "qwertyuiop[]", "QWERTYUIOP{}");
    t.Key(DIK_RETURN, 10, 10);
    t.Row(DIK_A, "asdfghjkl;'`", "ASDFGHJKL:\"~");
    t.Key(DIK_BACKSLASH, '\\', '|');
    t.Row(DIK_Z, "zxcvbnm,./", "ZXCVBNM<>?");
    t.Key(DIK_MULTIPLY, '*', '*');
    t.Key(DIK_SPACE, ' ', ' ');
    t.Row(DIK_NUMPAD7, "789-456+1230", "789-456+1230");
    t.Key(0x54, '-', '-');
    t.Key(DIK_NUMPADEQUALS, '=', '=');
    t.Key(DIK_NUMPADENTER, 10, 10);
    t.Key(DIK_NUMPADCOMMA, ',', ',');
    t.Key(DIK_DIVIDE, '/', '/');
    t.Key(DIK_DELETE, 127, 127);
    return t;
}

const sCharacters& Characters()
{
    // Built on first use; every later call reads the same table.
    static const sCharacters table = MakeCharacters();
    return table;
}

struct sName
{
    BYTE code;
    const char* name;
};

const sName kNames[] = {
    {1, "Escape"}, {2, "1"}, {3, "2"}, {4, "3"}, {5, "4"}, {6, "5"}, {7, "6"}, {8, "7"}, {9, "8"}, {10, "9"},
    {11, "0"}, {12, "-"}, {13, "="}, {14, "Backspace"}, {15, "Tab"}, {16, "Q"}, {17, "W"}, {18, "E"},
    {19, "R"}, {20, "T"}, {21, "Y"}, {22, "U"}, {23, "I"}, {24, "O"}, {25, "P"}, {26, "["}, {27, "]"},
    {28, "Enter"}, {29, "Left Ctrl"}, {30, "A"}, {31, "S"}, {32, "D"}, {33, "F"}, {34, "G"}, {35, "H"},
    {36, "J"}, {37, "K"}, {38, "L"}, {39, ";"}, {40, "'"}, {41, "`"}, {42, "Left Shift"}, {43, "\\"},
    {44, "Z"}, {45, "X"}, {46, "C"}, {47, "V"}, {48, "B"}, {49, "N"}, {50, "M"}, {51, ","}, {52, "."},
    {53, "/"}, {54, "Right Shift"}, {55, "Num *"}, {56, "Left Alt"}, {57, "Spacebar"}, {58, "Caps Lock"},
    {59, "F1"}, {60, "F2"}, {61, "F3"}, {62, "F4"}, {63, "F5"}, {64, "F6"}, {65, "F7"}, {66, "F8"},
    {67, "F9"}, {68, "F10"}, {69, "Num Lock"}, {70, "Scroll Lock"}, {71, "Num 7"}, {72, "Num 8"},
    {73, "Num 9"}, {74, "Num -"}, {75, "Num 4"}, {76, "Num 5"}, {77, "Num 6"}, {78, "+"}, {79, "Num 1"},
    {80, "Num 2"}, {81, "Num 3"}, {82, "Num 0"}, {83, "Num ."}, {87, "F11"}, {88, "F12"},
    {156, "Num Enter"}, {157, "Right Ctrl"}, {181, "Num /"}, {184, "Right Alt"}, {199, "Home"}, {200, "Up"},
    {203, "Left"}, {205, "Right"}, {207, "End"}, {208, "Down"}, {209, "Page Down"}, {210, "Insert"},
    {211, "Delete"},
};
static_assert(sizeof kNames / sizeof kNames[0] == 98, "every key with a name of its own");

cDirectInput* Input()
{
    return PROCESSING::g_resource ? PROCESSING::g_resource->directinput_.get() : nullptr;
}

} // namespace

cKeyControl::cKeyControl() : capture_(nullptr)
{
    std::memset(events_, 0, sizeof events_);
    char name[16];
    for (DWORD code = 0; code < kKeys; ++code) {
        // Every code first gets a generic name such as "Key 84". The kNames entries then overwrite
        // the codes they list.
        std::snprintf(name, sizeof name, "Key %i", int(code));
        keynames_[code] = name;
    }
    for (const sName& entry : kNames)
        keynames_[entry.code] = entry.name;
}

void cKeyControl::Bind(const sKeyBinding& binding)
{
    // A code of 256 or more would index past bindings_.
    if (binding.key >= kKeys) {
        PROCESSING::LogLine(__FILE__, __LINE__, "Key binding refused: no key code " + std::to_string(binding.key),
                            0);
        return;
    }
    bindings_[binding.key] = binding;
}

void cKeyControl::ClearBindings()
{
    // Only the owner is cleared. Key and action stay, but a null owner makes Deliver skip the
    // slot.
    for (sKeyBinding& binding : bindings_)
        binding.owner = nullptr;
}

void cKeyControl::FlushKeyboard()
{
    if (cDirectInput* input = Input())
        input->ReadKeyboard(0, nullptr);
}

const std::string& cKeyControl::KeyName(DWORD key) const
{
    static const std::string none;
    // Codes past 255 get a reference to one static empty string, which outlives every caller.
    return key < kKeys ? keynames_[key] : none;
}

char cKeyControl::Character(BYTE key, bool shifted)
{
    return shifted ? Characters().shifted[key] : Characters().plain[key];
}

void cKeyControl::Update()
{
    // Zeroed so that the slots past this frame's count hold no stale events when the whole array
    // is copied to a capture target.
    std::memset(events_, 0, sizeof events_);
    DWORD count = 0;
    if (cDirectInput* input = Input()) {
        count = input->ReadKeyboard(0, events_);
        input->ReadKeyboardState(0);
    }
    // events_ holds kKeys entries, so a larger count is cut to that.
    if (count > kKeys)
        count = kKeys;
    if (capture_)
        Capture(count);
    else
        Deliver(count);
}

void cKeyControl::Deliver(DWORD count)
{
    for (DWORD i = 0; i < count; ++i) {
        const DWORD key = events_[i].dwOfs;
        if (key >= kKeys)
            continue;
        // Read the slot at each event: an owner may bind or clear keys
        // from inside OnKey.
        const sKeyBinding& binding = bindings_[key];
        if (!binding.owner)
            continue;
        // In DirectInput keyboard data, a set high bit of dwData marks a press.
        const DWORD state = (events_[i].dwData & 0x80) ? STATE_PRESSED : STATE_RELEASED;
        binding.owner->OnKey(binding.action, state);
    }
}

void cKeyControl::Capture(DWORD count)
{
    cKeyboardBindable* target = capture_;
    target->eventcount_ = count;
    std::memcpy(target->events_, events_, sizeof events_);

    // Shift as it is after this frame's events, for all of them.
    cDirectInput* input = Input();
    const bool shifted = input && (input->IsKeyDown(DIK_LSHIFT) || input->IsKeyDown(DIK_RSHIFT));
    DWORD j = 0;
    for (DWORD i = 0; i < count; ++i) {
        // Only presses type; releases and codes of 256 or more are skipped. At most 256 characters
        // result, which fits text_ with its terminator.
        if (!(events_[i].dwData & 0x80) || events_[i].dwOfs >= kKeys)
            continue;
        const char c = Character(static_cast<BYTE>(events_[i].dwOfs), shifted);
        // A key that types nothing (Shift itself, arrows, F-keys) adds
        // nothing: a 0 here would end the text and lose what was typed
        // after it in the same frame.
        if (c == 0)
            continue;
        target->text_[j++] = c;
    }
    target->text_[j] = '\0';
    target->OnText();
}

} // namespace USERINTERFACE
