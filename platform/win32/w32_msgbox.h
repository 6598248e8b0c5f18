#pragma once
// Message boxes. Shown with SDL; when there is no display or the environment
// variable KESTRELON_NO_DIALOGS is set, the title and text go to standard
// error and the call returns IDOK at once, so automated runs never block.
#include "platform/win32/w32_types.h"

#define MB_OK              0x00000000
#define MB_ICONHAND        0x00000010
#define MB_ICONERROR       MB_ICONHAND
#define MB_ICONQUESTION    0x00000020
#define MB_ICONEXCLAMATION 0x00000030
#define MB_ICONWARNING     MB_ICONEXCLAMATION
#define MB_ICONASTERISK    0x00000040
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_TASKMODAL       0x00002000
#define MB_TOPMOST         0x00040000

#define IDOK 1

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// Test hook: every box goes to this function instead (null restores).
void W32_SetMessageBoxHook(int (*hook)(LPCSTR text, LPCSTR caption, UINT type));
