/*
 * Fills a new world with the platform's services, one Register call per type. Code elsewhere then
 * reaches a service by its type, as UIManager does with System<Application>(). The sequence of the
 * calls is part of the contract in the header, so a new service has to be placed with care.
 */
#include "platform/PlatformServices.h"

#include "platform/core/Application.h"
#include "platform/core/World.h"
#include "platform/framework/CharacterSelector.h"
#include "platform/framework/GameEvents.h"
#include "platform/media/AudioSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/sdk/AdsSdk.h"
#include "platform/sdk/AnalyticsRecorder.h"
#include "platform/sdk/AppEventsSdk.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/sdk/HapticsSdk.h"
#include "platform/spline/SplineSystem.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UISystem.h"

namespace lr {

void RegisterPlatformServices(World& world) {
    world.Register<Application>();
    world.Register<AnalyticsRecorder>();
    world.Register<AttributionSdk>();
    world.Register<AppEventsSdk>();
    world.Register<HapticsSdk>();
    world.Register<AdsSdk>();
    world.Register<GameEvents>();
    world.Register<CharacterSelector>();
    // The frame systems begin here; keep them after the services above.
    world.Register<UISystem>();
    world.Register<PhysicsWorld>();
    world.Register<SplineSystem>();
    world.Register<TweenSystem>();
    world.Register<AudioSystem>();
}

} // namespace lr
