#pragma once

namespace lr {

class World;

// Registers every service of the platform layer with a new world, in a fixed order: the application, the
// analytics recorder, the SDK stand-ins and the runner framework's game events and character selector, then the frame
// systems (UI, physics, spline followers, tweens, sound). The game, its tests and its tools build their worlds with it;
// a test of one platform folder may register only what it uses.
void RegisterPlatformServices(World& world);

} // namespace lr
