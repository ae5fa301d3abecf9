/*
 * Runs jobs one at a time, in the order Run queued them, on a thread that Loop keeps going until
 * the worker is destroyed. Perform notes the current job's ticket in a thread-local, which is how
 * the static functions find it without being given the worker.
 */
#include "platform/sdk/AdWorker.h"

#include <exception>
#include <utility>

namespace lr {

namespace {

// The job this thread is running, if it is an ad worker's thread and inside a job.
struct Delivery {
    const FrameTicket* ticket = nullptr;
    const std::function<void(const std::string&)>* report = nullptr;
};
thread_local Delivery tDelivery;
thread_local bool tWorkerThread = false;

} // namespace

AdWorker::AdWorker(std::function<void(const std::string&)> report) : _report(std::move(report)) {}

AdWorker::~AdWorker() {
    {
        std::lock_guard lock(_mutex);
        // Set under the lock, so that Loop cannot test the flag, miss the change and then sleep
        // through the wake-up.
        _stopping = true;
    }
    _wake.notify_all();
    if (_thread.joinable())
        _thread.join();
}

void AdWorker::Run(FrameTicket ticket, std::function<void()> job) {
    {
        std::lock_guard lock(_mutex);
        _jobs.push_back(Job{std::move(ticket), std::move(job)});
        if (!_thread.joinable())
            _thread = std::thread([this] { Loop(); });
    }
    _wake.notify_one();
}

void AdWorker::Loop() {
    tWorkerThread = true;
    for (;;) {
        Job job;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
            if (_stopping)
                return; // what is left is dropped with the worker; its tickets close unrun
            job = std::move(_jobs.front());
            _jobs.pop_front();
        }
        // Called with the lock released, so the main thread can queue more work during a long job.
        Perform(job);
    }
}

void AdWorker::Perform(Job& job) const {
    tDelivery = Delivery{&job.ticket, &_report};
    try {
        job.run();
    } catch (const std::exception& e) {
        ReportFailure(e.what());
    } catch (...) {
        ReportFailure("unknown error");
    }
    // Forgotten before the ticket closes, so nothing can be posted to a closed ticket.
    tDelivery = Delivery{};
    job.ticket.Close();
}

bool AdWorker::ToMainThread(std::function<void()> work) {
    if (!tDelivery.ticket)
        return false;
    tDelivery.ticket->Post(std::move(work));
    return true;
}

void AdWorker::ReportFailure(const std::string& what) {
    if (!tDelivery.ticket)
        return;
    const std::function<void(const std::string&)>* report = tDelivery.report;
    // The text is copied because the exception is gone by then; the report function is only
    // pointed to, so the worker must still exist when this runs.
    tDelivery.ticket->Post([report, what] { (*report)("Ads: an ad event handler failed: " + what); });
}

bool AdWorker::OnWorkerThread() {
    return tWorkerThread;
}

} // namespace lr
