// The DirectInput object: lists the system keyboard, the system mouse and
// SDL's joysticks, and opens them as devices.
#include <SDL.h>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/dinput/dinput_fault.h"
#include "platform/dinput/dinput_internal.h"

// Formats carry no object descriptions (count zero, array null); they give only the structure
// sizes, 256 bytes for the keyboard and sizeof(DIMOUSESTATE2) for the mouse.
const DIDATAFORMAT c_dfDIKeyboard = {sizeof(DIDATAFORMAT), 16, 0, 256, 0, nullptr};
const DIDATAFORMAT c_dfDIMouse2 = {sizeof(DIDATAFORMAT), 16, 0, sizeof(DIMOUSESTATE2), 0, nullptr};
const DIDATAFORMAT c_dfDIJoystick2 = {sizeof(DIDATAFORMAT), 16, 0, 272, 0, nullptr};

// Our own identifiers: nothing outside this program compares them.
const GUID IID_IDirectInput8A = {0x4B455354, 0x4449, 0x0008, {0x4B, 0x65, 0x73, 0x74, 0x72, 0x65, 0x6C, 0x6E}};

namespace {

// Instance GUIDs: Data1 tags ours, Data2 is the kind, Data3 the index.
const DWORD kInstanceTag = 0x4B444556;

// Test settings read by EnumDevices and CreateDevice; the defaults here are what FAULT::Clear
// restores: one keyboard, one mouse, nothing failing.
struct sFaults
{
    bool failcreate = false;
    DWORD keyboards = 1;
    DWORD mice = 1;
    DWORD failcreatedevice = 0;
};
// One copy for the whole program, so an armed fault outlives the IDirectInput8A object it was
// armed for and reaches every later one.
sFaults g_faults;

// The kind goes into Data2 and the index into Data3, a WORD, so index 65536 would wrap to 0; every
// other byte stays zero, and CreateDevice reads kind and index back from the same fields.
GUID InstanceGuid(DINPUT::eKind kind, DWORD index)
{
    GUID guid {};
    guid.Data1 = kInstanceTag;
    guid.Data2 = kind;
    guid.Data3 = static_cast<WORD>(index);
    return guid;
}

// DI8DEVCLASS_DEVICE matches nothing listed here; a filter that is no class constant matches
// controllers only when it lies from DI8DEVTYPE_JOYSTICK through 0x18, and anything else matches
// no device.
bool Matches(DWORD filter, DINPUT::eKind kind)
{
    switch (filter) {
    case DI8DEVCLASS_ALL: return true;
    case DI8DEVCLASS_DEVICE: return false;
    case DI8DEVCLASS_POINTER:
    case DI8DEVTYPE_MOUSE: return kind == DINPUT::KIND_MOUSE;
    case DI8DEVCLASS_KEYBOARD:
    case DI8DEVTYPE_KEYBOARD: return kind == DINPUT::KIND_KEYBOARD;
    case DI8DEVCLASS_GAMECTRL: return kind == DINPUT::KIND_CONTROLLER;
    default:
        return kind == DINPUT::KIND_CONTROLLER && filter >= DI8DEVTYPE_JOYSTICK && filter <= 0x18;
    }
}

// Only the main device type, no subtype bits: every controller is reported as a joystick.
DWORD TypeOf(DINPUT::eKind kind)
{
    switch (kind) {
    case DINPUT::KIND_KEYBOARD: return DI8DEVTYPE_KEYBOARD;
    case DINPUT::KIND_MOUSE: return DI8DEVTYPE_MOUSE;
    default: return DI8DEVTYPE_JOYSTICK;
    }
}

} // namespace

namespace DINPUT {
namespace FAULT {

void Clear() { g_faults = sFaults(); }
void FailCreate(bool fail) { g_faults.failcreate = fail; }
void SetAttached(DWORD keyboards, DWORD mice)
{
    g_faults.keyboards = keyboards;
    g_faults.mice = mice;
}
// Counted down in CreateDevice: with nth 2 the first call lowers it to 1 and goes on, the second
// lowers it to 0 and fails, and later calls are not failed.
void FailCreateDevice(DWORD nth) { g_faults.failcreatedevice = nth; }

} // namespace FAULT
} // namespace DINPUT

// *out is cleared first so every failure leaves it null; the argument checks come before the armed
// fault, so a bad call still gets DIERR_INVALIDPARAM or DIERR_NOINTERFACE while FailCreate is set.
HRESULT DirectInput8Create(HINSTANCE /*instance*/, DWORD version, REFIID interfaceId, LPVOID* out, LPUNKNOWN outer)
{
    if (!out)
        return DIERR_INVALIDPARAM;
    *out = nullptr;
    if (version != DIRECTINPUT_VERSION || outer)
        return DIERR_INVALIDPARAM;
    if (!(interfaceId == IID_IDirectInput8A))
        return DIERR_NOINTERFACE;
    if (g_faults.failcreate)
        return DIERR_GENERIC;
    *out = new IDirectInput8A();
    return DI_OK;
}

// The count starts at 1 for the reference handed back by DirectInput8Create.
IDirectInput8A::IDirectInput8A() : refs_(1), joysticks_(false)
{
    // Controllers are only listed and opened; a machine without joystick
    // support simply has none.
    joysticks_ = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
}

// Quits the joystick subsystem only when this object's init succeeded, so SDL's count for the
// subsystem stays balanced.
IDirectInput8A::~IDirectInput8A()
{
    if (joysticks_)
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

ULONG IDirectInput8A::AddRef()
{
    return ++refs_;
}

ULONG IDirectInput8A::Release()
{
    // The count is copied before delete because the member is gone afterwards.
    const ULONG refs = --refs_;
    if (refs == 0)
        delete this;
    return refs;
}

// Flags are ignored; devices are listed keyboards first, then SDL joysticks, then mice, each
// filtered by deviceType through Matches.
HRESULT IDirectInput8A::EnumDevices(DWORD deviceType, LPDIENUMDEVICESCALLBACKA callback, LPVOID context,
                                    DWORD /*flags*/)
{
    if (!callback)
        return DIERR_INVALIDPARAM;
    struct sEntry
    {
        DINPUT::eKind kind;
        DWORD index;
    };
    std::vector<sEntry> entries;
    for (DWORD i = 0; i < g_faults.keyboards; ++i)
        entries.push_back({DINPUT::KIND_KEYBOARD, i});
    // A negative count from SDL leaves the loop empty, so an error just lists no controllers.
    const int joysticks = joysticks_ ? SDL_NumJoysticks() : 0;
    for (int i = 0; i < joysticks; ++i)
        entries.push_back({DINPUT::KIND_CONTROLLER, DWORD(i)});
    for (DWORD i = 0; i < g_faults.mice; ++i)
        entries.push_back({DINPUT::KIND_MOUSE, i});

    // Every listed device is attached, so DIEDFL_ATTACHEDONLY changes nothing.
    for (const sEntry& entry : entries) {
        if (!Matches(deviceType, entry.kind))
            continue;
        DIDEVICEINSTANCEA instance;
        // Zeroed so every field not set below reads as zero.
        std::memset(&instance, 0, sizeof instance);
        instance.dwSize = sizeof instance;
        instance.guidInstance = InstanceGuid(entry.kind, entry.index);
        // Product GUIDs use index 0, so all devices of one kind share one.
        instance.guidProduct = InstanceGuid(entry.kind, 0);
        instance.dwDevType = TypeOf(entry.kind);
        const char* name = entry.kind == DINPUT::KIND_KEYBOARD ? "Keyboard"
                           : entry.kind == DINPUT::KIND_MOUSE  ? "Mouse"
                                                               : SDL_JoystickNameForIndex(int(entry.index));
        // A joystick with no name is listed as Controller; longer names are cut to the buffer
        // size.
        std::snprintf(instance.tszInstanceName, sizeof instance.tszInstanceName, "%s", name ? name : "Controller");
        std::snprintf(instance.tszProductName, sizeof instance.tszProductName, "%s", instance.tszInstanceName);
        // Only DIENUM_STOP ends the listing; any other return goes on.
        if (callback(&instance, context) == DIENUM_STOP)
            break;
    }
    return DI_OK;
}

HRESULT IDirectInput8A::CreateDevice(REFGUID instance, IDirectInputDevice8A** device, LPUNKNOWN outer)
{
    if (!device)
        return DIERR_INVALIDPARAM;
    *device = nullptr;
    if (outer)
        return DIERR_INVALIDPARAM;
    // The fault countdown runs before the GUID is checked, so a call with a foreign GUID also uses
    // up a step.
    if (g_faults.failcreatedevice && --g_faults.failcreatedevice == 0)
        return DIERR_DEVICENOTREG;
    if (instance.Data1 != kInstanceTag)
        return DIERR_DEVICENOTREG;
    const DWORD index = instance.Data3;
    DINPUT::sDevice* created = nullptr;
    switch (instance.Data2) {
    case DINPUT::KIND_KEYBOARD:
        // Every listed keyboard index opens the same system keyboard (index 0); the index only has
        // to be below the count reported.
        if (index < g_faults.keyboards)
            created = DINPUT::NewDevice(DINPUT::KIND_KEYBOARD, 0);
        break;
    case DINPUT::KIND_MOUSE:
        if (index < g_faults.mice)
            created = DINPUT::NewDevice(DINPUT::KIND_MOUSE, 0);
        break;
    case DINPUT::KIND_CONTROLLER:
        // The index is checked against SDL's count now, not at listing time, so a joystick
        // unplugged since EnumDevices is refused here.
        if (joysticks_ && int(index) < SDL_NumJoysticks())
            created = DINPUT::NewDevice(DINPUT::KIND_CONTROLLER, int(index));
        break;
    default:
        break;
    }
    // Also reached for an unknown kind or when NewDevice cannot open the joystick.
    if (!created)
        return DIERR_DEVICENOTREG;
    *device = new IDirectInputDevice8A(created);
    return DI_OK;
}
