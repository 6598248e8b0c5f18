/*
 * The constructor creates the DirectInput object and enumerates the attached keyboards,
 * controllers and mice. Each callback passes its class's list, count, data format, cooperative
 * level and buffer size to Open, which keeps a device only when every setup step succeeds. Reads
 * look a device up by index and deliver nothing when it is absent. On a lost or unacquired result,
 * a read calls Acquire and delivers nothing for that call, leaving the data for the next read. The
 * destructor unacquires and releases each listed device, and then the DirectInput object.
 */
#include "Client/userinterface/u_directinput.h"

#include <cstring>

namespace USERINTERFACE {

namespace {

// Nonexclusive keeps keys visible to other applications, and foreground limits access to the time
// the window is active.
const DWORD kKeyboardLevel = DISCL_NONEXCLUSIVE | DISCL_FOREGROUND;
// Exclusive: the system cursor is hidden over the game, which draws its own.
const DWORD kMouseLevel = DISCL_EXCLUSIVE | DISCL_FOREGROUND;
// Controllers get no buffer size in OnController, so Open never acquires them.
const DWORD kControllerLevel = DISCL_EXCLUSIVE | DISCL_FOREGROUND;

// Both results mean that the device must be acquired again before it can be read.
bool Lost(HRESULT result)
{
    return result == DIERR_INPUTLOST || result == DIERR_NOTACQUIRED;
}

// DIPH_DEVICE with dwObj 0 applies the size to the whole device rather than to one object.
HRESULT SetBufferSize(IDirectInputDevice8A* device, DWORD size)
{
    DIPROPDWORD property;
    property.diph.dwSize = sizeof(DIPROPDWORD);
    property.diph.dwHeaderSize = sizeof(DIPROPHEADER);
    property.diph.dwObj = 0;
    property.diph.dwHow = DIPH_DEVICE;
    property.dwData = size;
    return device->SetProperty(DIPROP_BUFFERSIZE, &property.diph);
}

} // namespace

cDirectInput::cDirectInput(HINSTANCE instance, HWND window)
    : window_(window), keyboardcount_(0), controllercount_(0), mousecount_(0), directinput_(nullptr)
{
    std::memset(keyboardstate_, 0, sizeof keyboardstate_);
    void* created = nullptr;
    // On failure directinput_ stays null and no list fills, so every read afterwards returns
    // nothing.
    if (FAILED(DirectInput8Create(instance, DIRECTINPUT_VERSION, IID_IDirectInput8A, &created, nullptr)) ||
        !created)
        return;
    directinput_ = static_cast<IDirectInput8A*>(created);
    directinput_->EnumDevices(DI8DEVCLASS_KEYBOARD, OnKeyboard, this, DIEDFL_ATTACHEDONLY);
    directinput_->EnumDevices(DI8DEVCLASS_GAMECTRL, OnController, this, DIEDFL_ATTACHEDONLY);
    directinput_->EnumDevices(DI8DEVTYPE_MOUSE, OnMouse, this, DIEDFL_ATTACHEDONLY);

    // The buffer size again, and then a second Acquire of the mice. The
    // size cannot change on an acquired device, so this acquires only mice
    // the callback could not.
    HRESULT last = DI_OK;
    // last keeps only the final mouse's result, and that result decides whether the loop below
    // runs. With no mice, last stays DI_OK and the loop is empty.
    for (IDirectInputDevice8A* mouse : mice_)
        last = SetBufferSize(mouse, kMouseBuffer);
    if (SUCCEEDED(last))
        for (IDirectInputDevice8A* mouse : mice_)
            mouse->Acquire();
}

cDirectInput::~cDirectInput()
{
    for (auto* list : {&keyboards_, &controllers_, &mice_}) {
        for (IDirectInputDevice8A* device : *list) {
            if (!device)
                continue;
            device->Unacquire();
            device->Release();
        }
    }
    // The interface is released after the devices it created.
    if (directinput_)
        directinput_->Release();
}

BOOL CALLBACK cDirectInput::OnKeyboard(LPCDIDEVICEINSTANCEA instance, LPVOID self)
{
    cDirectInput* input = static_cast<cDirectInput*>(self);
    input->Open(instance, input->keyboards_, input->keyboardcount_, &c_dfDIKeyboard, kKeyboardLevel,
                kKeyboardBuffer);
    // Returning DIENUM_CONTINUE whatever happened means one device that fails does not stop the
    // enumeration of the rest.
    return DIENUM_CONTINUE;
}

BOOL CALLBACK cDirectInput::OnController(LPCDIDEVICEINSTANCEA instance, LPVOID self)
{
    cDirectInput* input = static_cast<cDirectInput*>(self);
    input->Open(instance, input->controllers_, input->controllercount_, &c_dfDIJoystick2, kControllerLevel, 0);
    return DIENUM_CONTINUE;
}

BOOL CALLBACK cDirectInput::OnMouse(LPCDIDEVICEINSTANCEA instance, LPVOID self)
{
    cDirectInput* input = static_cast<cDirectInput*>(self);
    input->Open(instance, input->mice_, input->mousecount_, &c_dfDIMouse2, kMouseLevel, kMouseBuffer);
    return DIENUM_CONTINUE;
}

void cDirectInput::Open(LPCDIDEVICEINSTANCEA instance, std::vector<IDirectInputDevice8A*>& list, BYTE& count,
                        const DIDATAFORMAT* format, DWORD level, DWORD buffer)
{
    // The count is a byte: a 256th device of one class would wrap it.
    if (!instance || count == 255)
        return;
    // CreateDevice writes straight into the new slot through the reference. Nothing else pushes
    // onto the list before the slot is used.
    list.push_back(nullptr);
    IDirectInputDevice8A*& device = list.back();
    bool ok = SUCCEEDED(directinput_->CreateDevice(instance->guidInstance, &device, nullptr)) && device;
    ok = ok && SUCCEEDED(device->SetDataFormat(format));
    ok = ok && SUCCEEDED(device->SetCooperativeLevel(window_, level));
    // A buffer of 0, as for controllers, skips both the size and the Acquire.
    if (ok && buffer) {
        ok = SUCCEEDED(SetBufferSize(device, buffer));
        // Not tested: a window without the focus yet refuses, and the first
        // read after it gains the focus acquires again.
        if (ok)
            device->Acquire();
    }
    if (!ok) {
        if (device)
            device->Release();
        // count is the number of devices opened before this one, so resizing drops only the slot
        // just added. Example: count 2 and a list of 3 go back to 2.
        list.resize(count);
        return;
    }
    // count grows only on success, which keeps it equal to the list's size.
    ++count;
}

IDirectInputDevice8A* cDirectInput::Keyboard(DWORD index) const
{
    return index < keyboardcount_ ? keyboards_[index] : nullptr;
}

IDirectInputDevice8A* cDirectInput::Mouse(DWORD index) const
{
    return index < mousecount_ ? mice_[index] : nullptr;
}

DWORD cDirectInput::ReadKeyboard(DWORD index, DIDEVICEOBJECTDATA* events)
{
    IDirectInputDevice8A* keyboard = Keyboard(index);
    if (!keyboard)
        return 0;
    // On input count is the most records to take, and on output it is how many were delivered.
    DWORD count = kKeyboardBuffer;
    const HRESULT result = keyboard->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), events, &count, 0);
    if (Lost(result)) {
        keyboard->Acquire();
        return 0;
    }
    if (FAILED(result) || !events)
        return 0;
    return count;
}

void cDirectInput::ReadKeyboardState(DWORD index)
{
    IDirectInputDevice8A* keyboard = Keyboard(index);
    if (!keyboard)
        return;
    // Fills all 256 bytes, whose high bits IsKeyDown tests.
    const HRESULT result = keyboard->GetDeviceState(sizeof keyboardstate_, keyboardstate_);
    if (Lost(result))
        keyboard->Acquire();
}

void cDirectInput::ReadMouse(DWORD index, std::vector<DIDEVICEOBJECTDATA>& events)
{
    events.clear();
    IDirectInputDevice8A* mouse = Mouse(index);
    if (!mouse)
        return;
    DWORD count = kMousePeek;
    // A peek with a null buffer counts the waiting records without removing them. Asking for 32
    // covers the whole 16-record buffer.
    HRESULT result = mouse->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), nullptr, &count, DIGDD_PEEK);
    if (Lost(result)) {
        mouse->Acquire();
        return;
    }
    if (FAILED(result) || count == 0)
        return;
    events.resize(count);
    // count may shrink between the peek and this read, so the vector is cut to what this read
    // delivered, or emptied on failure.
    result = mouse->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), events.data(), &count, 0);
    events.resize(SUCCEEDED(result) ? count : 0);
}

void cDirectInput::FlushMouse(DWORD index)
{
    IDirectInputDevice8A* mouse = Mouse(index);
    if (!mouse)
        return;
    DWORD count = kMousePeek;
    do {
        // Without the peek flag and with a null buffer, each call discards up to count records.
        // The loop ends when a call discards none.
        const HRESULT result = mouse->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), nullptr, &count, 0);
        if (Lost(result)) {
            mouse->Acquire();
            return;
        }
        if (FAILED(result))
            return;
    } while (count != 0);
}

} // namespace USERINTERFACE
