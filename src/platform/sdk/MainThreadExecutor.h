#pragma once

#include <functional>
#include <thread>

namespace lr {

class World;

// The ad service's way back to the game: an action queued here runs on the main thread, in the posted-work step
// of a frame (World::Post), so a recorded run applies it at the same frame when replayed.
//
// From the service's thread, inside an event, the action runs at the frame that event was due (the frame ticket
// reserved when the game asked for the load, show or close). From the main thread it runs at the next
// posted-work step. Queuing from any other thread is a mistake: the action is dropped.
class MainThreadExecutor {
public:
    explicit MainThreadExecutor(World& world);

    void ExecuteInUpdate(std::function<void()> action) const;

private:
    World& _world;
    std::thread::id _mainThread;
};

} // namespace lr
