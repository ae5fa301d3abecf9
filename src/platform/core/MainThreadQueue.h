#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace lr {

class Log;

// A place in the main thread's queue, kept for work that another thread will hand over. World::Reserve makes it
// on the main thread when the request is made, so from then on the game knows at which frame the work is due. Any
// thread may then Post work to it and Close it; the main thread runs the work at exactly that frame, waiting for
// the ticket to close if it has to. Copies share the ticket, and it closes when the last copy goes.
//
//   FrameTicket ticket = world().Reserve(kLoadFrames);            // main thread, at the request
//   std::thread([ticket] { ticket.Post([] { ... }); }).detach();  // the worker; runs at ticket.dueFrame()
//
// Post and Close are safe from any thread and touch nothing but the ticket; the work itself runs on the main
// thread.
class FrameTicket {
public:
    FrameTicket() = default;

    // The frame at which the work runs; -1 for an empty ticket.
    int64_t dueFrame() const;
    // Adds work, run in the order posted. Work posted after the ticket closed is dropped; the main thread logs it.
    void Post(std::function<void()> work) const;
    // No more work will come: the main thread runs what was posted and stops waiting for this ticket.
    void Close() const;
    explicit operator bool() const { return _reservation != nullptr; }

private:
    friend class MainThreadQueue;
    struct Reservation;
    explicit FrameTicket(std::shared_ptr<Reservation> reservation) : _reservation(std::move(reservation)) {}

    std::shared_ptr<Reservation> _reservation;
};

// The world's queue of work handed to the main thread, stamped with the frame at which it is due. The world runs
// it at one fixed step of each frame (Run), so a run and its replay apply the same work at the same frames
// whatever the other threads' timing.
//
// At a ticket's frame the main thread waits for it to close, up to the wait limit. Work that has not come by then
// is logged and left for a later frame, where it runs with a line saying it came late: it is never moved quietly.
// Tickets due at the same frame run in the order they were reserved.
class MainThreadQueue {
public:
    MainThreadQueue();
    ~MainThreadQueue();
    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;

    // A ticket for work due at `frame`. Main thread only.
    FrameTicket Reserve(int64_t frame);
    // Runs the work due at `frame` or before, in reservation order, logging what failed, came late or did not
    // come. Main thread only.
    void Run(int64_t frame, Log& log);
    // Tickets reserved and not yet run.
    int pendingCount() const;

    void SetWaitLimit(std::chrono::milliseconds limit) { _waitLimit = limit; }
    std::chrono::milliseconds waitLimit() const { return _waitLimit; }

private:
    friend class FrameTicket;
    struct Shared;

    std::shared_ptr<Shared> _shared;
    std::chrono::milliseconds _waitLimit{5000};
};

} // namespace lr
