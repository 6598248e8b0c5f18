#include "Client/userinterface/u_fpsdisplay.h"

#include <cmath>
#include <cstdio>

#include "Client/graphics/g_textobject.h"
#include "Client/processing/p_resource.h"
#include "Client/userinterface/u_keycontrol.h"

namespace USERINTERFACE {

cFpsDisplay::cFpsDisplay()
    : ringindex_(0), framecounter_(0), intervaltime_(0.0f), shown_(0),
      text_(new GRAPHICS::cTextObject(GRAPHICS::cTextObject::DYNAMIC))
{
    for (DWORD& slot : ring_)
        slot = 0;
    if (PROCESSING::g_resource && PROCESSING::g_resource->keycontrol_)
        PROCESSING::g_resource->keycontrol_->Bind(sKeyBinding(this, kToggleKey, ACTION_TOGGLE));
}

cFpsDisplay::~cFpsDisplay()
{
}

void cFpsDisplay::Render()
{
    if (shown_)
        text_->Render();
    ++framecounter_;
}

DWORD cFpsDisplay::Sum() const
{
    DWORD sum = 0;
    for (DWORD slot : ring_)
        sum += slot;
    return sum;
}

void cFpsDisplay::Update(float dt)
{
    intervaltime_ += dt;
    // After a pause longer than the ring (a suspend, a debugger) the slot
    // loop below would run once per 0.1 s missed and end with an empty ring
    // anyway: empty it at once.
    if (!std::isfinite(intervaltime_) || intervaltime_ > kInterval * float(kSlots + 1)) {
        for (DWORD& slot : ring_)
            slot = 0;
        framecounter_ = 0;
        intervaltime_ = std::isfinite(intervaltime_) ? std::fmod(intervaltime_, kInterval) : 0.0f;
    }
    while (intervaltime_ > kInterval) {
        ring_[ringindex_] = framecounter_;
        ringindex_ = (ringindex_ + 1) % kSlots;
        framecounter_ = 0;
        intervaltime_ -= kInterval;
    }
    char text[32];
    std::snprintf(text, sizeof text, "Fps: %i", int(Sum()));
    text_->SetText(0, 0.9f, 0.012f, 0.1f, text, 0xFFFFFFFF);
}

bool cFpsDisplay::OnKey(DWORD action, DWORD state)
{
    if (action == ACTION_TOGGLE && state == 0)
        shown_ = !shown_;
    return true;
}

} // namespace USERINTERFACE
