/*
 * Pays PointsToAdd into the game manager when picked, and does nothing in a scene without one.
 */
#include "runner/Coin.h"

#include "platform/core/World.h"
#include "platform/framework/GameManager.h"

namespace lr::Runner {

void Coin::ObjectPicked() {
    if (GameManager* game = world().Singleton<GameManager>())
        game->AddPoints(static_cast<float>(PointsToAdd));
}

} // namespace lr::Runner
