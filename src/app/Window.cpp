/*
 * Starts SDL, opens the window and makes an OpenGL ES 3.0 context for it, or tells why that failed
 * and how to run without a display. Open fills in one Window step by step, and the destructor
 * takes down whatever part of it exists, so the failure paths after SDL has started need no
 * cleanup of their own. The context attributes have to be set before the window is created, and
 * the GL strings can be read only once the context is current.
 */
#include "app/Window.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>

namespace lr {

namespace {

const char* const kNoDisplayHint =
    "With no display, run headless (lanerider --headless), under a virtual display (xvfb-run -a lanerider), or "
    "with SDL_VIDEODRIVER=offscreen";

// Has to run before SDL_CreateWindow, which chooses the pixel format from these values. The reset
// drops any left by an earlier call. With samples at 0 the window gets no multisample buffer; 4
// would ask for one buffer with four samples.
void SetContextAttributes(int samples) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
}

} // namespace

std::unique_ptr<Window> Window::Open(int width, int height, std::string* error) {
    // The program handles SIGINT and SIGTERM itself (a clean stop after the current frame).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Taps reach the UI as the left mouse button, as on a phone; touches are also passed on as touches.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    // Keeps mouse events from also arriving as finger events, which would make one click count as
    // a touch too.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        *error = std::string("cannot open the window: ") + SDL_GetError() + ". " + kNoDisplayHint;
        return nullptr;
    }
    // Gamepads only add rumble; a machine without them still plays.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);

    // From here on the destructor calls SDL_Quit, so each failed return below also shuts SDL down.
    // The constructor is private, which rules out std::make_unique.
    std::unique_ptr<Window> window(new Window());
    const char* driver = SDL_GetCurrentVideoDriver();
    window->_offscreen = driver && std::strcmp(driver, "offscreen") == 0;
    // With no display SDL falls back to its offscreen driver: a game nobody can see that runs until killed.
    // Only draw offscreen when asked to.
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (window->_offscreen && !(asked && std::strcmp(asked, "offscreen") == 0)) {
        *error = std::string("cannot open the window: no display was found (DISPLAY and WAYLAND_DISPLAY are not "
                             "set or cannot be reached). ") +
                 kNoDisplayHint;
        return nullptr;
    }
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    SetContextAttributes(0);
    window->_window =
        SDL_CreateWindow("Lane Rider", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window->_window) {
        *error = std::string("cannot open the window: ") + SDL_GetError() + ". " + kNoDisplayHint;
        return nullptr;
    }
    window->_context = SDL_GL_CreateContext(window->_window);
    if (!window->_context) {
        *error = std::string("cannot make an OpenGL ES 3.0 context for the window: ") + SDL_GetError() + ". " +
                 kNoDisplayHint;
        return nullptr;
    }
    SDL_GL_MakeCurrent(window->_window, window->_context);
    // SDL_GL_SetSwapInterval returns 0 on success, so this is true only when the driver accepted
    // the interval.
    window->_vsync = !window->_offscreen && SDL_GL_SetSwapInterval(1) == 0;
    if (window->_offscreen)
        SDL_GL_SetSwapInterval(0);
    // glGetString can return null, from which a std::string must not be built.
    auto text = [](GLenum name) {
        const GLubyte* value = glGetString(name);
        return value ? std::string(reinterpret_cast<const char*>(value)) : std::string("?");
    };
    const std::string renderer = text(GL_RENDERER);
    window->_description = text(GL_VERSION) + " (" + renderer + ")";
    for (const char* name : {"llvmpipe", "softpipe", "SwiftShader", "Software"})
        window->_software = window->_software || renderer.find(name) != std::string::npos;
    return window;
}

// The context goes before the window it was made for, and SDL itself last. Either pointer is null
// when Open stopped early.
Window::~Window() {
    if (_context)
        SDL_GL_DeleteContext(_context);
    if (_window)
        SDL_DestroyWindow(_window);
    SDL_Quit();
}

glm::ivec2 Window::size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    return {w, h};
}

glm::ivec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return {w, h};
}

void Window::Swap() {
    SDL_GL_SwapWindow(_window);
}

} // namespace lr
