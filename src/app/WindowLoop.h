#pragma once

#include "app/FixedStepper.h"
#include "app/FrameLoop.h"
#include "app/FrameProfile.h"
#include "app/FrameTarget.h"
#include "app/GamepadRumble.h"
#include "app/OpenALBackend.h"
#include "app/SceneRenderer.h"
#include "app/UiRenderer.h"
#include "app/Window.h"
#include "app/WindowInput.h"

#include <chrono>
#include <functional>
#include <future>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

namespace lr {

struct Options;
class World;

// The game in a window: opens it, wires it to the world (window size, input, drawing, rumble, sound) and runs
// display frames. Logic runs in fixed frames of 1/60 s from an accumulator; each display frame draws once,
// after its last logic frame (in that frame's draw step). Under SDL's offscreen driver nothing is shown, so
// there is no clock to keep: each display frame runs exactly one logic frame, as fast as the machine allows.
class WindowLoop : public FrameLoop {
public:
    // Opens the window and readies the renderers. On failure sets *error (what failed and how to run without a
    // display) and returns null.
    static std::unique_ptr<WindowLoop> Open(const Options& options, std::ostream& out, std::string* error);
    ~WindowLoop() override;

    // Before the world boots: tells the UI the window size, makes the window the input source unless a replay or
    // the bot drives the run, installs the draw step, and routes haptics to a gamepad and sound to the audio device
    // (opened with the window, so that its sounds are made while the window starts up).
    void Attach(World& world, bool inputGiven) override;

    // Runs until `done` says so before a logic frame, or the window is closed. Then saves the screenshot and
    // prints the profile if asked. Returns 0, or 1 if the screenshot could not be saved.
    int Run(World& world, const std::function<bool()>& done) override;

private:
    WindowLoop(const Options& options, std::ostream& out);

    void DrawNow(World& world);
    void Present();
    void HandleEvents(World& world, bool& quit);
    void WireRumble(World& world);

    const Options& _options;
    std::ostream& _out;
    std::chrono::steady_clock::time_point _started;
    std::unique_ptr<Window> _window;
    std::unique_ptr<SceneRenderer> _scene;
    std::unique_ptr<UiRenderer> _ui;
    std::unique_ptr<FrameTarget> _target; // with --screenshot: frames are kept to be read back
    std::shared_ptr<WindowInput> _input;
    std::shared_ptr<OpenALBackend> _audio; // null without a sound device (_audioError says why)
    std::string _audioError;
    std::future<void> _soundsMade;
    GamepadRumble _rumble;
    FixedStepper _stepper;
    FrameProfile _profile;
    std::string _uiWarning;
    bool _inputGiven = false; // a replay or the bot drives the run, not the window
    bool _drawDue = false;    // the logic frame about to run is the last of its display frame
    bool _drewThisDisplayFrame = false;
    bool _firstFrameDrawn = false;
    double _drawMs = 0.0; // drawing time inside the logic frame that just ran
};

} // namespace lr
