// The DirectInput layer itself: scancode table, buffering, focus.
#include <gtest/gtest.h>
#include <set>
#include "input_fixture.h"

using namespace INPUTTEST;

namespace {

// The keyboard shares input non-exclusively and the mouse is exclusive; both are foreground, so
// losing the window's focus affects both.
const DWORD kKeyboardLevel = DISCL_NONEXCLUSIVE | DISCL_FOREGROUND;
const DWORD kMouseLevel = DISCL_EXCLUSIVE | DISCL_FOREGROUND;

struct DeviceFixture : ::testing::Test
{
    void SetUp() override
    {
        // Clears any injected faults first, so CreateInput and CreateDevice behave normally in
        // every test.
        DINPUT::FAULT::Clear();
        input = CreateInput();
        ASSERT_NE(input, nullptr);
        // The window is a member that is built before SetUp runs, with the focus.
        ASSERT_NE(window.handle(), nullptr);
    }
    void TearDown() override
    {
        // Devices are released before the DirectInput object that created them.
        for (IDirectInputDevice8A* d : devices)
            d->Release();
        if (input)
            input->Release();
    }
    // The default of 256 records is large enough that no test overflows it unless it passes a
    // smaller size.
    IDirectInputDevice8A* Keyboard(DWORD buffer = 256)
    {
        IDirectInputDevice8A* d = OpenDevice(input, DI8DEVCLASS_KEYBOARD, window, kKeyboardLevel, buffer);
        if (d)
            devices.push_back(d);
        return d;
    }
    // Tests rely on the default of 16 records when they check mouse overflow.
    IDirectInputDevice8A* Mouse(DWORD buffer = 16)
    {
        IDirectInputDevice8A* d = OpenDevice(input, DI8DEVTYPE_MOUSE, window, kMouseLevel, buffer);
        if (d)
            devices.push_back(d);
        return d;
    }

    cInputWindow window;
    IDirectInput8A* input = nullptr;
    std::vector<IDirectInputDevice8A*> devices;
};

// Reduces records to their offsets, in buffer order, so a test can compare the key or axis order
// in one expectation.
std::vector<DWORD> Offsets(const std::vector<DIDEVICEOBJECTDATA>& records)
{
    std::vector<DWORD> out;
    for (const auto& r : records)
        out.push_back(r.dwOfs);
    return out;
}

} // namespace

TEST(ScancodeTable, KeysTheGameBindsHaveTheirSetOneCodes)
{
    // Extended keys carry 128 above their base code: RETURN is 28 and KP_ENTER is 156. Keys with
    // no code, such as UNKNOWN and F24, map to 0.
    const struct { SDL_Scancode scancode; BYTE key; } cases[] = {
        {SDL_SCANCODE_ESCAPE, 1},      {SDL_SCANCODE_1, 2},          {SDL_SCANCODE_0, 11},
        {SDL_SCANCODE_MINUS, 12},      {SDL_SCANCODE_EQUALS, 13},    {SDL_SCANCODE_BACKSPACE, 14},
        {SDL_SCANCODE_Q, 16},          {SDL_SCANCODE_W, 17},         {SDL_SCANCODE_E, 18},
        {SDL_SCANCODE_T, 20},          {SDL_SCANCODE_Y, 21},         {SDL_SCANCODE_LEFTBRACKET, 26},
        {SDL_SCANCODE_RIGHTBRACKET, 27}, {SDL_SCANCODE_RETURN, 28},  {SDL_SCANCODE_A, 30},
        {SDL_SCANCODE_S, 31},          {SDL_SCANCODE_D, 32},         {SDL_SCANCODE_G, 34},
        {SDL_SCANCODE_H, 35},          {SDL_SCANCODE_GRAVE, 41},     {SDL_SCANCODE_LSHIFT, 42},
        {SDL_SCANCODE_C, 46},          {SDL_SCANCODE_V, 47},         {SDL_SCANCODE_N, 49},
        {SDL_SCANCODE_M, 50},          {SDL_SCANCODE_RSHIFT, 54},    {SDL_SCANCODE_KP_MULTIPLY, 55},
        {SDL_SCANCODE_SPACE, 57},      {SDL_SCANCODE_F1, 59},        {SDL_SCANCODE_F2, 60},
        {SDL_SCANCODE_F10, 68},        {SDL_SCANCODE_KP_7, 71},      {SDL_SCANCODE_KP_8, 72},
        {SDL_SCANCODE_KP_9, 73},       {SDL_SCANCODE_KP_MINUS, 74},  {SDL_SCANCODE_KP_4, 75},
        {SDL_SCANCODE_KP_5, 76},       {SDL_SCANCODE_KP_6, 77},      {SDL_SCANCODE_KP_PERIOD, 83},
        {SDL_SCANCODE_F11, 87},        {SDL_SCANCODE_F12, 88},       {SDL_SCANCODE_KP_ENTER, 156},
        {SDL_SCANCODE_RCTRL, 157},     {SDL_SCANCODE_KP_DIVIDE, 181}, {SDL_SCANCODE_RALT, 184},
        {SDL_SCANCODE_HOME, 199},      {SDL_SCANCODE_UP, 200},       {SDL_SCANCODE_PAGEUP, 201},
        {SDL_SCANCODE_LEFT, 203},      {SDL_SCANCODE_RIGHT, 205},    {SDL_SCANCODE_END, 207},
        {SDL_SCANCODE_DOWN, 208},      {SDL_SCANCODE_PAGEDOWN, 209}, {SDL_SCANCODE_INSERT, 210},
        {SDL_SCANCODE_DELETE, 211},    {SDL_SCANCODE_UNKNOWN, 0},    {SDL_SCANCODE_F24, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DI_KeyFromScancode(c.scancode), c.key) << SDL_GetScancodeName(c.scancode);
    // Out-of-range scancodes on both sides, -1 and SDL_NUM_SCANCODES, must also give 0 rather than
    // read outside the table.
    EXPECT_EQ(DI_KeyFromScancode(-1), 0);
    EXPECT_EQ(DI_KeyFromScancode(SDL_NUM_SCANCODES), 0);

    // No two keys share a code, but for the ISO key that sits where '\' is.
    std::set<BYTE> seen;
    for (int s = 0; s < SDL_NUM_SCANCODES; ++s) {
        const BYTE key = DI_KeyFromScancode(s);
        // A 0 means the key has no code, so it is skipped; NONUSHASH is also skipped because it is
        // allowed to share its code.
        if (!key || s == SDL_SCANCODE_NONUSHASH)
            continue;
        EXPECT_TRUE(seen.insert(key).second) << "code " << int(key) << " twice, " << SDL_GetScancodeName(SDL_Scancode(s));
    }
}

TEST_F(DeviceFixture, KeysArriveInOrderWithoutRepeatsAndOnlyFromTheDevicesWindow)
{
    IDirectInputDevice8A* keyboard = Keyboard();
    ASSERT_NE(keyboard, nullptr);
    // Five events are pushed. The repeat and F24 are both dropped, leaving A down, LSHIFT down and
    // A up: three records.
    window.Key(SDL_SCANCODE_A, true);
    window.Key(SDL_SCANCODE_A, true, true);    // auto-repeat
    window.Key(SDL_SCANCODE_LSHIFT, true);
    window.Key(SDL_SCANCODE_A, false);
    window.Key(SDL_SCANCODE_F24, true);        // no DirectInput code
    cInputWindow::Pump();

    HRESULT result = E_FAIL;
    const auto records = Take(keyboard, &result);
    EXPECT_EQ(result, DI_OK);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(Offsets(records), (std::vector<DWORD>{DIK_A, DIK_LSHIFT, DIK_A}));
    // 0x80 marks a press and 0 a release; the sequence numbers must rise with buffer order.
    EXPECT_EQ(records[0].dwData, 0x80u);
    EXPECT_EQ(records[2].dwData, 0u);
    EXPECT_LT(records[0].dwSequence, records[1].dwSequence);
    EXPECT_LT(records[1].dwSequence, records[2].dwSequence);

    BYTE state[256];
    // The state reflects the buffered events: LSHIFT is still held and A was released.
    ASSERT_EQ(keyboard->GetDeviceState(sizeof state, state), DI_OK);
    EXPECT_EQ(state[DIK_LSHIFT], 0x80);
    EXPECT_EQ(state[DIK_A], 0);
    // The keyboard format is 256 bytes, so a 255-byte state buffer is refused.
    EXPECT_EQ(keyboard->GetDeviceState(255, state), DIERR_INVALIDPARAM);

    // Another window's keys are not ours.
    cInputWindow other;
    // The other window's constructor took the focus. Refocusing the device's window makes the
    // empty Take below show filtering by window, not a lost focus.
    window.Focus(true);
    other.Key(SDL_SCANCODE_B, true);
    cInputWindow::Pump();
    EXPECT_TRUE(Take(keyboard).empty());
}

TEST_F(DeviceFixture, AFullBufferKeepsTheOldestAndReportsTheOverflowOnce)
{
    // A buffer of four and five presses: Q, W, E and R are kept and T is lost. Only the first Take
    // reports DI_BUFFEROVERFLOW; the next, with room to spare, returns DI_OK.
    IDirectInputDevice8A* keyboard = Keyboard(4);
    ASSERT_NE(keyboard, nullptr);
    const SDL_Scancode keys[] = {SDL_SCANCODE_Q, SDL_SCANCODE_W, SDL_SCANCODE_E, SDL_SCANCODE_R, SDL_SCANCODE_T};
    for (SDL_Scancode k : keys)
        window.Key(k, true);
    cInputWindow::Pump();

    HRESULT result = E_FAIL;
    EXPECT_EQ(Offsets(Take(keyboard, &result)), (std::vector<DWORD>{DIK_Q, DIK_W, DIK_E, DIK_R}));
    EXPECT_EQ(result, DI_BUFFEROVERFLOW);
    window.Key(SDL_SCANCODE_Q, false);
    cInputWindow::Pump();
    EXPECT_EQ(Take(keyboard, &result).size(), 1u);
    EXPECT_EQ(result, DI_OK);
}

TEST_F(DeviceFixture, MouseButtonsWheelAndMotion)
{
    IDirectInputDevice8A* mouse = Mouse();
    ASSERT_NE(mouse, nullptr);
    window.Button(SDL_BUTTON_LEFT, true);
    window.Button(SDL_BUTTON_RIGHT, true);
    // Left, right and middle map to BUTTON0, BUTTON1 and BUTTON2. Each wheel event becomes a Z
    // record, and one motion event splits into an X and then a Y record.
    window.Button(SDL_BUTTON_MIDDLE, true);
    window.Wheel(2);
    window.Wheel(1, true);   // "natural" scrolling reports the other way round
    window.Motion(5, -3);
    cInputWindow::Pump();

    const auto records = Take(mouse);
    ASSERT_EQ(records.size(), 7u);
    EXPECT_EQ(Offsets(records), (std::vector<DWORD>{DIMOFS_BUTTON0, DIMOFS_BUTTON1, DIMOFS_BUTTON2, DIMOFS_Z,
                                                     DIMOFS_Z, DIMOFS_X, DIMOFS_Y}));
    EXPECT_EQ(records[0].dwData, 0x80u);
    // Wheel data is signed, so it is cast to LONG: 2 notches give 240, and the flipped single
    // notch gives -120.
    EXPECT_EQ(LONG(records[3].dwData), 240);
    EXPECT_EQ(LONG(records[4].dwData), -120);
    EXPECT_EQ(LONG(records[5].dwData), 5);
    EXPECT_EQ(LONG(records[6].dwData), -3);
}

TEST_F(DeviceFixture, AnOverflowingMouseKeepsSixteenClicksAndFoldsItsMotion)
{
    IDirectInputDevice8A* mouse = Mouse(16);
    ASSERT_NE(mouse, nullptr);
    // Twenty alternating events into a 16-record buffer keep the oldest 16. That is press, release
    // and so on, so an even index holds 0x80 and an odd one 0.
    for (int i = 0; i < 10; ++i) {
        window.Button(SDL_BUTTON_LEFT, true);
        window.Button(SDL_BUTTON_LEFT, false);
    }
    cInputWindow::Pump();
    HRESULT result = E_FAIL;
    auto records = Take(mouse, &result);
    EXPECT_EQ(records.size(), 16u);
    EXPECT_EQ(result, DI_BUFFEROVERFLOW);
    for (size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(records[i].dwData, i % 2 ? 0u : 0x80u) << i;

    // A fast mouse: 40 movements and a click in one frame. Every pixel and
    // the click arrive.
    for (int i = 0; i < 20; ++i)
        window.Motion(1, -2);
    window.Button(SDL_BUTTON_RIGHT, true);
    for (int i = 0; i < 20; ++i)
        window.Motion(3, 0);
    window.Button(SDL_BUTTON_RIGHT, false);
    cInputWindow::Pump();
    records = Take(mouse, &result);
    // Forty motions and two clicks exceed 16 records, so only the sums are checked. The layer may
    // merge motion, but x must total 80, y must total -40, and the press must come before the
    // release.
    EXPECT_LE(records.size(), 16u);
    LONG x = 0, y = 0;
    std::vector<DWORD> clicks;
    for (const auto& r : records) {
        if (r.dwOfs == DIMOFS_X)
            x += LONG(r.dwData);
        else if (r.dwOfs == DIMOFS_Y)
            y += LONG(r.dwData);
        else
            clicks.push_back(r.dwData);
    }
    EXPECT_EQ(x, 20 * 1 + 20 * 3);
    EXPECT_EQ(y, -40);
    EXPECT_EQ(clicks, (std::vector<DWORD>{0x80, 0}));
}

TEST_F(DeviceFixture, PeekLeavesTheRecordsAndANullBufferTakesThem)
{
    IDirectInputDevice8A* mouse = Mouse();
    ASSERT_NE(mouse, nullptr);
    for (int i = 0; i < 3; ++i)
        window.Button(SDL_BUTTON_LEFT, i % 2 == 0);
    cInputWindow::Pump();

    DWORD count = 32;
    // A null buffer with DIGDD_PEEK only reports how many records are waiting: three, with the
    // count of 32 used as the limit.
    ASSERT_EQ(mouse->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), nullptr, &count, DIGDD_PEEK), DI_OK);
    EXPECT_EQ(count, 3u);
    DIDEVICEOBJECTDATA first[1];
    count = 1;
    // Peeking one record returns the oldest, the left press, and leaves it in place.
    ASSERT_EQ(mouse->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), first, &count, DIGDD_PEEK), DI_OK);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(first[0].dwOfs, DWORD(DIMOFS_BUTTON0));

    count = 2;
    // Without peek, a null buffer discards the requested two records. The one left is the third
    // event, a press, and its sequence number is later than the peeked first record's.
    ASSERT_EQ(mouse->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), nullptr, &count, 0), DI_OK);
    EXPECT_EQ(count, 2u);
    const auto rest = Take(mouse);
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0].dwData, 0x80u);
    EXPECT_GT(rest[0].dwSequence, first[0].dwSequence);

    // Records of another size are refused, not overrun.
    count = 1;
    // A record size other than sizeof(DIDEVICEOBJECTDATA) is refused, and so is a null count
    // pointer.
    EXPECT_EQ(mouse->GetDeviceData(16, first, &count, 0), DIERR_INVALIDPARAM);
    EXPECT_EQ(mouse->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), first, nullptr, 0), DIERR_INVALIDPARAM);
}

TEST_F(DeviceFixture, FocusLossReleasesWhatIsDownThenReportsTheInputLost)
{
    IDirectInputDevice8A* keyboard = Keyboard();
    IDirectInputDevice8A* mouse = Mouse();
    ASSERT_NE(keyboard, nullptr);
    ASSERT_NE(mouse, nullptr);
    window.Key(SDL_SCANCODE_W, true);
    window.Key(SDL_SCANCODE_LSHIFT, true);
    window.Button(SDL_BUTTON_LEFT, true);
    cInputWindow::Pump();
    EXPECT_EQ(Take(keyboard).size(), 2u);
    EXPECT_EQ(Take(mouse).size(), 1u);

    // Focus(false) pumps at once, so the loss is seen before E is pushed; E's press never enters
    // the keyboard buffer.
    window.Focus(false);
    // Keys pressed elsewhere never reach us.
    window.Key(SDL_SCANCODE_E, true);
    cInputWindow::Pump();

    HRESULT result = E_FAIL;
    // The first read after the loss returns synthetic releases for W and LSHIFT with DI_OK and
    // clears the whole state. The mouse gets the same kind of release for BUTTON0.
    auto released = Take(keyboard, &result);
    EXPECT_EQ(result, DI_OK);
    ASSERT_EQ(released.size(), 2u);
    for (const auto& r : released)
        EXPECT_EQ(r.dwData, 0u);
    BYTE state[256];
    ASSERT_EQ(keyboard->GetDeviceState(sizeof state, state), DI_OK);
    for (BYTE b : state)
        EXPECT_EQ(b, 0);
    released = Take(mouse, &result);
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0].dwOfs, DWORD(DIMOFS_BUTTON0));
    EXPECT_EQ(released[0].dwData, 0u);

    // The read after the releases reports DIERR_INPUTLOST. Acquiring without the focus gives
    // DIERR_OTHERAPPHASPRIO, and from then on reads give DIERR_NOTACQUIRED.
    Take(keyboard, &result);
    EXPECT_EQ(result, DIERR_INPUTLOST);
    EXPECT_EQ(keyboard->Acquire(), DIERR_OTHERAPPHASPRIO);
    Take(keyboard, &result);
    EXPECT_EQ(result, DIERR_NOTACQUIRED);
    EXPECT_EQ(keyboard->GetDeviceState(sizeof state, state), DIERR_NOTACQUIRED);

    window.Focus(true);
    EXPECT_EQ(keyboard->Acquire(), DI_OK);
    // E's press was never buffered, so its release is dropped and only D's press comes through.
    window.Key(SDL_SCANCODE_E, false);   // the key pressed elsewhere comes up here: not ours
    window.Key(SDL_SCANCODE_D, true);
    cInputWindow::Pump();
    EXPECT_EQ(Offsets(Take(keyboard)), std::vector<DWORD>{DIK_D});
}

TEST_F(DeviceFixture, SetUpRulesOfTheDevices)
{
    IDirectInputDevice8A* keyboard = Keyboard();
    ASSERT_NE(keyboard, nullptr);
    DIPROPDWORD property {{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, 8};
    // The buffer size cannot change while the device is acquired. A second Acquire gives
    // DI_NOEFFECT, and after Unacquire the size is accepted.
    EXPECT_EQ(keyboard->SetProperty(DIPROP_BUFFERSIZE, &property.diph), DIERR_ACQUIRED);
    EXPECT_EQ(keyboard->Acquire(), DI_NOEFFECT);
    EXPECT_EQ(keyboard->Unacquire(), DI_OK);
    EXPECT_EQ(keyboard->SetProperty(DIPROP_BUFFERSIZE, &property.diph), DI_OK);
    // The mouse format does not fit a keyboard device. A null window is refused, and so is asking
    // for exclusive and non-exclusive together.
    EXPECT_EQ(keyboard->SetDataFormat(&c_dfDIMouse2), DIERR_INVALIDPARAM);
    EXPECT_EQ(keyboard->SetCooperativeLevel(nullptr, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND), DIERR_INVALIDPARAM);
    EXPECT_EQ(keyboard->SetCooperativeLevel(window.handle(), DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_FOREGROUND),
              DIERR_INVALIDPARAM);

    // Unacquired: nothing is buffered.
    window.Tap(SDL_SCANCODE_A);
    // The tap happens while the device is unacquired, so it is neither returned nor kept for after
    // the next Acquire.
    cInputWindow::Pump();
    HRESULT result = E_FAIL;
    Take(keyboard, &result);
    EXPECT_EQ(result, DIERR_NOTACQUIRED);
    ASSERT_EQ(keyboard->Acquire(), DI_OK);
    EXPECT_TRUE(Take(keyboard).empty());

    // A device that was never given a format cannot be acquired.
    IDirectInputDevice8A* bare = nullptr;
    GUID guid {};
    // Returning DIENUM_CONTINUE makes the GUID end up as the last attached keyboard's.
    input->EnumDevices(
        DI8DEVCLASS_KEYBOARD,
        [](LPCDIDEVICEINSTANCEA i, LPVOID g) -> BOOL {
            *static_cast<GUID*>(g) = i->guidInstance;
            return DIENUM_CONTINUE;
        },
        &guid, DIEDFL_ATTACHEDONLY);
    ASSERT_EQ(input->CreateDevice(guid, &bare, nullptr), DI_OK);
    // A device with no data format cannot be acquired.
    EXPECT_EQ(bare->Acquire(), DIERR_INVALIDPARAM);
    bare->Release();
    GUID unknown {};
    // bare still holds the pointer released above, so this checks that a refused CreateDevice sets
    // the out pointer to null.
    EXPECT_EQ(input->CreateDevice(unknown, &bare, nullptr), DIERR_DEVICENOTREG);
    EXPECT_EQ(bare, nullptr);
}
