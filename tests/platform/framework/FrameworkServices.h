#pragma once

#include "platform/core/World.h"
#include "platform/framework/CharacterSelector.h"
#include "platform/framework/GameEvents.h"
#include "platform/media/AudioSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/UISystem.h"

namespace lr::test {

// The services the runner framework's components use, for a world of the framework alone: the UI, physics and
// sound systems, the game events and the character selector.
inline void RegisterFrameworkServices(World& world) {
    world.Register<GameEvents>();
    world.Register<CharacterSelector>();
    world.Register<UISystem>();
    world.Register<PhysicsWorld>();
    world.Register<AudioSystem>();
}

} // namespace lr::test
