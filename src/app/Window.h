#pragma once

#include <glm/glm.hpp>

#include <memory>
#include <string>

struct SDL_Window;

namespace lr {

// The game's SDL window with its OpenGL ES 3.0 context: portrait by default, resizable, high-DPI aware, with
// vsync where the display offers it.
class Window {
public:
    // Starts SDL's video, events and game controllers and opens the window. On failure sets *error to what went
    // wrong and how to run without a display.
    static std::unique_ptr<Window> Open(int width, int height, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The window's size in window pixels (the UI's and the pointer's units).
    glm::ivec2 size() const;
    // The size of its GL framebuffer in pixels: larger than size() on high-DPI screens.
    glm::ivec2 drawableSize() const;
    // Whether swapping waits for the display; when it does not, the caller paces frames itself.
    bool vsync() const { return _vsync; }
    // SDL's offscreen driver: nothing is shown, so frames need no pacing.
    bool offscreen() const { return _offscreen; }
    // "OpenGL ES 3.2 Mesa ... (llvmpipe ...)": what draws the frames, for the profile.
    const std::string& description() const { return _description; }
    // The frames are drawn by the CPU (Mesa's llvmpipe or softpipe, or SwiftShader), not a GPU.
    bool softwareRenderer() const { return _software; }

    void Swap();
    SDL_Window* handle() const { return _window; }

private:
    Window() = default;

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _vsync = false;
    bool _offscreen = false;
    bool _software = false;
    std::string _description;
};

} // namespace lr
