/*
 * Brings up the plain reference context. The constructor starts SDL video and asks for a 3.3 core,
 * double-buffered context with a 16-bit depth buffer on a hidden window. On the first failure it
 * stops early with error_ set. The destructor undoes only what the flags and handles show was
 * made.
 */
#include "b_baregl.h"

#include <epoxy/gl.h>

namespace BENCHSUPPORT {

cBareGL::cBareGL(int width, int height)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = "no video";
        return;
    }
    video_ = true;
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    window_ = SDL_CreateWindow("bare", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    context_ = window_ ? SDL_GL_CreateContext(window_) : nullptr;
    // A failed window also ends here, since context_ stays null without one.
    if (!context_) {
        error_ = "no context";
        return;
    }
    SDL_GL_SetSwapInterval(0);
    glViewport(0, 0, width, height);
    glEnable(GL_DEPTH_TEST);
}

cBareGL::~cBareGL()
{
    if (context_)
        SDL_GL_DeleteContext(context_);
    if (window_)
        SDL_DestroyWindow(window_);
    if (video_)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace BENCHSUPPORT
