#pragma once

#include "platform/media/Mesh.h"

namespace lr {

class GameObject;
class World;

// The parts of the rider's model that its posture moves.
struct RiderParts {
    GameObject* bike = nullptr;      // the motorbike: rolls and turns into a steer about where its wheels meet the road
    GameObject* character = nullptr; // the rider on it, hidden on death
    GameObject* ass = nullptr;       // the rider's hips on the seat: they slide into the turn, the body with them
    GameObject* frame = nullptr;     // the rider's upper body, leaning further into the turn about the hips
};

// The player's motorbike and its rider, in low-poly parts under `rider` (the rider's root, on the road): a sport bike
// with two wheels that roll with the ride, the fork, tank, seat, fairing and exhaust, its lamps, and a rider in a
// suit and helmet hunched over the tank, hands on the bars and feet on the pegs.
class RiderModel {
public:
    static RiderParts Build(World& world, GameObject& rider);
    // The shield's bubble, `radius` round its centre: smooth, with an outline that reads as a circle.
    static Mesh ShieldBubble(float radius);
};

} // namespace lr
