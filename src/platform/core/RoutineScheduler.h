#pragma once

#include "platform/core/Routine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lr {

class Behaviour;
class GameClock;
class Log;

using RoutineId = uint64_t;

// Runs the timed routines of all behaviours. Routines resume in the order they were started.
class RoutineScheduler {
public:
    RoutineScheduler(const GameClock& clock, Log& log) : _clock(clock), _log(log) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineId Start(Behaviour& owner, std::string name, Routine routine);
    void Stop(const Behaviour& owner, std::string_view name);
    void Stop(RoutineId id);
    void StopAll(const Behaviour& owner);

    // Step 5: resumes routines whose game-time, real-time or next-frame wait is over, or whose signal has fired.
    void ResumeDue();
    // Step 9: resumes routines waiting for the end of the frame.
    void ResumeEndOfFrame();

    int count() const;

private:
    struct Entry {
        RoutineId id;
        const Behaviour* owner;
        std::string name;
        Routine::Handle handle;
        WaitKind wait = WaitKind::None;
        double until = 0.0;     // game or real seconds, for timed waits
        int64_t sinceFrame = 0; // frame in which the wait began; a wait always outlasts that frame
        uint64_t endOfFramePass = 0;
        bool running = false;
        bool cancelled = false;
        bool done = false;
    };

    void Resume(Entry& entry);
    void Cancel(Entry& entry);
    void Compact();

    const GameClock& _clock;
    Log& _log;
    std::vector<std::unique_ptr<Entry>> _entries;
    RoutineId _nextId = 1;
    uint64_t _endOfFramePass = 0;
    int _depth = 0; // nesting of resumes; entries are only removed at depth 0
};

} // namespace lr
