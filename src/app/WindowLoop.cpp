/*
 * Plays the game in a window, joining input, logic, drawing, sound and rumble. Open builds the
 * parts, Attach connects them to a world, and Run then drives that world until it is done or the
 * player quits. Each pass of Run handles events, runs the logic frames that are due, draws through
 * the hook set by Attach during the last of them, and swaps. Run, the hook and DrawNow share a few
 * members that tell whether a draw is due, whether one was made and how long it took.
 */
#include "app/WindowLoop.h"

#include "app/OpenALBackend.h"
#include "app/Options.h"
#include "app/Screenshot.h"
#include "platform/core/Application.h"
#include "platform/core/World.h"
#include "platform/media/AudioSystem.h"
#include "platform/sdk/HapticsSdk.h"
#include "platform/ui/UISystem.h"
#include "scenes/SoundBank.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <future>
#include <ostream>

namespace lr {

namespace {

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

// The clock starts here, before anything is opened, so the first frame's time in the profile
// includes the whole start-up.
WindowLoop::WindowLoop(const Options& options, std::ostream& out)
    : _options(options), _out(out), _started(std::chrono::steady_clock::now()) {}

WindowLoop::~WindowLoop() {
    // GL objects go before their context.
    _target.reset();
    _ui.reset();
    _scene.reset();
    _window.reset();
}

std::unique_ptr<WindowLoop> WindowLoop::Open(const Options& options, std::ostream& out, std::string* error) {
    std::unique_ptr<WindowLoop> loop(new WindowLoop(options, out));
    // The atlas is painted, and with a sound device the sounds are made, while the window and its GL driver
    // start up.
    std::future<std::vector<SpriteAtlas::Image>> atlas = std::async(std::launch::async, SpriteAtlas::PaintWithMipChain);
    loop->_audio = OpenALBackend::Open(nullptr, &loop->_audioError);
    // The future is kept in a member because one from std::async waits in its destructor; dropping
    // it here would hold up Open until the sounds were made.
    if (loop->_audio)
        loop->_soundsMade = std::async(std::launch::async, SoundBank::PrepareAll);
    loop->_window = Window::Open(options.windowWidth, options.windowHeight, error);
    // Returning here still waits for the atlas to be painted, as its future's destructor blocks
    // until the task ends.
    if (!loop->_window)
        return nullptr;
    loop->_scene = std::make_unique<SceneRenderer>();
    // The renderers make GL objects, so they come after the window and its context. The get waits
    // for the painting and rethrows anything it threw.
    if (!loop->_scene->Initialize(atlas.get(), error))
        return nullptr;
    loop->_ui = std::make_unique<UiRenderer>();
    if (!loop->_ui->Initialize(loop->_scene->atlasTexture(), loop->_scene->tiledTextures(), error, &loop->_uiWarning))
        return nullptr;
    // Smooth edges where a GPU draws; a software renderer (Mesa's llvmpipe here) keeps to one sample per pixel
    // to hold its frame time.
    int samples = loop->_window->softwareRenderer() ? 0 : 4;
    // A screenshot needs the target even at 0 samples, because Run reads the picture back from it.
    if (options.screenshotFile || samples > 0)
        loop->_target = std::make_unique<FrameTarget>(samples);
    return loop;
}

// Open has no world to log to, so its warnings are written here. With inputGiven the world keeps
// the source it has and _input stays null, which is why HandleEvents tests it.
void WindowLoop::Attach(World& world, bool inputGiven) {
    _inputGiven = inputGiven;
    Log& log = world.log();
    if (!_uiWarning.empty())
        log.Write(_uiWarning);
    world.System<UISystem>().SetWindowSize(glm::vec2(_window->size()));

    if (!inputGiven) {
        _input = std::make_shared<WindowInput>(world);
        world.SetInputSource(_input);
        // The social and shop controls open their pages in the player's browser.
        world.System<Application>().urlOpener = [](const std::string& url) {
            // A search from position 0 backwards can match only at the start, so this is a prefix
            // test. Addresses of other kinds are ignored.
            if (url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0)
                SDL_OpenURL(url.c_str());
        };
    }

    if (_audio) {
        _audio->SetLog(&log);
        world.System<AudioSystem>().SetBackend(_audio);
    } else {
        log.Write(_audioError.empty() ? "Audio: no sound device; the game runs silent" : _audioError);
    }

    // _drawDue keeps catch-up frames from drawing. The hook holds this loop and a reference to the
    // world, so Run takes it off before returning.
    world.SetDrawHook([this, &world] {
        if (_drawDue)
            DrawNow(world);
    });
}

// Runs again after a controller comes or goes, so the function is set only while one is connected.
void WindowLoop::WireRumble(World& world) {
    HapticsSdk& haptics = world.System<HapticsSdk>();
    if (_rumble.connected())
        haptics.rumble = [this](HapticKind kind) { _rumble.Play(kind); };
    else
        haptics.rumble = nullptr;
}

// Called by the draw hook, or by Run itself when no logic frame drew. The drawn flag is set before
// any return, so a minimised window or a failed draw is not tried again in the same pass.
void WindowLoop::DrawNow(World& world) {
    auto start = std::chrono::steady_clock::now();
    glm::ivec2 drawable = _window->drawableSize();
    _drewThisDisplayFrame = true;
    if (drawable.x <= 0 || drawable.y <= 0) {
        _drawMs = 0.0; // nothing to draw into (a minimised window); the last frame is kept
        return;
    }
    try {
        // Once Begin fails, the target is dropped for good and frames go straight to the window's
        // framebuffer. Run then reports that it has no screenshot.
        if (_target && !_target->Begin(drawable))
            _target.reset();
        if (!_target)
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        _scene->Draw(world, drawable);
        _ui->Draw(world, drawable, glm::vec2(_window->size()));
        if (_target)
            _target->Present();
        if (_options.profile)
            glFinish(); // so that the time includes the rasterising, not only the commands
    } catch (const std::exception& e) {
        world.log().Write(std::string("Window: a frame could not be drawn: ") + e.what());
    }
    _drawMs = MillisecondsSince(start);
    if (!_firstFrameDrawn) {
        _firstFrameDrawn = true;
        _profile.SetFirstFrame(MillisecondsSince(_started));
    }
}

void WindowLoop::Present() {
    _window->Swap();
}

void WindowLoop::HandleEvents(World& world, bool& quit) {
    SDL_Event event;
    // Empties the whole queue, even after a quit. The flag is only ever set here, not cleared.
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            quit = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST || event.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                event.window.event == SDL_WINDOWEVENT_HIDDEN) {
                if (_input)
                    _input->Background();
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            if (_input)
                _input->Background();
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
            if (_rumble.Handle(event))
                WireRumble(world);
            break;
        default:
            if (_input)
                _input->Handle(event, glm::vec2(_window->size()));
            break;
        }
    }
}

// Asks done before each logic frame, so the world stops exactly where it is done, even in the
// middle of several catch-up steps. Returns 1 when a wanted screenshot could not be saved,
// otherwise 0.
int WindowLoop::Run(World& world, const std::function<bool()>& done) {
    using Clock = std::chrono::steady_clock;
    bool quit = false;
    Clock::time_point last = Clock::now();
    while (!quit) {
        HandleEvents(world, quit);
        if (quit)
            break;
        glm::ivec2 size = _window->size();
        if (size.x > 0 && size.y > 0) // a minimised window can have no size; the layout keeps the last one
            world.System<UISystem>().SetWindowSize(glm::vec2(size));

        Clock::time_point now = Clock::now();
        double elapsed = std::chrono::duration<double>(now - last).count();
        last = now;
        // Offscreen, each pass runs one logic frame however much time has passed, so the game goes
        // as fast as the machine allows. Otherwise the elapsed time decides, and the count can be
        // 0.
        int steps = _window->offscreen() ? 1 : _stepper.Advance(elapsed);
        _drewThisDisplayFrame = false;
        for (int i = 0; i < steps; ++i) {
            if (done()) {
                quit = true;
                break;
            }
            // With three steps due, the first two run logic alone and the third also draws.
            _drawDue = i == steps - 1;
            _drawMs = 0.0;
            auto start = Clock::now();
            world.Frame();
            // Drawing happens inside Frame, so its time is taken off: a 9 ms frame with 6 ms of
            // drawing counts as 3 ms of logic. Resetting _drawMs before each step keeps an earlier
            // draw from being subtracted again.
            _profile.AddLogic(MillisecondsSince(start) - _drawMs);
            if (_drewThisDisplayFrame)
                _profile.AddDraw(_drawMs);
            _drawDue = false;
        }
        // If the world is done before anything was drawn, the pass goes on to draw and show one
        // frame, so that a screenshot has something to hold.
        if (quit && _firstFrameDrawn)
            break;
        if (!_drewThisDisplayFrame) {
            // No logic frame was due (a display faster than 60 Hz), or none ran at all: show the world as it is.
            DrawNow(world);
            if (_options.profile)
                _profile.AddDraw(_drawMs);
        }
        Present();
        _rumble.Update();
        if (quit)
            break;
        if (!_window->vsync() && !_window->offscreen()) {
            // No vsync (a virtual display): wait out the rest of this 1/60 s.
            double spent = std::chrono::duration<double>(Clock::now() - last).count();
            // The time spent counts from the start of this pass, so it covers logic, drawing and
            // the swap. After 5 ms about 11.7 ms are left, and SDL_Delay, which takes whole
            // milliseconds, gets 11. Less than 1 ms would round down to nothing.
            double left = FixedStepper::kStepSeconds - spent;
            if (left > 0.001)
                SDL_Delay(static_cast<Uint32>(left * 1000.0));
        }
    }

    int exitCode = 0;
    // Read from the target, since the window's own back buffer has no defined content after a
    // swap.
    if (_options.screenshotFile && _target) {
        glm::ivec2 size;
        std::vector<uint8_t> pixels = _target->ReadPixels(&size);
        std::string error;
        if (!Screenshot::SavePng(*_options.screenshotFile, size.x, size.y, pixels, &error)) {
            world.log().Write("Window: " + error);
            exitCode = 1;
        }
    } else if (_options.screenshotFile) {
        world.log().Write("Window: no screenshot: GL could not make a framebuffer to keep the frame in");
        exitCode = 1;
    }
    if (_options.profile) {
        glm::ivec2 size = _window->drawableSize();
        _out << _profile.Report() << "; " << size.x << "x" << size.y << " pixels, " << _window->description()
             << (_target && _target->samples() > 0 ? ", " + std::to_string(_target->samples()) + "x multisampled" : "")
             << (_window->vsync() ? ", vsync" : (_window->offscreen() ? ", offscreen" : ", paced without vsync"))
             << "\n";
    }
    // The world may outlive this loop, so it must not keep a hook that points into it.
    world.SetDrawHook(nullptr);
    world.SetInputSource(nullptr);
    return exitCode;
}

} // namespace lr
