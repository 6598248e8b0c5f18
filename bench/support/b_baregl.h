#pragma once
// The bare SDL + OpenGL 3.3 core set-up the benchmarks compare the device
// against: a hidden window, a context without swap wait, the full viewport
// and the depth test on.
#include <SDL.h>

namespace BENCHSUPPORT {

class cBareGL
{
public:
    cBareGL(int width, int height);
    ~cBareGL();
    cBareGL(const cBareGL&) = delete;
    cBareGL& operator=(const cBareGL&) = delete;

    // Null when the window and context are ready, else what is missing.
    const char* error() const { return error_; }
    void Swap() { SDL_GL_SwapWindow(window_); }
    // Makes this context current again after another one was used.
    void MakeCurrent() { SDL_GL_MakeCurrent(window_, context_); }

private:
    bool video_ = false;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    const char* error_ = nullptr;
};

} // namespace BENCHSUPPORT
