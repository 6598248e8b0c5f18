#pragma once
// All keyboard input of the game after the launcher. Once per frame the key
// control takes what keyboard 0 buffered and either hands each event of a
// bound key to its owner (an action number, state 0 pressed or 2 released),
// or, while a text-capture target is set, turns the frame's presses into
// characters for that target and serves no binding at all.
#include <string>
#include "Client/userinterface/u_keybindable.h"
#include "Client/userinterface/u_keyboardbindable.h"
#include "platform/dinput/dinput.h"

namespace USERINTERFACE {

// One key's owner and the action handed to it; a null owner means unbound.
struct sKeyBinding
{
    sKeyBinding() : owner(nullptr), key(0), action(0) {}
    sKeyBinding(cKeyBindable* o, DWORD k, DWORD a) : owner(o), key(k), action(a) {}

    cKeyBindable* owner;
    DWORD key;
    DWORD action;
};

class cKeyControl
{
public:
    static const DWORD kKeys = 256;
    enum : DWORD { STATE_PRESSED = 0, STATE_RELEASED = 2 };

    cKeyControl();
    cKeyControl(const cKeyControl&) = delete;
    cKeyControl& operator=(const cKeyControl&) = delete;

    // Replaces whatever the key was bound to. A key code of 256 or more is
    // refused with a log line.
    void Bind(const sKeyBinding& binding);
    // Every owner gone; the next state's objects bind again.
    void ClearBindings();
    void SetTextCapture(cKeyboardBindable* target) { capture_ = target; }
    void ClearTextCapture() { capture_ = nullptr; }
    // Drops what keyboard 0 has buffered so far.
    void FlushKeyboard();
    // The frame's step: read keyboard 0 and deliver.
    void Update();

    const sKeyBinding& Binding(BYTE key) const { return bindings_[key]; }
    cKeyboardBindable* TextCapture() const { return capture_; }
    // "Key %i" for codes without a name of their own; empty past 255.
    const std::string& KeyName(DWORD key) const;
    // The character a press of `key` types (0 for none).
    static char Character(BYTE key, bool shifted);

private:
    void Deliver(DWORD count);
    void Capture(DWORD count);

    sKeyBinding bindings_[kKeys];
    cKeyboardBindable* capture_;
    DIDEVICEOBJECTDATA events_[kKeys];
    std::string keynames_[kKeys];
};

} // namespace USERINTERFACE
