#include "platform/win32/w32_keyboard.h"

#include <SDL.h>
#include "platform/win32/w32_sdlevents.h"

namespace {

int g_testKey = 0;
// Keys pressed since their last reading, set by the key-down event: a tap
// that goes down and up between two readings is still seen once.
bool g_pressed[SDL_NUM_SCANCODES] = {};

SDL_Scancode ScancodeOf(int key)
{
    if (key >= 'A' && key <= 'Z')
        return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (key - 'A'));
    if (key >= '1' && key <= '9')
        return static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (key - '1'));
    switch (key) {
    case '0': return SDL_SCANCODE_0;
    case VK_BACK: return SDL_SCANCODE_BACKSPACE;
    case VK_TAB: return SDL_SCANCODE_TAB;
    case VK_RETURN: return SDL_SCANCODE_RETURN;
    case VK_SHIFT: return SDL_SCANCODE_LSHIFT;
    case VK_CONTROL: return SDL_SCANCODE_LCTRL;
    case VK_MENU: return SDL_SCANCODE_LALT;
    case VK_ESCAPE: return SDL_SCANCODE_ESCAPE;
    case VK_SPACE: return SDL_SCANCODE_SPACE;
    case VK_LEFT: return SDL_SCANCODE_LEFT;
    case VK_UP: return SDL_SCANCODE_UP;
    case VK_RIGHT: return SDL_SCANCODE_RIGHT;
    case VK_DOWN: return SDL_SCANCODE_DOWN;
    default: return SDL_SCANCODE_UNKNOWN;
    }
}

// The right-hand twin of a modifier, else SDL_SCANCODE_UNKNOWN.
SDL_Scancode RightHandOf(int key)
{
    switch (key) {
    case VK_SHIFT: return SDL_SCANCODE_RSHIFT;
    case VK_CONTROL: return SDL_SCANCODE_RCTRL;
    case VK_MENU: return SDL_SCANCODE_RALT;
    default: return SDL_SCANCODE_UNKNOWN;
    }
}

// Takes the pressed-since mark of a key, clearing it.
bool TakePressed(SDL_Scancode code)
{
    if (code == SDL_SCANCODE_UNKNOWN)
        return false;
    const bool pressed = g_pressed[code];
    g_pressed[code] = false;
    return pressed;
}

bool IsDown(SDL_Scancode code)
{
    if (code == SDL_SCANCODE_UNKNOWN || !SDL_WasInit(SDL_INIT_VIDEO))
        return false;
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    return code < count && state[code];
}

} // namespace

short GetAsyncKeyState(int virtualKey)
{
    const short down = static_cast<short>(0x8000);
    if (g_testKey && g_testKey == virtualKey)
        return down;
    const SDL_Scancode left = ScancodeOf(virtualKey), right = RightHandOf(virtualKey);
    // Both marks are taken: one reading clears the key, whichever hand.
    const bool leftPressed = TakePressed(left), rightPressed = TakePressed(right);
    short result = (leftPressed || rightPressed) ? 1 : 0;
    if (IsDown(left) || IsDown(right))
        result |= down;
    return result;
}

void W32_NoteKeyEvent(const SDL_Event& event)
{
    if (event.type == SDL_KEYDOWN && event.key.keysym.scancode > SDL_SCANCODE_UNKNOWN &&
        event.key.keysym.scancode < SDL_NUM_SCANCODES)
        g_pressed[event.key.keysym.scancode] = true;
}

void W32_SetTestKeyDown(int virtualKey)
{
    g_testKey = virtualKey;
}
