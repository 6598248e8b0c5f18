#pragma once
// The in-space state with its gauges on a real device (offscreen driver):
// the HUD drawn as the player sees it, read back as pixels.
#include <initializer_list>
#include <vector>
#include "Client/processing/p_spacestate.h"
#include "support/t_screenapp.h"

namespace HUDTEST {

class cHudScreen : public TESTSUPPORT::cScreenApp
{
public:
    cHudScreen(const char* tag, std::initializer_list<const char*> textures, UINT width, UINT height);
    ~cHudScreen() override;

    // Enters the in-space state (its gauges file themselves with the GUI
    // manager); callers set up what the state reads first.
    void EnterSpace();
    PROCESSING::cSpaceState& Space() { return *PROCESSING::SpaceState(); }
    // One frame of the GUI manager after an update; B, G, R, A pixels.
    std::vector<uint8_t> Frame();
};

} // namespace HUDTEST
