#pragma once
// The DirectInput 8 subset the client calls: the DirectInput object that
// lists and opens devices, and keyboard, mouse and game-controller devices
// with buffered data. SDL events fill the buffers as PeekMessage pumps them
// (all of them, every frame), so what a frame reads never lags behind.
//
// Keyboard records carry DIK key codes (set-1 scan codes) with 0x80 in the
// data for a press; mouse records carry the axis deltas (wheel notches x 120)
// and buttons 0 left, 1 right, 2 middle, 3 and 4 the side buttons. Key
// auto-repeat is dropped, as DirectInput has none. When the window loses the
// focus, every key and button still down is released into the buffer before
// the device reports the input lost, so nothing stays down.
#include "platform/win32/w32_types.h"
#include "platform/win32/w32_window.h"
#include "platform/dinput/dinput_keys.h"

struct GUID
{
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};
typedef const GUID& REFGUID;
typedef const GUID& REFIID;
typedef void* LPUNKNOWN;

inline bool operator==(const GUID& a, const GUID& b)
{
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3)
        return false;
    for (int i = 0; i < 8; ++i)
        if (a.Data4[i] != b.Data4[i])
            return false;
    return true;
}

#define DIRECTINPUT_VERSION 0x0800

// Results.
#define DI_OK                 S_OK
#define DI_NOEFFECT           S_FALSE
#define DI_BUFFEROVERFLOW     S_FALSE
#define DIERR_INVALIDPARAM    E_INVALIDARG
#define DIERR_NOTACQUIRED     ((HRESULT)0x8007000C)
#define DIERR_INPUTLOST       ((HRESULT)0x8007001E)
#define DIERR_OTHERAPPHASPRIO ((HRESULT)0x80070005)
#define DIERR_ACQUIRED        ((HRESULT)0x800700AA)
#define DIERR_DEVICENOTREG    ((HRESULT)0x80040154)
#define DIERR_NOINTERFACE     ((HRESULT)0x80004002)
#define DIERR_UNSUPPORTED     E_NOTIMPL
#define DIERR_GENERIC         E_FAIL

// Device classes and types for EnumDevices.
#define DI8DEVCLASS_ALL      0
#define DI8DEVCLASS_DEVICE   1
#define DI8DEVCLASS_POINTER  2
#define DI8DEVCLASS_KEYBOARD 3
#define DI8DEVCLASS_GAMECTRL 4
#define DI8DEVTYPE_MOUSE     0x12
#define DI8DEVTYPE_KEYBOARD  0x13
#define DI8DEVTYPE_JOYSTICK  0x14
#define DI8DEVTYPE_GAMEPAD   0x15

#define DIEDFL_ALLDEVICES   0x00000000
#define DIEDFL_ATTACHEDONLY 0x00000001

#define DIENUM_STOP     0
#define DIENUM_CONTINUE 1

// Cooperative levels.
#define DISCL_EXCLUSIVE    0x00000001
#define DISCL_NONEXCLUSIVE 0x00000002
#define DISCL_FOREGROUND   0x00000004
#define DISCL_BACKGROUND   0x00000008

// GetDeviceData flags.
#define DIGDD_PEEK 0x00000001

// Property headers.
#define DIPH_DEVICE 0
#define DIPH_BYOFFSET 1

// Mouse record offsets (DIMOUSESTATE2: three axes, then eight buttons).
#define DIMOFS_X       0
#define DIMOFS_Y       4
#define DIMOFS_Z       8
#define DIMOFS_BUTTON0 12
#define DIMOFS_BUTTON1 13
#define DIMOFS_BUTTON2 14
#define DIMOFS_BUTTON3 15
#define DIMOFS_BUTTON4 16

// One wheel notch.
#define WHEEL_DELTA 120

struct DIDEVICEOBJECTDATA
{
    DWORD dwOfs;
    DWORD dwData;
    DWORD dwTimeStamp;
    DWORD dwSequence;
    // An application value, 32 bits wide as on 32-bit Windows, so a record
    // keeps its 20 bytes; always 0 here.
    DWORD uAppData;
};
static_assert(sizeof(DIDEVICEOBJECTDATA) == 20, "buffered records keep their Windows layout");

struct DIMOUSESTATE2
{
    LONG lX;
    LONG lY;
    LONG lZ;
    BYTE rgbButtons[8];
};

struct DIOBJECTDATAFORMAT;
struct DIDATAFORMAT
{
    DWORD dwSize;
    DWORD dwObjSize;
    DWORD dwFlags;
    DWORD dwDataSize;
    DWORD dwNumObjs;
    DIOBJECTDATAFORMAT* rgodf;
};

// The three formats the devices understand (keyboard: 256 bytes, mouse:
// DIMOUSESTATE2, controller: the extended joystick state).
extern const DIDATAFORMAT c_dfDIKeyboard;
extern const DIDATAFORMAT c_dfDIMouse2;
extern const DIDATAFORMAT c_dfDIJoystick2;

struct DIPROPHEADER
{
    DWORD dwSize;
    DWORD dwHeaderSize;
    DWORD dwObj;
    DWORD dwHow;
};
struct DIPROPDWORD
{
    DIPROPHEADER diph;
    DWORD dwData;
};

// Properties are named by small numbers posing as GUID pointers.
#define DIPROP_BUFFERSIZE (reinterpret_cast<const GUID*>(1))

#ifndef MAX_PATH
#define MAX_PATH 260
#endif

struct DIDEVICEINSTANCEA
{
    DWORD dwSize;
    GUID guidInstance;
    GUID guidProduct;
    DWORD dwDevType;
    CHAR tszInstanceName[MAX_PATH];
    CHAR tszProductName[MAX_PATH];
    GUID guidFFDriver;
    WORD wUsagePage;
    WORD wUsage;
};
typedef const DIDEVICEINSTANCEA* LPCDIDEVICEINSTANCEA;
typedef BOOL (CALLBACK* LPDIENUMDEVICESCALLBACKA)(LPCDIDEVICEINSTANCEA, LPVOID);

extern const GUID IID_IDirectInput8A;

namespace DINPUT {
struct sDevice;
}

class IDirectInput8A;

class IDirectInputDevice8A
{
public:
    ULONG AddRef();
    ULONG Release();
    HRESULT SetDataFormat(const DIDATAFORMAT* format);
    HRESULT SetCooperativeLevel(HWND window, DWORD flags);
    HRESULT SetProperty(const GUID* property, const DIPROPHEADER* header);
    HRESULT Acquire();
    HRESULT Unacquire();
    // Keyboard: 256 bytes, 0x80 in byte k while key code k is down.
    HRESULT GetDeviceState(DWORD size, LPVOID data);
    // Up to *inOut records, oldest first; *inOut becomes the number copied
    // (or, with no buffer, the number removed or waiting). DIGDD_PEEK leaves
    // them in the buffer. DI_BUFFEROVERFLOW once after events were lost.
    HRESULT GetDeviceData(DWORD recordSize, DIDEVICEOBJECTDATA* data, DWORD* inOut, DWORD flags);

private:
    friend class IDirectInput8A;
    explicit IDirectInputDevice8A(DINPUT::sDevice* device);
    ~IDirectInputDevice8A();
    IDirectInputDevice8A(const IDirectInputDevice8A&) = delete;
    IDirectInputDevice8A& operator=(const IDirectInputDevice8A&) = delete;

    DINPUT::sDevice* device_;
};

class IDirectInput8A
{
public:
    ULONG AddRef();
    ULONG Release();
    // Lists the system keyboard, the system mouse and every SDL joystick.
    HRESULT EnumDevices(DWORD deviceType, LPDIENUMDEVICESCALLBACKA callback, LPVOID context, DWORD flags);
    HRESULT CreateDevice(REFGUID instance, IDirectInputDevice8A** device, LPUNKNOWN outer);

private:
    friend HRESULT DirectInput8Create(HINSTANCE, DWORD, REFIID, LPVOID*, LPUNKNOWN);
    IDirectInput8A();
    ~IDirectInput8A();
    IDirectInput8A(const IDirectInput8A&) = delete;
    IDirectInput8A& operator=(const IDirectInput8A&) = delete;

    ULONG refs_;
    bool joysticks_;
};

HRESULT DirectInput8Create(HINSTANCE instance, DWORD version, REFIID interfaceId, LPVOID* out, LPUNKNOWN outer);
