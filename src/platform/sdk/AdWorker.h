#pragma once

#include "platform/core/MainThreadQueue.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace lr {

// The ad service's own thread. Each job comes with the frame ticket that the main thread reserved when the game
// asked for the work (a load, a show, a close); while the job runs, whatever it hands to the main thread goes to
// that ticket, so it is applied at the ticket's frame however fast or slow this thread was. The ticket closes when
// the job ends.
//
// The thread starts with the first job and is joined when the worker goes; jobs not run by then are dropped.
class AdWorker {
public:
    // `report` writes a line to the game's log; it is only ever called on the main thread.
    explicit AdWorker(std::function<void(const std::string&)> report);
    ~AdWorker();
    AdWorker(const AdWorker&) = delete;
    AdWorker& operator=(const AdWorker&) = delete;

    // Main thread.
    void Run(FrameTicket ticket, std::function<void()> job);

    // On this worker's thread, inside a job: hands `work` to the main thread at the job's frame, and returns true.
    // Anywhere else it does nothing and returns false.
    static bool ToMainThread(std::function<void()> work);
    // On this worker's thread, inside a job: has the main thread log a handler's failure at the job's frame.
    static void ReportFailure(const std::string& what);
    // Whether the calling thread is an ad worker's.
    static bool OnWorkerThread();

    bool started() const { return _thread.joinable(); }

private:
    struct Job {
        FrameTicket ticket;
        std::function<void()> run;
    };

    void Loop();
    void Perform(Job& job) const;

    std::function<void(const std::string&)> _report;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Job> _jobs;
    bool _stopping = false;
    std::thread _thread;
};

} // namespace lr
