#pragma once
// The frame-rate display: counts the frames drawn over the last second in
// ten 0.1 s slots and shows "Fps: N" near the top right corner. F2 shows and
// hides it; it starts hidden in every game state.
#include <boost/scoped_ptr.hpp>
#include "Client/processing/p_mathprocess.h"
#include "Client/processing/p_renderprocess.h"
#include "Client/userinterface/u_keybindable.h"

namespace GRAPHICS { class cTextObject; }

namespace USERINTERFACE {

class cFpsDisplay : public PROCESSING::cRenderProcess,
                    public PROCESSING::cMathProcess,
                    public cKeyBindable
{
public:
    static const DWORD kSlots = 10;
    static constexpr float kInterval = 0.1f;
    // Scheduler priority, as render and as math process.
    static const DWORD kPriority = 12;
    // The key bound to action 0 (F2).
    static const DWORD kToggleKey = 60;
    enum : DWORD { ACTION_TOGGLE = 0 };

    cFpsDisplay();
    ~cFpsDisplay() override;
    cFpsDisplay(const cFpsDisplay&) = delete;
    cFpsDisplay& operator=(const cFpsDisplay&) = delete;

    // Draws the text when shown; counts the frame in every case.
    void Render() override;
    void Update(float dt) override;
    bool OnKey(DWORD action, DWORD state) override;

    // The frames of the last second.
    DWORD Sum() const;
    bool Shown() const { return shown_ != 0; }
    const DWORD* Ring() const { return ring_; }
    DWORD RingIndex() const { return ringindex_; }
    DWORD FrameCounter() const { return framecounter_; }
    const GRAPHICS::cTextObject* Text() const { return text_.get(); }

private:
    DWORD ring_[kSlots];
    DWORD ringindex_;
    DWORD framecounter_;
    float intervaltime_;
    BYTE shown_;
    boost::scoped_ptr<GRAPHICS::cTextObject> text_;
};

} // namespace USERINTERFACE
