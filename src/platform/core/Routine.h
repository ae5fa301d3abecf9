#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace lr {

class Behaviour;

// What a suspended routine waits for.
enum class WaitKind { None, GameSeconds, RealSeconds, NextFrame, EndOfFrame, Signal };

// A timed routine: a C++20 coroutine owned by a behaviour. Write it as a member function returning Routine and
// `co_await` the waits below; start it with Behaviour::StartRoutine, which runs its first step at once.
//
//   Routine Blink() {
//       co_await Wait::GameSeconds(1.5);
//       _renderer->enabled = false;
//   }
//
// A routine can also wait for a Signal: `co_await adSdk.onClosed;`.
class Routine {
public:
    struct promise_type {
        WaitKind waitKind = WaitKind::None;
        double waitSeconds = 0.0;
        bool signalled = false;     // a Signal wait: the signal has fired
        Behaviour* owner = nullptr; // set by the scheduler before the first step
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (_handle)
                _handle.destroy();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (_handle)
            _handle.destroy();
    }

    // Hands the coroutine over to the scheduler.
    Handle Release() { return std::exchange(_handle, {}); }

private:
    explicit Routine(Handle handle) : _handle(handle) {}
    Handle _handle;
};

// The four kinds of wait. Game seconds stand still at time scale 0; real seconds do not.
struct Wait {
    WaitKind kind;
    double seconds;

    static Wait GameSeconds(double seconds) { return {WaitKind::GameSeconds, seconds}; }
    static Wait RealSeconds(double seconds) { return {WaitKind::RealSeconds, seconds}; }
    static Wait NextFrame() { return {WaitKind::NextFrame, 0.0}; }
    // Resumes after this frame's steps, before destroys and scene loads are carried out.
    static Wait EndOfFrame() { return {WaitKind::EndOfFrame, 0.0}; }

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept {
        handle.promise().waitKind = kind;
        handle.promise().waitSeconds = seconds;
    }
    void await_resume() const noexcept {}
};

} // namespace lr
