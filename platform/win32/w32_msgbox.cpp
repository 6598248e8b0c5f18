/*
 * Sends each MessageBox call down one path: a hook set by W32_SetMessageBoxHook takes it first.
 * Otherwise an SDL dialog is shown unless KESTRELON_NO_DIALOGS is set. When SDL is skipped or
 * fails, the caption and text go to standard error, and IDOK is returned.
 */
#include "platform/win32/w32_msgbox.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include "platform/win32/w32_window.h"

namespace {
int (*g_hook)(LPCSTR, LPCSTR, UINT) = nullptr;
}

void W32_SetMessageBoxHook(int (*hook)(LPCSTR, LPCSTR, UINT))
{
    g_hook = hook;
}

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    if (!text)
        text = "";
    if (!caption)
        caption = "Error";
    if (g_hook)
        return g_hook(text, caption, type);
    if (!std::getenv("KESTRELON_NO_DIALOGS")) {
        Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
        // The mask keeps only the icon bits, so MB_ICONQUESTION and MB_ICONASTERISK both show as
        // information.
        if ((type & 0xF0) == MB_ICONHAND)
            flags = SDL_MESSAGEBOX_ERROR;
        else if ((type & 0xF0) == MB_ICONEXCLAMATION)
            flags = SDL_MESSAGEBOX_WARNING;
        if (SDL_ShowSimpleMessageBox(flags, caption, text, W32_GetSDLWindow(owner)) == 0)
            return IDOK;
    }
    std::fprintf(stderr, "%s: %s\n", caption, text);
    return IDOK;
}
