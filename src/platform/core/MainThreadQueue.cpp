#include "platform/core/MainThreadQueue.h"

#include "platform/core/Log.h"

#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace lr {

using Work = std::function<void()>;

// Everything other threads may touch, under one lock.
struct MainThreadQueue::Shared {
    struct Entry {
        int64_t dueFrame = 0;
        std::vector<Work> work; // in the order posted
        bool closed = false;
        bool overdue = false; // its frame went by without it
    };

    std::mutex mutex;
    std::condition_variable closed;
    std::map<uint64_t, Entry> entries; // by serial, which is reservation order
    uint64_t nextSerial = 1;
    int droppedPosts = 0; // work posted to a closed ticket, to be logged by the main thread
    bool ended = false;   // the queue is gone: work that still comes is dropped

    void Post(uint64_t serial, Work work) {
        std::unique_lock lock(mutex);
        auto it = entries.find(serial);
        if (it != entries.end() && !it->second.closed) {
            it->second.work.push_back(std::move(work));
            return;
        }
        if (!ended)
            ++droppedPosts;
        lock.unlock(); // `work` goes here, outside the lock: what it holds may close another ticket
    }

    void Close(uint64_t serial) {
        std::lock_guard lock(mutex);
        auto it = entries.find(serial);
        if (it == entries.end() || it->second.closed)
            return;
        it->second.closed = true;
        closed.notify_all();
    }
};

// Shared by a ticket's copies; the last copy to go closes the ticket.
struct FrameTicket::Reservation {
    Reservation(std::shared_ptr<MainThreadQueue::Shared> queue, uint64_t serial, int64_t dueFrame)
        : queue(std::move(queue)), serial(serial), dueFrame(dueFrame) {}
    ~Reservation() { queue->Close(serial); }
    Reservation(const Reservation&) = delete;
    Reservation& operator=(const Reservation&) = delete;

    std::shared_ptr<MainThreadQueue::Shared> queue;
    uint64_t serial;
    int64_t dueFrame;
};

int64_t FrameTicket::dueFrame() const {
    return _reservation ? _reservation->dueFrame : -1;
}

void FrameTicket::Post(Work work) const {
    if (_reservation && work)
        _reservation->queue->Post(_reservation->serial, std::move(work));
}

void FrameTicket::Close() const {
    if (_reservation)
        _reservation->queue->Close(_reservation->serial);
}

MainThreadQueue::MainThreadQueue() : _shared(std::make_shared<Shared>()) {}

MainThreadQueue::~MainThreadQueue() {
    std::map<uint64_t, Shared::Entry> left;
    {
        std::lock_guard lock(_shared->mutex);
        _shared->ended = true;
        left.swap(_shared->entries);
    }
    // Dropped unrun, outside the lock.
}

FrameTicket MainThreadQueue::Reserve(int64_t frame) {
    uint64_t serial = 0;
    {
        std::lock_guard lock(_shared->mutex);
        serial = _shared->nextSerial++;
        _shared->entries[serial].dueFrame = frame;
    }
    return FrameTicket(std::make_shared<FrameTicket::Reservation>(_shared, serial, frame));
}

void MainThreadQueue::Run(int64_t frame, Log& log) {
    // What to do, in order: a line to log, then the work of one ticket (either may be empty).
    struct Step {
        std::string line;
        int64_t dueFrame = 0;
        std::vector<Work> work;
    };
    std::vector<Step> steps;
    int dropped = 0;
    {
        std::unique_lock lock(_shared->mutex);
        for (auto it = _shared->entries.begin(); it != _shared->entries.end();) {
            Shared::Entry& entry = it->second;
            if (entry.dueFrame > frame) {
                ++it;
                continue;
            }
            const std::string due = "Posted work due at frame " + std::to_string(entry.dueFrame);
            if (!entry.closed && !entry.overdue) {
                _shared->closed.wait_for(lock, _waitLimit, [&] { return entry.closed; });
                if (!entry.closed) {
                    entry.overdue = true;
                    steps.push_back({due + " has not come after " + std::to_string(_waitLimit.count()) +
                                         " ms; the game goes on without it",
                                     entry.dueFrame,
                                     {}});
                }
            }
            if (!entry.closed) {
                ++it;
                continue;
            }
            std::string line = entry.overdue ? due + " came late; it runs at frame " + std::to_string(frame) : "";
            steps.push_back({std::move(line), entry.dueFrame, std::move(entry.work)});
            it = _shared->entries.erase(it);
        }
        dropped = std::exchange(_shared->droppedPosts, 0);
    }
    if (dropped > 0) {
        log.Write("Posted work dropped: it came after its ticket closed (" + std::to_string(dropped) + ")");
    }
    for (Step& step : steps) {
        if (!step.line.empty())
            log.Write(step.line);
        for (Work& work : step.work) {
            try {
                work();
            } catch (const std::exception& e) {
                log.Write("Error in posted work due at frame " + std::to_string(step.dueFrame) + ": " + e.what());
            } catch (...) {
                log.Write("Error in posted work due at frame " + std::to_string(step.dueFrame));
            }
        }
    }
}

int MainThreadQueue::pendingCount() const {
    std::lock_guard lock(_shared->mutex);
    return static_cast<int>(_shared->entries.size());
}

} // namespace lr
