#pragma once
// A drop-down list for the launcher that opens on Enter, as a Windows list
// does; a plain FLTK choice would let Enter fall through to the default
// button and start a login from the Video tab.
#include <FL/Fl_Choice.H>

namespace WINDOW {

class cLoaderChoice : public Fl_Choice
{
public:
    cLoaderChoice(int x, int y, int w, int h, const char* label = nullptr);
    int handle(int event) override;
};

} // namespace WINDOW
