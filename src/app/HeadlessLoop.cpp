/*
 * Steps the world until done says stop, asking before the first frame too.
 */
#include "app/HeadlessLoop.h"

#include "platform/core/World.h"

namespace lr {

int HeadlessLoop::Run(World& world, const std::function<bool()>& done) {
    while (!done())
        world.Frame();
    return 0;
}

} // namespace lr
