/*
 * A single process-wide script lives in a function-local static reached through State(). The
 * public setters fill it, and the layer's Take, CooperativeLevel, Adapters and CapsOverride read
 * it. Every setter raises g_armed, so the header's inline checks read this state only once a test
 * has armed something; Clear resets the whole script and the flag together. Armed counts drop on
 * each matching query, so a fault fires a fixed number of times.
 */
#include "platform/d3d9/d3d9_fault.h"

#include <cstring>
#include <string>

namespace D3D9 {
namespace FAULT {

namespace {

struct sState
{
    std::string operation;   // empty: any
    HRESULT result = D3D_OK;
    unsigned count = 0;
    bool lost = false;
    unsigned lostchecks = 0;
    bool caps = false;
    DWORD ps = 0, devcaps = 0, devcaps2 = 0;
    bool scripted = false;
    std::vector<sAdapter> adapters;
};

sState& State()
{
    static sState state;
    return state;
}

} // namespace

bool g_armed = false;

void Clear()
{
    // Replacing the whole struct also discards the scripted adapters and capabilities.
    State() = sState();
    g_armed = false;
}

void FailNext(const char* operation, HRESULT result, unsigned count)
{
    sState& s = State();
    s.operation = operation ? operation : "";
    s.result = result;
    s.count = count;
    g_armed = true;
}

void LoseDevice(unsigned lostChecks)
{
    State().lost = true;
    State().lostchecks = lostChecks;
    g_armed = true;
}

void SetCaps(DWORD pixelShaderVersion, DWORD devCaps, DWORD devCaps2)
{
    sState& s = State();
    s.caps = true;
    s.ps = pixelShaderVersion;
    s.devcaps = devCaps;
    s.devcaps2 = devCaps2;
    g_armed = true;
}

HRESULT TakeArmed(const char* operation)
{
    sState& s = State();
    // An exhausted fault leaves g_armed set, so other armed features keep working.
    if (s.count == 0)
        return D3D_OK;
    // A named fault lets other operations pass without using up its count: FailNext("Present",
    // E_FAIL, 2) fails two Present calls, and the third succeeds.
    if (!s.operation.empty() && (!operation || s.operation != operation))
        return D3D_OK;
    --s.count;
    return s.result;
}

void SetAdapters(const std::vector<sAdapter>& adapters)
{
    State().scripted = true;
    State().adapters = adapters;
    g_armed = true;
}

const std::vector<sAdapter>* Adapters()
{
    return g_armed && State().scripted ? &State().adapters : nullptr;
}

bool DeviceLost()
{
    return g_armed && State().lost;
}

HRESULT CooperativeLevelArmed()
{
    sState& s = State();
    if (!s.lost)
        return D3D_OK;
    // After LoseDevice(2), calls answer DEVICELOST, DEVICELOST, then DEVICENOTRESET until
    // DeviceReset clears the state.
    if (s.lostchecks > 0) {
        --s.lostchecks;
        return D3DERR_DEVICELOST;
    }
    return D3DERR_DEVICENOTRESET;
}

void DeviceReset()
{
    State().lost = false;
    State().lostchecks = 0;
}

bool CapsOverride(DWORD* pixelShaderVersion, DWORD* devCaps, DWORD* devCaps2)
{
    const sState& s = State();
    if (!s.caps)
        return false;
    *pixelShaderVersion = s.ps;
    *devCaps = s.devcaps;
    *devCaps2 = s.devcaps2;
    return true;
}

} // namespace FAULT
} // namespace D3D9
