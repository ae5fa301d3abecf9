/*
 * Sends an action to the main thread, first by way of the ad worker and otherwise through
 * World::Post.
 */
#include "platform/sdk/MainThreadExecutor.h"

#include "platform/core/World.h"
#include "platform/sdk/AdWorker.h"

#include <cassert>
#include <utility>

namespace lr {

// The constructing thread is remembered as the main thread, so the executor must be made there.
MainThreadExecutor::MainThreadExecutor(World& world) : _world(world), _mainThread(std::this_thread::get_id()) {}

void MainThreadExecutor::ExecuteInUpdate(std::function<void()> action) const {
    if (!action)
        return;
    if (AdWorker::ToMainThread(action))
        return;
    if (std::this_thread::get_id() == _mainThread) {
        _world.Post(std::move(action));
        return;
    }
    assert(false && "the main-thread executor takes work from the main thread or from an ad event");
}

} // namespace lr
