#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"

#include <glm/glm.hpp>

namespace lr::Runner {

// Moves its object by itself every frame, in step with the level: a tenth of `Speed` per unit of the level
// manager's speed (so Speed 10 keeps pace with the level), or a tenth of it in units per second where the scene
// has no level manager. Each time it is switched on, a pooled copy included, it starts again at its designer
// speed.
class MovingObject : public Behaviour {
public:
    float Speed = 0;                        // see above
    float Acceleration = 0;                 // added to Speed per game second
    glm::vec3 Direction{-1.0f, 0.0f, 0.0f}; // direction of movement
    bool DirectionCanBeChangedBySpawner = true;
    Space MovementSpace = Space::World; // world axes or the object's own

    glm::vec3 Movement() const { return _movement; } // the last frame's displacement

    virtual void Move();
    virtual void SetDirection(glm::vec3 newDirection);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override { Move(); }

    glm::vec3 _movement{0.0f};
    float _initialSpeed = 0;
};

} // namespace lr::Runner
