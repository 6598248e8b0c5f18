#include "platform/win32/w32_keyboard.h"

#include <SDL.h>

namespace {

int g_testKey = 0;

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

} // namespace

short GetAsyncKeyState(int virtualKey)
{
    const short down = static_cast<short>(0x8000);
    if (g_testKey && g_testKey == virtualKey)
        return down;
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return 0;
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    SDL_Scancode code = ScancodeOf(virtualKey);
    bool pressed = code != SDL_SCANCODE_UNKNOWN && code < count && state[code];
    if (!pressed && virtualKey == VK_SHIFT)
        pressed = state[SDL_SCANCODE_RSHIFT];
    if (!pressed && virtualKey == VK_CONTROL)
        pressed = state[SDL_SCANCODE_RCTRL];
    if (!pressed && virtualKey == VK_MENU)
        pressed = state[SDL_SCANCODE_RALT];
    return pressed ? down : 0;
}

void W32_SetTestKeyDown(int virtualKey)
{
    g_testKey = virtualKey;
}
