#pragma once
// Fault injection for tests. Always compiled in, inert until a test arms it.
// The layer asks Take(operation) at the start of every call that can fail;
// an armed fault for that operation (or for "any") makes the call return the
// given result without doing anything.
#include <string>
#include <vector>
#include "platform/d3d9/d3d9_types.h"

namespace D3D9 {
namespace FAULT {

// Disarm everything and restore the real capabilities.
void Clear();

// The next call of `operation` ("CreateTexture", "Clear", "Present",
// "BeginScene", "Reset", "CreateDevice", "LockRect", ...; nullptr: the next
// call of any operation that asks) returns `result`. `count` calls fail
// before the fault disarms itself.
void FailNext(const char* operation, HRESULT result, unsigned count = 1);

// The device is lost: TestCooperativeLevel answers D3DERR_DEVICELOST for
// `lostChecks` calls, then D3DERR_DEVICENOTRESET until a Reset succeeds;
// Present answers D3DERR_DEVICELOST meanwhile.
void LoseDevice(unsigned lostChecks);

// Replace the capabilities GetDeviceCaps reports (pixel shader version,
// DevCaps, DevCaps2) until Clear().
void SetCaps(DWORD pixelShaderVersion, DWORD devCaps, DWORD devCaps2);

// Replace SDL's displays with these adapters (name, desktop mode, the modes
// in report order, any format) until Clear().
struct sAdapter
{
    std::string name;
    D3DDISPLAYMODE current;
    std::vector<D3DDISPLAYMODE> modes;
};
void SetAdapters(const std::vector<sAdapter>& adapters);

// --- used by the layer ---
// True while anything is armed; lets the checks below cost one load when
// no test is injecting faults.
extern bool g_armed;
HRESULT TakeArmed(const char* operation);
HRESULT CooperativeLevelArmed();
// The scripted adapters, or null when SDL's are used.
const std::vector<sAdapter>* Adapters();
// S_OK, or the armed result for this operation (consumes one count).
inline HRESULT Take(const char* operation)
{
    return g_armed ? TakeArmed(operation) : D3D_OK;
}
// Device-lost state: 0 not lost, else checks left answering DEVICELOST.
bool DeviceLost();
// Called by TestCooperativeLevel: D3D_OK, DEVICELOST or DEVICENOTRESET.
inline HRESULT CooperativeLevel()
{
    return g_armed ? CooperativeLevelArmed() : D3D_OK;
}
// Called by a successful Reset.
void DeviceReset();
// Capability override, if set.
bool CapsOverride(DWORD* pixelShaderVersion, DWORD* devCaps, DWORD* devCaps2);

} // namespace FAULT
} // namespace D3D9
