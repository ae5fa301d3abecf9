/*
 * Runs the coroutines that behaviours start and resumes each when its wait is over. Start takes
 * the handle over and runs the first step; ResumeDue and ResumeEndOfFrame pick the entries that
 * are due, and Resume runs a step and records the wait it ended on. A step may itself call Start
 * or Stop, so entries are only marked done while _depth is above 0, and Compact erases them once
 * no step is running.
 */
#include "platform/core/RoutineScheduler.h"

#include "platform/core/Behaviour.h"
#include "platform/core/GameClock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

#include <algorithm>

namespace lr {

namespace {
// Game time is a sum of frame times; this keeps a 1.5 s wait at exactly 90 frames.
constexpr double kTimeEpsilon = 1e-6;
} // namespace

RoutineScheduler::~RoutineScheduler() {
    for (auto& entry : _entries) {
        // Done entries have already given up their coroutine frame; destroying the others frees
        // the locals they hold.
        if (!entry->done && entry->handle)
            entry->handle.destroy();
    }
}

RoutineId RoutineScheduler::Start(Behaviour& owner, std::string name, Routine routine) {
    // Release empties the Routine, so its destructor cannot destroy the frame a second time.
    Routine::Handle handle = routine.Release();
    if (!handle)
        return 0;
    auto entry = std::make_unique<Entry>();
    entry->id = _nextId++;
    entry->owner = &owner;
    entry->name = std::move(name);
    entry->handle = handle;
    handle.promise().owner = &owner;
    // Refers to the Entry on the heap, so it stays valid when the first step starts more routines
    // and the vector grows.
    Entry& started = *entry;
    // Added before the first step, so that a Stop called from inside it finds the entry.
    _entries.push_back(std::move(entry));
    Resume(started);
    // Read before Compact, which may free the entry. 0 tells the caller that the routine ended
    // within its first step.
    RoutineId id = started.done ? 0 : started.id;
    if (_depth == 0)
        Compact();
    return id;
}

void RoutineScheduler::Stop(const Behaviour& owner, std::string_view name) {
    for (auto& entry : _entries) {
        // Several routines may share a name; every live one of this owner is stopped.
        if (!entry->done && entry->owner == &owner && entry->name == name)
            Cancel(*entry);
    }
    if (_depth == 0)
        Compact();
}

void RoutineScheduler::Stop(RoutineId id) {
    for (auto& entry : _entries) {
        if (!entry->done && entry->id == id)
            Cancel(*entry);
    }
    if (_depth == 0)
        Compact();
}

void RoutineScheduler::StopAll(const Behaviour& owner) {
    for (auto& entry : _entries) {
        if (!entry->done && entry->owner == &owner)
            Cancel(*entry);
    }
    if (_depth == 0)
        Compact();
}

void RoutineScheduler::ResumeDue() {
    int64_t frame = _clock.frame();
    // By index, because a step may add entries and reallocate the vector. Those are visited in
    // this same pass, but sinceFrame holds back their timed waits.
    for (size_t i = 0; i < _entries.size(); ++i) {
        Entry& entry = *_entries[i];
        if (entry.done || entry.running || entry.cancelled)
            continue;
        if (entry.wait == WaitKind::Signal) {
            // Due once the signal has fired, whenever in the frame that was.
            if (entry.handle.promise().signalled)
                Resume(entry);
            continue;
        }
        // A wait lasts at least until the next frame: GameSeconds(0) begun in frame 10 resumes in
        // frame 11 at the earliest. Signal waits, handled above, are exempt.
        if (frame <= entry.sinceFrame)
            continue;
        bool due = false;
        switch (entry.wait) {
        case WaitKind::GameSeconds:
            due = _clock.time() + kTimeEpsilon >= entry.until;
            break;
        case WaitKind::RealSeconds:
            due = _clock.realTime() + kTimeEpsilon >= entry.until;
            break;
        // None is left when a routine suspended on something that set no wait kind; it is treated
        // as NextFrame.
        case WaitKind::None:
        case WaitKind::NextFrame:
            due = true;
            break;
        case WaitKind::EndOfFrame:
        case WaitKind::Signal:
            break;
        }
        if (due)
            Resume(entry);
    }
    if (_depth == 0)
        Compact();
}

void RoutineScheduler::ResumeEndOfFrame() {
    // Waits that begin during this pass belong to the next frame's pass.
    uint64_t pass = _endOfFramePass++;
    for (size_t i = 0; i < _entries.size(); ++i) {
        Entry& entry = *_entries[i];
        if (entry.done || entry.running || entry.cancelled)
            continue;
        if (entry.wait == WaitKind::EndOfFrame && entry.endOfFramePass <= pass)
            Resume(entry);
    }
    if (_depth == 0)
        Compact();
}

int RoutineScheduler::count() const {
    return static_cast<int>(std::count_if(_entries.begin(), _entries.end(), [](const auto& e) { return !e->done; }));
}

void RoutineScheduler::Resume(Entry& entry) {
    Routine::promise_type& promise = entry.handle.promise();
    // Cleared so that the previous wait is not taken for a new one.
    promise.waitKind = WaitKind::None;
    // While this is set Cancel only flags the entry, and the raised _depth keeps Compact from
    // freeing it under this reference.
    entry.running = true;
    ++_depth;
    entry.handle.resume();
    --_depth;
    entry.running = false;
    if (promise.error) {
        std::string what = "unknown error";
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        std::string owner = entry.owner->attached() ? entry.owner->gameObject().name() : std::string("?");
        _log.Write("Routine " + (entry.name.empty() ? std::string("(unnamed)") : entry.name) + " of " + owner +
                   " ended with an error: " + what);
        entry.cancelled = true;
    }
    // The coroutine is suspended here, so it may be destroyed. The promise goes with it, hence the
    // return before the wait is read.
    if (entry.cancelled || entry.handle.done()) {
        entry.handle.destroy();
        entry.handle = {};
        entry.done = true;
        return;
    }
    entry.wait = promise.waitKind;
    entry.sinceFrame = _clock.frame();
    entry.endOfFramePass = _endOfFramePass;
    // Counted from the moment the step suspended: 1.5 s begun at time 10 is due at 11.5.
    if (entry.wait == WaitKind::GameSeconds)
        entry.until = _clock.time() + promise.waitSeconds;
    if (entry.wait == WaitKind::RealSeconds)
        entry.until = _clock.realTime() + promise.waitSeconds;
}

// A coroutine cannot be destroyed while it runs, so a routine that stops itself is freed by Resume
// when it next suspends.
void RoutineScheduler::Cancel(Entry& entry) {
    if (entry.running) {
        entry.cancelled = true; // the frame is freed once the routine suspends
        return;
    }
    entry.handle.destroy();
    entry.handle = {};
    entry.done = true;
}

void RoutineScheduler::Compact() {
    std::erase_if(_entries, [](const auto& entry) { return entry->done; });
}

} // namespace lr
