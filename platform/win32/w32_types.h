#pragma once
// The Windows base types the game code is written against. Sizes follow the
// 32-bit Windows ABI where they reach a file or the wire (DWORD is 32 bits,
// LONG is 32 bits); handles are pointers to our own records.
#include <cstdint>

typedef uint8_t  BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int32_t  LONG;
typedef uint32_t ULONG;
typedef int32_t  INT;
typedef uint32_t UINT;
typedef int      BOOL;
typedef int32_t  HRESULT;
typedef uint64_t UINT64;
typedef int64_t  LONGLONG;
typedef float    FLOAT;
typedef char     CHAR;
typedef char*       LPSTR;
typedef const char* LPCSTR;
typedef void*       LPVOID;
typedef const void* LPCVOID;
typedef intptr_t  LPARAM;
typedef uintptr_t WPARAM;
typedef intptr_t  LRESULT;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Handles: opaque pointers to the layer's own records.
struct sWin32Window;
struct sWin32Module;
typedef sWin32Window* HWND;
typedef sWin32Module* HINSTANCE;
typedef HINSTANCE HMODULE;

union LARGE_INTEGER {
    struct { DWORD LowPart; LONG HighPart; } u;
    LONGLONG QuadPart;
};

struct POINT { LONG x; LONG y; };
struct RECT  { LONG left; LONG top; LONG right; LONG bottom; };

#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr)    (((HRESULT)(hr)) < 0)
#define S_OK    ((HRESULT)0)
#define S_FALSE ((HRESULT)1)
#define E_FAIL  ((HRESULT)0x80004005)
#define E_OUTOFMEMORY ((HRESULT)0x8007000E)
#define E_INVALIDARG  ((HRESULT)0x80070057)
#define E_NOTIMPL     ((HRESULT)0x80004001)
