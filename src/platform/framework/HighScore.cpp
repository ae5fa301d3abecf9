#include "platform/framework/HighScore.h"

#include "platform/core/World.h"
#include "platform/framework/GameEvents.h"

#include <cmath>
#include <limits>

namespace lr {

int HighScore::Best(const Store& store) {
    return store.Get(kKey);
}

bool HighScore::Submit(World& world, float points) {
    // Less than a whole point (or not a number) is no score to keep.
    if (!(points >= 1.0f))
        return false;
    // Whole points; a score past the stored range is kept at the largest value the store holds.
    const double whole = std::floor(static_cast<double>(points));
    const int value = whole >= static_cast<double>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                                    : static_cast<int>(whole);
    Store& store = world.store();
    if (value <= Best(store))
        return false;
    store.Set(kKey, value);
    store.Flush();
    return true;
}

void HighScore::Reset(World& world) {
    world.store().Delete(kKey);
    world.store().Flush();
    world.System<GameEvents>().Send(kResetEvent);
}

} // namespace lr
