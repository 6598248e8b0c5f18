/*
 * Emulates a Windows message queue on top of SDL events. Every polled event goes through Handle:
 * the key state is noted, window events become MSG entries appended to g_queue, and each
 * registered listener gets the raw event. PeekMessage and GetMessage pump SDL first and then take
 * messages from g_queue in posting order, so the caller must keep calling them for window messages
 * and listener input to arrive.
 */
#include "platform/win32/w32_message.h"

#include <algorithm>
#include <deque>
#include <set>
#include <utility>
#include <vector>
#include "platform/win32/w32_sdlevents.h"
#include "platform/win32/w32_time.h"

const std::set<HWND>& W32_AllWindows();

namespace {

std::deque<MSG> g_queue;
std::vector<std::pair<W32_EventListener, void*>> g_listeners;

void Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG msg {};
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = timeGetTime();
    g_queue.push_back(msg);
}

void Translate(const SDL_Event& event)
{
    if (event.type == SDL_QUIT) {
        // A close request for the whole program (e.g. a terminal signal).
        for (HWND window : W32_AllWindows())
            Post(window, WM_CLOSE, 0, 0);
        return;
    }
    if (event.type != SDL_WINDOWEVENT)
        return;
    HWND window = W32_FindWindowById(event.window.windowID);
    // Events for a window id the layer does not know are dropped.
    if (!window)
        return;
    switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
        Post(window, WM_CLOSE, 0, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        Post(window, WM_SETFOCUS, 0, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        Post(window, WM_KILLFOCUS, 0, 0);
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // Width goes in the low 16 bits, height in the high: 800 by 600 packs as 0x02580320.
        Post(window, WM_SIZE, 0,
             static_cast<LPARAM>((event.window.data1 & 0xFFFF) | ((event.window.data2 & 0xFFFF) << 16)));
        break;
    case SDL_WINDOWEVENT_ENTER:
        Post(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), HTCLIENT);
        break;
    default:
        break;
    }
}

void Handle(const SDL_Event& event)
{
    W32_NoteKeyEvent(event);
    Translate(event);
    // Copy: a listener may remove itself.
    auto listeners = g_listeners;
    // A listener removed during this round still gets this event; one added during it waits for
    // the next event.
    for (auto& listener : listeners)
        listener.first(event, listener.second);
}

} // namespace

void W32_AddEventListener(W32_EventListener listener, void* context)
{
    if (listener)
        g_listeners.emplace_back(listener, context);
}

void W32_RemoveEventListener(W32_EventListener listener, void* context)
{
    // Removes every registration with the same function and context, duplicates included.
    g_listeners.erase(std::remove(g_listeners.begin(), g_listeners.end(), std::make_pair(listener, context)),
                      g_listeners.end());
}

void W32_PumpEvents()
{
    if (!SDL_WasInit(SDL_INIT_EVENTS))
        return;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        Handle(event);
}

static bool Matches(const MSG& msg, HWND window)
{
    return !window || msg.hwnd == window;
}

BOOL PeekMessage(MSG* msg, HWND window, UINT /*filterMin*/, UINT /*filterMax*/, UINT removeFlags)
{
    W32_PumpEvents();
    // The message-range filters are ignored; a null window matches every message, while a message
    // posted with no window, such as WM_QUIT, is seen only by a call with a null window.
    for (auto it = g_queue.begin(); it != g_queue.end(); ++it) {
        if (!Matches(*it, window))
            continue;
        if (msg)
            *msg = *it;
        // Returns right after the erase, so the invalidated iterator is never used again.
        if (removeFlags & PM_REMOVE)
            g_queue.erase(it);
        return TRUE;
    }
    return FALSE;
}

BOOL GetMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax)
{
    MSG taken {};
    // Each failed peek pumps again; the wait is capped at 100 ms so the loop rechecks whether
    // SDL's event system is still up.
    while (!PeekMessage(&taken, window, filterMin, filterMax, PM_REMOVE)) {
        if (!SDL_WasInit(SDL_INIT_EVENTS))
            return -1;
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, 100))
            Handle(event);
    }
    if (msg)
        *msg = taken;
    return taken.message == WM_QUIT ? FALSE : TRUE;
}

BOOL TranslateMessage(const MSG* /*msg*/)
{
    // Characters reach the keyboard device from SDL's text events directly.
    return FALSE;
}

LRESULT DispatchMessage(const MSG* msg)
{
    if (!msg || !IsWindow(msg->hwnd))
        return 0;
    return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (window && !IsWindow(window))
        return FALSE;
    Post(window, message, wParam, lParam);
    return TRUE;
}

void PostQuitMessage(int exitCode)
{
    Post(nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0);
}

void W32_ClearMessageQueue()
{
    g_queue.clear();
}

BOOL W32_QuitRequested()
{
    if (!SDL_WasInit(SDL_INIT_EVENTS))
        return FALSE;
    SDL_PumpEvents();
    // Pumping first gathers pending system events into SDL's queue; without it a fresh signal
    // would not be counted yet.
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0 ? TRUE : FALSE;
}
