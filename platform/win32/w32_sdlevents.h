#pragma once
// For the platform layer only: listeners that see every SDL event pumped by
// PeekMessage/GetMessage (the input devices fill their buffers from here).
#include <SDL.h>

typedef void (*W32_EventListener)(const SDL_Event& event, void* context);

void W32_AddEventListener(W32_EventListener listener, void* context);
void W32_RemoveEventListener(W32_EventListener listener, void* context);
// Pumps SDL's queue into the message queue and the listeners now.
void W32_PumpEvents();
// Marks a key-down for GetAsyncKeyState's pressed-since bit.
void W32_NoteKeyEvent(const SDL_Event& event);
