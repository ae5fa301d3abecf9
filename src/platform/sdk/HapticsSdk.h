#pragma once

#include "platform/core/Service.h"

#include <deque>
#include <functional>
#include <vector>

namespace lr {

enum class HapticKind { Pop, Peek, Nope, Long };

// Stand-in for the haptics plugin and the handheld vibration. Every request is recorded (the latest kKeptRequests
// are kept); a request is played only on a mobile device (never on this desktop build, where the window may route
// it to a gamepad's rumble).
class HapticsSdk : public Service {
public:
    struct Request {
        HapticKind kind;
        bool played;
    };

    static constexpr size_t kKeptRequests = 1000;

    using Service::Service;

    void Initialize() { _initialized = true; }
    void Pop() { Play(HapticKind::Pop); }   // one 50 ms pulse
    void Peek() { Play(HapticKind::Peek); } // one 100 ms pulse
    void Nope() { Play(HapticKind::Nope); } // 50 ms on, 50 ms off, 50 ms on
    void HandheldVibrate() { Play(HapticKind::Long); }

    bool initialized() const { return _initialized; }
    // The latest requests, oldest first, and how many there were in all.
    const std::deque<Request>& requests() const { return _requests; }
    size_t requestCount() const { return _requested; }
    void ClearRequests() { _requests.clear(); }

    bool isMobilePlatform = false;
    // Where a played request goes (a gamepad's rumble in the window build); pulse lengths in milliseconds.
    std::function<void(HapticKind)> rumble;

    // The pulses of a kind as on/off milliseconds: {on, off, on, ...}.
    static std::vector<int> Pattern(HapticKind kind);

private:
    void Play(HapticKind kind);

    bool _initialized = false;
    std::deque<Request> _requests;
    size_t _requested = 0;
};

} // namespace lr
