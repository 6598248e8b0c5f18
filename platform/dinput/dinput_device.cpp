// Keyboard, mouse and controller devices. Each device listens to every SDL
// event the message pump sees and keeps what belongs to its window while it
// is acquired: key and button state, and a buffer of records of the size
// the game set with DIPROP_BUFFERSIZE.
#include <SDL.h>
#include <algorithm>
#include <cstring>
#include <deque>

#include "platform/dinput/dinput_internal.h"
#include "platform/win32/w32_sdlevents.h"

namespace DINPUT {

namespace {

// DirectInput numbers records of all devices in one sequence.
DWORD g_sequence = 0;

// STATUS_LOST is an acquired foreground device whose window lost the focus. GetDeviceData drains
// its buffer, then reports DIERR_INPUTLOST and falls back to STATUS_UNACQUIRED.
enum eStatus { STATUS_UNACQUIRED, STATUS_ACQUIRED, STATUS_LOST };

// Matches the eight rgbButtons of DIMOUSESTATE2, though the mouse events only ever set the first
// five.
const DWORD kMouseButtons = 8;

bool IsAxis(DWORD offset)
{
    return offset == DIMOFS_X || offset == DIMOFS_Y || offset == DIMOFS_Z;
}

} // namespace

// The state behind one IDirectInputDevice8A. It listens to events from NewDevice until
// DeleteDevice.
struct sDevice
{
    ULONG refs = 1;
    eKind kind = KIND_KEYBOARD;
    const DIDATAFORMAT* format = nullptr;
    HWND window = nullptr;
    // The SDL id of the window from SetCooperativeLevel. While it is 0, key and mouse events of
    // any window are taken, and window events are ignored.
    Uint32 windowid = 0;
    DWORD level = 0;
    // The number of records the buffer holds, from DIPROP_BUFFERSIZE; 0 keeps no records at all.
    DWORD buffersize = 0;
    eStatus status = STATUS_UNACQUIRED;
    // Follows the window's focus events whether or not the device is acquired, so Acquire can
    // refuse a foreground device whose window lacks the focus.
    bool focused = false;
    // Set when a record is dropped. It is reported by GetDeviceData and cleared only by a call
    // that removes records.
    bool overflow = false;
    // Whether this device switched SDL relative mouse mode on; SetRelative compares against it so
    // repeated calls do nothing.
    bool relative = false;
    std::deque<DIDEVICEOBJECTDATA> queue;
    BYTE keys[256] = {};
    BYTE buttons[kMouseButtons] = {};
    SDL_Joystick* joystick = nullptr;

    bool Foreground() const { return (level & DISCL_FOREGROUND) != 0; }

    void Push(DWORD offset, DWORD data, DWORD time, bool always = false);
    void Compact();
    void OnEvent(const SDL_Event& event);
    void OnKey(const SDL_KeyboardEvent& key);
    void OnMouse(const SDL_Event& event);
    void LoseFocus(DWORD time);
    void SetRelative(bool on);
};

namespace {

// Adapts the listener callback: the context is the sDevice itself.
void Listen(const SDL_Event& event, void* context)
{
    static_cast<sDevice*>(context)->OnEvent(event);
}

} // namespace

// Movement is what a mouse sends most, and at a high report rate a frame
// brings more of it than the 16 records a mouse keeps. Folding the movements
// of each axis into one record loses no distance and leaves room for the
// clicks, which would otherwise be the records dropped.
void sDevice::Compact()
{
    // Example: X+3, click, X+2, Y-1, X+5 becomes click, Y-1, X+10. An axis's last record stays in
    // place with its own timestamp and sequence and the summed delta.
    std::deque<DIDEVICEOBJECTDATA> kept;
    for (size_t i = 0; i < queue.size(); ++i) {
        const DIDEVICEOBJECTDATA& record = queue[i];
        if (!IsAxis(record.dwOfs)) {
            kept.push_back(record);
            continue;
        }
        // Each axis keeps its last record, carrying the sum of all of them.
        bool later = false;
        for (size_t j = i + 1; j < queue.size() && !later; ++j)
            later = queue[j].dwOfs == record.dwOfs;
        if (later)
            continue;
        DIDEVICEOBJECTDATA sum = record;
        LONG total = 0;
        // Summing up to i covers every record of this axis, because none follows it. The deltas
        // are signed values held in DWORDs, so they are added as LONG.
        for (size_t j = 0; j <= i; ++j)
            if (queue[j].dwOfs == record.dwOfs)
                total += static_cast<LONG>(queue[j].dwData);
        sum.dwData = static_cast<DWORD>(total);
        kept.push_back(sum);
    }
    queue.swap(kept);
}

// `always`: releases made on focus loss go in even past the buffer size, so
// no key stays down for the game.
void sDevice::Push(DWORD offset, DWORD data, DWORD time, bool always)
{
    // With no buffer size set nothing is queued; the callers have already updated the key and
    // button state.
    if (buffersize == 0)
        return;
    // The sequence number is taken before the checks, so a record that is folded or dropped still
    // uses one.
    DIDEVICEOBJECTDATA record {offset, data, time, ++g_sequence, 0};
    if (queue.size() >= buffersize && !always) {
        // In a full buffer, a movement is first added to the newest record of the same axis, so
        // X+4 onto a queued X-1 leaves X+3.
        if (IsAxis(offset)) {
            auto same = std::find_if(queue.rbegin(), queue.rend(),
                                     [offset](const DIDEVICEOBJECTDATA& r) { return r.dwOfs == offset; });
            if (same != queue.rend()) {
                same->dwData = static_cast<DWORD>(static_cast<LONG>(same->dwData) + static_cast<LONG>(data));
                return;
            }
        }
        // Only a mouse compacts; any other device goes straight to the overflow check.
        if (kind == KIND_MOUSE)
            Compact();
        if (queue.size() >= buffersize) {
            // Full of keys or clicks: the newest is lost, as in DirectInput.
            overflow = true;
            return;
        }
    }
    // With `always` set, the queue can grow past buffersize.
    queue.push_back(record);
}

void sDevice::SetRelative(bool on)
{
    if (relative == on)
        return;
    relative = on;
    // The flag changes even when video is not initialised; SDL is only called when it is.
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
}

void sDevice::LoseFocus(DWORD time)
{
    // Queues a release for each key or button still down and clears the state, so GetDeviceState
    // reads every key as up while the device is lost.
    if (kind == KIND_KEYBOARD) {
        for (DWORD k = 0; k < 256; ++k) {
            if (keys[k] & 0x80)
                Push(k, 0, time, true);
            keys[k] = 0;
        }
    } else if (kind == KIND_MOUSE) {
        for (DWORD b = 0; b < kMouseButtons; ++b) {
            if (buttons[b] & 0x80)
                Push(DIMOFS_BUTTON0 + b, 0, time, true);
            buttons[b] = 0;
        }
        SetRelative(false);
    }
    status = STATUS_LOST;
}

void sDevice::OnKey(const SDL_KeyboardEvent& key)
{
    // DirectInput has no auto-repeat.
    if (key.repeat)
        return;
    // Keys with no DIK code are ignored.
    const BYTE code = DI_KeyFromScancode(key.keysym.scancode);
    if (!code)
        return;
    const bool down = key.state == SDL_PRESSED;
    // Only changes: a release of a key we never saw go down (or a second
    // press) would confuse whoever counts presses.
    if (down == ((keys[code] & 0x80) != 0))
        return;
    keys[code] = down ? 0x80 : 0;
    Push(code, down ? 0x80 : 0, key.timestamp);
}

void sDevice::OnMouse(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_MOUSEMOTION:
        // Motion from another window is ignored. Only the nonzero axes get a record, so a pure X
        // move adds one record.
        if (windowid && event.motion.windowID != windowid)
            return;
        if (event.motion.xrel)
            Push(DIMOFS_X, static_cast<DWORD>(event.motion.xrel), event.motion.timestamp);
        if (event.motion.yrel)
            Push(DIMOFS_Y, static_cast<DWORD>(event.motion.yrel), event.motion.timestamp);
        return;
    case SDL_MOUSEWHEEL: {
        if (windowid && event.wheel.windowID != windowid)
            return;
        // A flipped wheel's value is negated, then each notch is scaled by WHEEL_DELTA, so y of -2
        // gives -240.
        LONG notches = event.wheel.y;
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
            notches = -notches;
        if (notches)
            Push(DIMOFS_Z, static_cast<DWORD>(notches * WHEEL_DELTA), event.wheel.timestamp);
        return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (windowid && event.button.windowID != windowid)
            return;
        DWORD button;
        // SDL's five buttons map to DirectInput buttons 0 to 4; any other button is ignored.
        switch (event.button.button) {
        case SDL_BUTTON_LEFT: button = 0; break;
        case SDL_BUTTON_RIGHT: button = 1; break;
        case SDL_BUTTON_MIDDLE: button = 2; break;
        case SDL_BUTTON_X1: button = 3; break;
        case SDL_BUTTON_X2: button = 4; break;
        default: return;
        }
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        // As with keys, only a change of state makes a record.
        if (down == ((buttons[button] & 0x80) != 0))
            return;
        buttons[button] = down ? 0x80 : 0;
        Push(DIMOFS_BUTTON0 + button, down ? 0x80 : 0, event.button.timestamp);
        return;
    }
    default:
        return;
    }
}

void sDevice::OnEvent(const SDL_Event& event)
{
    if (event.type == SDL_WINDOWEVENT) {
        // Window events count only for this device's window. They are handled even while
        // unacquired so that `focused` stays current.
        if (!windowid || event.window.windowID != windowid)
            return;
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            focused = true;
        } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            focused = false;
            // Only a foreground device loses its input; a background one keeps receiving events.
            if (status == STATUS_ACQUIRED && Foreground())
                LoseFocus(event.window.timestamp);
        }
        return;
    }
    if (status != STATUS_ACQUIRED)
        return;
    // A controller takes nothing from this listener, so its buffer stays empty.
    if (kind == KIND_KEYBOARD && (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP)) {
        if (windowid && event.key.windowID != windowid)
            return;
        OnKey(event.key);
    } else if (kind == KIND_MOUSE) {
        OnMouse(event);
    }
}

// For a controller, `index` is an SDL joystick index. A joystick that does not open gives null and
// registers no listener.
sDevice* NewDevice(eKind kind, int index)
{
    SDL_Joystick* joystick = nullptr;
    if (kind == KIND_CONTROLLER) {
        joystick = SDL_JoystickOpen(index);
        if (!joystick)
            return nullptr;
    }
    sDevice* device = new sDevice();
    device->kind = kind;
    device->joystick = joystick;
    // From here the device sees every pumped event until DeleteDevice removes the listener.
    W32_AddEventListener(Listen, device);
    return device;
}

void DeleteDevice(sDevice* device)
{
    if (!device)
        return;
    W32_RemoveEventListener(Listen, device);
    // Turns relative mouse mode off if this device had switched it on.
    device->SetRelative(false);
    if (device->joystick)
        SDL_JoystickClose(device->joystick);
    delete device;
}

} // namespace DINPUT

using DINPUT::sDevice;

IDirectInputDevice8A::IDirectInputDevice8A(sDevice* device) : device_(device)
{
}

IDirectInputDevice8A::~IDirectInputDevice8A()
{
    DINPUT::DeleteDevice(device_);
}

ULONG IDirectInputDevice8A::AddRef()
{
    return ++device_->refs;
}

ULONG IDirectInputDevice8A::Release()
{
    // The count lives in sDevice. At zero the wrapper deletes itself, and its destructor frees the
    // device.
    const ULONG refs = --device_->refs;
    if (refs == 0)
        delete this;
    return refs;
}

HRESULT IDirectInputDevice8A::SetDataFormat(const DIDATAFORMAT* format)
{
    if (device_->status != DINPUT::STATUS_UNACQUIRED)
        return DIERR_ACQUIRED;
    // Each kind accepts only its own predefined format, compared by address.
    const DIDATAFORMAT* wanted = device_->kind == DINPUT::KIND_KEYBOARD ? &c_dfDIKeyboard
                                 : device_->kind == DINPUT::KIND_MOUSE  ? &c_dfDIMouse2
                                                                        : &c_dfDIJoystick2;
    if (format != wanted)
        return DIERR_INVALIDPARAM;
    device_->format = format;
    return DI_OK;
}

HRESULT IDirectInputDevice8A::SetCooperativeLevel(HWND window, DWORD flags)
{
    const DWORD sharing = flags & (DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE);
    const DWORD focus = flags & (DISCL_FOREGROUND | DISCL_BACKGROUND);
    // Exactly one of exclusive and nonexclusive, and exactly one of foreground and background,
    // must be set.
    if (sharing == 0 || sharing == (DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE) || focus == 0 ||
        focus == (DISCL_FOREGROUND | DISCL_BACKGROUND))
        return DIERR_INVALIDPARAM;
    SDL_Window* sdl = W32_GetSDLWindow(window);
    if (!sdl)
        return DIERR_INVALIDPARAM;
    if (device_->status != DINPUT::STATUS_UNACQUIRED)
        return DIERR_ACQUIRED;
    device_->window = window;
    device_->windowid = SDL_GetWindowID(sdl);
    device_->level = flags;
    // The starting focus is read from SDL, because focus events before this call were ignored
    // while windowid was 0.
    device_->focused = (SDL_GetWindowFlags(sdl) & SDL_WINDOW_INPUT_FOCUS) != 0;
    return DI_OK;
}

HRESULT IDirectInputDevice8A::SetProperty(const GUID* property, const DIPROPHEADER* header)
{
    if (!header || header->dwHeaderSize != sizeof(DIPROPHEADER))
        return DIERR_INVALIDPARAM;
    if (property != DIPROP_BUFFERSIZE)
        return DIERR_UNSUPPORTED;
    if (header->dwSize != sizeof(DIPROPDWORD) || header->dwHow != DIPH_DEVICE || header->dwObj != 0)
        return DIERR_INVALIDPARAM;
    if (device_->status != DINPUT::STATUS_UNACQUIRED)
        return DIERR_ACQUIRED;
    device_->buffersize = reinterpret_cast<const DIPROPDWORD*>(header)->dwData;
    // Shrinking the buffer drops the newest records first.
    while (device_->queue.size() > device_->buffersize)
        device_->queue.pop_back();
    return DI_OK;
}

HRESULT IDirectInputDevice8A::Acquire()
{
    sDevice& d = *device_;
    if (!d.format)
        return DIERR_INVALIDPARAM;
    if (d.status == DINPUT::STATUS_ACQUIRED)
        return DI_NOEFFECT;
    if (d.window && !IsWindow(d.window))
        return DIERR_INVALIDPARAM;
    // A foreground device whose window lacks the focus cannot be acquired.
    if (d.Foreground() && !d.focused)
        return DIERR_OTHERAPPHASPRIO;
    // Releases queued at the last focus loss stay in the buffer: the game
    // still has to see them.
    d.status = DINPUT::STATUS_ACQUIRED;
    // The key state is re-read from SDL, so a key held while unacquired reads as down with no
    // press record for it.
    if (d.kind == DINPUT::KIND_KEYBOARD && SDL_WasInit(SDL_INIT_VIDEO)) {
        int count = 0;
        const Uint8* state = SDL_GetKeyboardState(&count);
        for (int s = 0; s < count; ++s)
            if (BYTE code = DI_KeyFromScancode(s))
                d.keys[code] = state[s] ? 0x80 : 0;
    }
    // Only an exclusive mouse switches on relative mouse mode; Unacquire, focus loss and
    // DeleteDevice switch it off.
    if (d.kind == DINPUT::KIND_MOUSE && (d.level & DISCL_EXCLUSIVE))
        d.SetRelative(true);
    return DI_OK;
}

HRESULT IDirectInputDevice8A::Unacquire()
{
    if (device_->status == DINPUT::STATUS_UNACQUIRED)
        return DI_NOEFFECT;
    // Unacquiring a lost device keeps its queued records for the next acquisition.
    device_->status = DINPUT::STATUS_UNACQUIRED;
    device_->SetRelative(false);
    return DI_OK;
}

HRESULT IDirectInputDevice8A::GetDeviceState(DWORD size, LPVOID data)
{
    if (!data)
        return DIERR_INVALIDPARAM;
    if (device_->kind != DINPUT::KIND_KEYBOARD)
        return DIERR_UNSUPPORTED;
    if (size != sizeof device_->keys)
        return DIERR_INVALIDPARAM;
    // A lost device still answers, because every key was released when it was lost.
    if (device_->status == DINPUT::STATUS_UNACQUIRED)
        return DIERR_NOTACQUIRED;
    // While lost, the state is known: everything was released.
    std::memcpy(data, device_->keys, sizeof device_->keys);
    return DI_OK;
}

HRESULT IDirectInputDevice8A::GetDeviceData(DWORD recordSize, DIDEVICEOBJECTDATA* data, DWORD* inOut, DWORD flags)
{
    sDevice& d = *device_;
    if (!inOut || recordSize != sizeof(DIDEVICEOBJECTDATA) || (flags & ~DWORD(DIGDD_PEEK)))
        return DIERR_INVALIDPARAM;
    // Buffered reading needs DIPROP_BUFFERSIZE to be set first.
    if (d.buffersize == 0)
        return DIERR_INVALIDPARAM;
    if (d.status == DINPUT::STATUS_UNACQUIRED) {
        *inOut = 0;
        return DIERR_NOTACQUIRED;
    }
    // A lost device first hands out what it buffered, the releases made at
    // the focus loss among them; only then does it say the input is lost.
    if (d.status == DINPUT::STATUS_LOST && d.queue.empty()) {
        d.status = DINPUT::STATUS_UNACQUIRED;
        *inOut = 0;
        return DIERR_INPUTLOST;
    }
    // A request of 5 with 3 queued copies 3 and sets *inOut to 3. With data null, the records are
    // only counted, and removed unless DIGDD_PEEK is set.
    const DWORD n = static_cast<DWORD>(std::min<size_t>(*inOut, d.queue.size()));
    if (data)
        std::copy(d.queue.begin(), d.queue.begin() + n, data);
    // The overflow flag is read before it is cleared, so a peek reports it without resetting it.
    const HRESULT result = d.overflow ? DI_BUFFEROVERFLOW : DI_OK;
    if (!(flags & DIGDD_PEEK)) {
        d.queue.erase(d.queue.begin(), d.queue.begin() + n);
        d.overflow = false;
    }
    *inOut = n;
    return result;
}
